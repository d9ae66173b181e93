#include "platform/word/DocModel.h"
#include "platform/word/WordShapes.h"

#include "PackageCheck.h"
#include "WordAppFixture.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

QString corpusPath(const char* name) { return QStringLiteral(TEST_DATA_DIR "/docx-corpus/") + QLatin1String(name); }

using OutsideLinksTest = WordAppFixture;

} // namespace

// Fields that would fetch a file when the paper opens go, and leave the text they show; what remains is plain text,
// also with field codes shown.
TEST_F(OutsideLinksTest, FetchingFieldsKeepWhatTheyShow)
{
    const std::pair<const char*, QStringList> cases[] = {
        { "links-fields.docx",
            { QStringLiteral("shown picture"), QStringLiteral("included text"), QStringLiteral("linked cell") } },
        { "links-field-computed.docx", { QStringLiteral("computed result") } } };
    for (const auto& [name, shown] : cases) {
        SCOPED_TRACE(name);
        WordDocument& paper = app.Documents().Add();
        sel().TypeText(QStringLiteral("PAPER\r"));
        sel().InsertFile(corpusPath(name), QStringLiteral("Q1"));
        paper.ActiveWindow().View().ShowFieldCodes(true);
        const QString text = paper.Content().Text();
        for (const QString& result : shown)
            EXPECT_TRUE(text.contains(result)) << result.toStdString() << ": " << text.toStdString();
        for (const char* code : { "INCLUDEPICTURE", "INCLUDETEXT", "LINK", "DDEAUTO", "QUOTE" })
            EXPECT_FALSE(text.contains(QLatin1String(code))) << code << ": " << text.toStdString();
        EXPECT_EQ(paper.model().text(0, paper.model().size(), true).text.count(QChar(0x13)), 0);
        paper.Close();
    }
}

// A picture linked to an outside file goes; one that is embedded as well keeps its embedded copy; an OLE link
// goes with its object. Nothing of it is named as damaged: the file is named once for its outside links.
TEST_F(OutsideLinksTest, LinkedPicturesGoUnlessEmbeddedAndTheFileIsNamedOnce)
{
    const struct
    {
        const char* name;
        int pictures;
    } cases[] = { { "links-picture-linked.docx", 0 }, { "links-picture-linked-embedded.docx", 1 },
        { "links-picture-prefix.docx", 0 }, { "links-picture-vml.docx", 0 }, { "links-ole.docx", 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = corpusPath(c.name);
        WordDocument& paper = app.Documents().Add();
        sel().InsertFile(path, QStringLiteral("Q1"));
        sel().InsertFile(path);
        const int pictures = paper.InlineShapes().Count();
        EXPECT_EQ(pictures, 2 * c.pictures);
        EXPECT_EQ(app.faults(), QStringList());
        EXPECT_EQ(app.linksRemoved().count(path), 1);
        const QString saved = m_root.filePath(QLatin1String(c.name));
        paper.SaveAs(saved);
        paper.Close();
        EXPECT_EQ(packageProblems(saved), QStringList());
    }
}

// The working copy of a template is named as the template; a file opened and inserted again is named once.
TEST_F(OutsideLinksTest, AWorkingCopyIsNamedAsItsTemplate)
{
    const QString original = corpusPath("links-settings.docx");
    const QString copy = m_root.filePath(QStringLiteral(".paper.docx.part"));
    ASSERT_TRUE(QFile::copy(original, copy));
    app.setOriginal(copy, original);
    app.Documents().Open(copy);
    app.Selection().InsertFile(corpusPath("links-header.docx"));
    app.Selection().InsertFile(corpusPath("links-header.docx"));
    app.Selection().InsertFile(corpusPath("good.docx"));
    EXPECT_EQ(app.linksRemoved(), (QStringList { original, corpusPath("links-header.docx") }));
}

// A picture whose part is missing is left out where it stood: inserting the question says so, inserting the
// answer beside it does not.
TEST_F(OutsideLinksTest, APictureLeftOutOnReadingIsSaidWhereItStood)
{
    app.Documents().Add();
    const QString path = corpusPath("image-missing.docx");
    sel().InsertFile(path, QStringLiteral("A1"));
    EXPECT_EQ(app.faults(), QStringList());
    sel().InsertFile(path, QStringLiteral("Q1"));
    EXPECT_EQ(app.faults(), QStringList { path + QStringLiteral(" 缺少 word/media/image1.png，該圖片或物件未插入") });
    EXPECT_TRUE(app.linksRemoved().isEmpty());
}
