/*
 * Tests the paper preamble steps against a WordApplication: page setup by paper size and layout
 * code, copying a template into a WorkingCopy, opening a paper in a hidden Word, and hiding the
 * numbering buttons. Templates are blank documents saved under the fixture's m_root. Copy failures
 * are checked through the TestContext messages record, whose shown list keeps each caption, text
 * and flags in order. Sizes are compared in twips, so one twip of difference fails a case.
 */
#include "paper/PaperPreamble.h"

#include "paper/WorkingCopy.h"
#include "platform/word/WordApplication.h"
#include "platform/word/WordError.h"
#include "platform/word/format/WordFormat.h"
#include "support/QtPrinters.h"
#include "support/TestContext.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class PaperPreambleTest : public TestContext
{
protected:
    /// A blank document saved as `name`: a template is read before it is copied.
    QString file(const QString& name)
    {
        // Adds a blank document, saves it and closes it, so the template exists as a real file and
        // no extra document stays open.
        const QString path = m_root.filePath(name);
        WordDocument& blank = word.Documents().Add();
        blank.SaveAs(path);
        blank.Close();
        return path;
    }
    static QByteArray bytesOf(const QString& path)
    {
        QFile f(path);
        // Gives an empty array when the file cannot be opened, so a missing file compares equal to
        // an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    WordApplication word;
};

// Twips are twentieths of a point, so 595.35 points gives 11907.
int twips(double points) { return WordUnits::pointsToTwips(points); }

} // namespace

// Every size in both orientations, to the twip; an unknown size keeps the template's page and a 12-point title.
TEST_F(PaperPreambleTest, SetsUpThePageBySizeAndLayout)
{
    struct Case
    {
        const char* size;
        const char* layout;
        int width;
        int height;
        int fontSize;
        bool vertical;
    };
    // Layouts 4 and 5 turn the page to landscape with vertical text, while 3 and 6 mix the two. An
    // unknown size such as Letter keeps the blank document's A4 of 11906 by 16838 twips, one twip
    // smaller than the known A4 row, and a 12-point title.
    const Case cases[] = {
        { "A4", "1", 11907, 16839, 12, false },
        { "A4", "2", 11907, 16839, 12, false },
        { "A4", "4", 16839, 11907, 12, true },
        { "A4", "5", 16839, 11907, 12, true },
        { "B4", "1", 14572, 20639, 14, false },
        { "B4", "5", 20639, 14572, 14, true },
        { "A3", "2", 16839, 23814, 18, false },
        { "A3", "4", 23814, 16839, 18, true },
        { "B5", "1", 10319, 14571, 12, false },
        { "B5", "4", 14571, 10319, 12, true },
        { "B4", "3", 14572, 20639, 14, true }, // vertical text on a portrait page
        { "B4", "6", 20639, 14572, 14, false }, // horizontal text on a landscape page
        { "Letter", "1", 11906, 16838, 12, false }, // the blank document's own A4
        { "Letter", "4", 16838, 11906, 12, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.size) + " layout " + c.layout);
        WordDocument& doc = word.Documents().Add();
        const int fontSize = PaperPreamble::SetUpPaperPage(word, QString::fromLatin1(c.size), QString::fromLatin1(c.layout));
        EXPECT_EQ(fontSize, c.fontSize);
        EXPECT_EQ(twips(doc.PageSetup().PageWidth()), c.width);
        EXPECT_EQ(twips(doc.PageSetup().PageHeight()), c.height);
        // Orientation must be 1 exactly when the page is wider than it is tall, so it has to agree
        // with the swapped width and height.
        EXPECT_EQ(doc.PageSetup().Orientation(), c.width > c.height ? 1 : 0);
        // All four margins must be 850 twips, which is 42.5 points, whatever the size.
        for (double margin : { doc.PageSetup().TopMargin(), doc.PageSetup().BottomMargin(),
                 doc.PageSetup().LeftMargin(), doc.PageSetup().RightMargin() })
            EXPECT_EQ(twips(margin), 850);
        // Reads the section properties at the story's end. tbRl is expected only for vertical
        // cases, and no textDirection at all otherwise.
        const XmlElement section = WordSections::properties(doc, doc.model().storyEnd());
        const XmlElement* direction = Props::get(section, u"w:textDirection");
        EXPECT_EQ(direction ? direction->attribute(u"w:val") : QString(), c.vertical ? QStringLiteral("tbRl") : QString());

        // The title typed now is bold PMingLiU of the size's title size, single-spaced, off the grid.
        word.Selection().TypeText(QStringLiteral("標題"));
        // Extends the selection back to the story's start (wdStory 6, wdExtend 1), so the font
        // checks read the title just typed.
        word.Selection().HomeKey(6, 1);
        EXPECT_TRUE(word.Selection().Font().Bold());
        EXPECT_EQ(word.Selection().Font().Name(), u"PMingLiU");
        EXPECT_EQ(word.Selection().Font().Size(), c.fontSize);
        // Rule 0 is Word's single line spacing.
        EXPECT_EQ(word.Selection().ParagraphFormat().LineSpacingRule(), 0);
    }
}

// The template goes to the paper's working file, never under the paper's name; a missing template and a copy
// that cannot be written are said, by the plain copy as by the verifying one.
TEST_F(PaperPreambleTest, CopiesTheTemplateToTheWorkingFileAndSaysWhatFails)
{
    const QString source = file(QStringLiteral("橫書.docx"));
    const QString missing = m_root.filePath(QStringLiteral("none.docx"));
    const QString unwritable = m_root.filePath(QStringLiteral("no-folder/d.docx"));
    for (bool verify : { false, true }) {
        SCOPED_TRACE(verify ? "verifying copy" : "plain copy");
        // Cleared on each pass, so indices 0 and 1 below belong to this pass.
        messages.clear();
        const QString paper = m_root.filePath(verify ? QStringLiteral("v.docx") : QStringLiteral("p.docx"));
        {
            // The copy lives only inside this block and is never put in place, so the checks after
            // the block show what its destruction leaves behind.
            WorkingCopy copy(paper);
            ASSERT_TRUE(PaperPreamble::CopyPaperTemplate(source, copy, verify));
            EXPECT_EQ(bytesOf(copy.path()), bytesOf(source));
            EXPECT_FALSE(QFileInfo::exists(paper));
        }
        // Never put in place: nothing is left of it.
        EXPECT_FALSE(QFileInfo::exists(WorkingCopy::pathFor(paper)));
        EXPECT_FALSE(QFileInfo::exists(paper));

        // The source is missing here; the next case has a source but a target whose folder does
        // not exist.
        WorkingCopy none(m_root.filePath(QStringLiteral("none-made.docx")));
        EXPECT_FALSE(PaperPreamble::CopyPaperTemplate(missing, none, verify));
        WorkingCopy refused(unwritable);
        EXPECT_FALSE(PaperPreamble::CopyPaperTemplate(source, refused, verify));
        // One message per failure, in call order.
        ASSERT_EQ(messages.shown.size(), 2);
        EXPECT_EQ(messages.shown[0].caption, u"輸出試卷");
        EXPECT_EQ(messages.shown[0].text,
            verify ? QStringLiteral("範例檔案:") + missing + QStringLiteral(" 不存在!")
                   : QStringLiteral("找不到範本檔:") + missing);
        // A missing template is flagged 16 by the verifying copy and 64 by the plain one, while a
        // write failure is 16 in both modes.
        EXPECT_EQ(messages.shown[0].flags, verify ? 16 : 64);
        // Only the prefix is fixed: whatever follows " (" depends on the failure reported.
        EXPECT_TRUE(
            messages.shown[1].text.startsWith(QStringLiteral("無法寫入檔案:") + unwritable + QStringLiteral(" (")))
            << messages.shown[1].text.toStdString();
        EXPECT_EQ(messages.shown[1].flags, 16);
    }
}

// A working copy that cannot be opened (it was spoiled after its template was copied) passes the error on and leaves
// Word as it was: the run's paper already open stays open and active, and nothing of the working copy is left.
TEST_F(PaperPreambleTest, AWorkingCopyThatCannotBeOpenedLeavesTheOtherPapersOpen)
{
    WordDocument& other = word.Documents().Add();
    const QString otherPath = m_root.filePath(QStringLiteral("other.docx"));
    // Saved so its full name can be compared once the failed open is over.
    other.SaveAs(otherPath);
    const QString paper = m_root.filePath(QStringLiteral("paper.docx"));
    {
        WorkingCopy copy(paper);
        ASSERT_TRUE(copy.copyTemplate(file(QStringLiteral("template.docx")), nullptr));
        QFile spoiled(copy.path());
        // Replaces the copied template with bytes that are no package, so openInWord must fail
        // after the copy has succeeded.
        ASSERT_TRUE(spoiled.open(QIODevice::WriteOnly | QIODevice::Truncate));
        spoiled.write("not a package");
        spoiled.close();
        EXPECT_THROW(copy.openInWord(word, QStringLiteral("Quellon題庫")), WordError);
    }
    // Only the earlier document is left open, and it is still the active one.
    ASSERT_EQ(word.Documents().Count(), 1);
    EXPECT_EQ(word.ActiveDocument().FullName(), QFileInfo(otherPath).absoluteFilePath());
    EXPECT_FALSE(QFileInfo::exists(WorkingCopy::pathFor(paper)));
    EXPECT_FALSE(QFileInfo::exists(paper));
}

TEST_F(PaperPreambleTest, CopyOfAReadOnlyTemplateIsWritable)
{
    const QString source = file(QStringLiteral("ro.docx"));
    // Makes the template read-only for owner and group. Both copy modes must still give a writable
    // working file.
    QFile::setPermissions(source, QFile::ReadOwner | QFile::ReadGroup);
    for (bool verify : { false, true }) {
        WorkingCopy target(m_root.filePath(verify ? QStringLiteral("v.docx") : QStringLiteral("p.docx")));
        ASSERT_TRUE(PaperPreamble::CopyPaperTemplate(source, target, verify));
        EXPECT_TRUE(QFileInfo(target.path()).isWritable());
    }
}

TEST_F(PaperPreambleTest, OpensThePaperInAHiddenWordWithProofingOff)
{
    WordDocument& blank = word.Documents().Add();
    const QString path = m_root.filePath(QStringLiteral("paper.docx"));
    blank.SaveAs(path);
    blank.Close();
    // Set false first, so the check below shows that OpenPaperInWord turns it back on.
    word.Options().ReplaceSelection(false);

    PaperPreamble::OpenPaperInWord(word, path, QStringLiteral("Quellon題庫"));
    EXPECT_EQ(word.Caption(), u"Quellon題庫");
    EXPECT_FALSE(word.Visible());
    EXPECT_EQ(word.ActiveDocument().FullName(), QFileInfo(path).absoluteFilePath());
    EXPECT_TRUE(word.Options().ReplaceSelection());
    // Every listed proofing and reading option must be off after the open.
    for (const char* option : { "CheckSpellingAsYouType", "CheckGrammarAsYouType", "SuggestSpellingCorrections",
             "SuggestFromMainDictionaryOnly", "CheckGrammarWithSpelling", "ShowReadabilityStatistics",
             "IgnoreUppercase", "IgnoreMixedDigits", "IgnoreInternetAndFileAddresses", "AllowCombinedAuxiliaryForms",
             "EnableMisusedWordsDictionary", "AllowCompoundNounProcessing", "UseGermanSpellingReform",
             "AllowReadingMode" })
        EXPECT_FALSE(word.Options().value(QString::fromLatin1(option))) << option;
    EXPECT_FALSE(word.ActiveWindow().View().ReadingLayout());

    // Acts on the command bar named after the caption passed to OpenPaperInWord.
    PaperPreamble::HideNumberingButtons(word);
    WordCommandBar& bar = word.CommandBars(QStringLiteral("Quellon題庫"));
    EXPECT_FALSE(bar.Controls(QStringLiteral("題號重排")).Visible());
    EXPECT_FALSE(bar.Controls(QStringLiteral("題號連續")).Visible());
}
