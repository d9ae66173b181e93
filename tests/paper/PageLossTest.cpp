#include "PaperFixture.h"
#include "PaperReader.h"
#include "PrintedWords.h"

#include "platform/word/DocModel.h"
#include "support/LibreOffice.h"

#include <QFile>

#include <gtest/gtest.h>

#include <iterator>

namespace {

/// A mathematics paper of two vertical columns whose choice and true/false questions stand for Word's default
/// charts (a Strict document's among them) and boxes styled by hostile themes: more content than one page holds.
class PageLossTest : public PaperFixture
{
protected:
    void SetUp() override
    {
        PaperFixture::SetUp();
        copyMathDocuments();
        m_chosen = selection(QStringLiteral("MA"), 5, QStringLiteral("2"));
        const QStringList standing = choiceAndTrueFalse(m_chosen);
        const char* const fixtures[] = { "theme-chart-default.docx", "theme-pie-default.docx", "theme-loop-self.docx",
            "theme-loop-pair.docx", "theme-loop-fan.docx", "theme-picture-fill.docx", "theme-chart-strict.docx" };
        ASSERT_GE(standing.size(), qsizetype(std::size(fixtures)));
        for (size_t i = 0; i < std::size(fixtures); ++i)
            standIn(m_chosen, standing[qsizetype(i)], QStringLiteral("docx-corpus/") + QLatin1String(fixtures[i]));
    }

    Selection m_chosen;
};

} // namespace

// LibreOffice prints every question of the paper: none takes the questions after it off their pages.
TEST_F(PageLossTest, LibreOfficePrintsEveryQuestionOfAFullVerticalPaper)
{
    QuestionPaperRequest r = request(m_chosen, QStringLiteral("MA"), QStringLiteral("1"), QStringLiteral("5"));
    r.range.QuesDocPath = mathDocuments();
    const QuestionPaperResult result = build(r);
    ASSERT_TRUE(result.complete);
    if (qEnvironmentVariableIsSet("PAGELOSS_KEEP"))
        QFile::copy(result.PaperFile, qEnvironmentVariable("PAGELOSS_KEEP"));
    if (!LibreOffice::available() || !LibreOffice::pdfToTextAvailable())
        GTEST_SKIP() << "LibreOffice or poppler-utils is not installed (scripts/install-deps --tests)";
    const QString out = m_root.filePath(QStringLiteral("pdf"));
    QString error;
    ASSERT_TRUE(LibreOffice::convert({ result.PaperFile }, QStringLiteral("pdf"), out, &error)) << error.toStdString();
    const QList<PrintedWords::Page> pages = PrintedWords::read(LibreOffice::convertedPath(result.PaperFile, out));
    ASSERT_FALSE(pages.isEmpty());
    QString printed;
    for (qsizetype p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        EXPECT_FALSE(pages[p].words.isEmpty()) << "a blank page";
        for (const QString& misprint : PrintedWords::misprints(pages[p]))
            ADD_FAILURE() << misprint.toStdString();
        for (const PrintedWords::Word& w : pages[p].words)
            printed += w.text;
    }
    for (const char* word : { "THEMESELF", "THEMEPAIR", "THEMEFAN", "THEMEPICTURE", "THEMEMISSING" })
        EXPECT_TRUE(printed.contains(QLatin1String(word))) << word;
}

// Two text boxes sharing a line stand in a paragraph each in a vertical paper, where each turns with the page as a box
// alone does (LibreOffice draws a second turned box's text over the first in one line); a horizontal paper keeps them
// in their line as they are.
TEST_F(PageLossTest, TextBoxesSharingALineTurnEachInAParagraphOfItsOwn)
{
    struct Case
    {
        const char* layout;
        QStringList lines; ///< the boxes of each paragraph holding one, as "WORD:vert"
    };
    const Case cases[] = { { "2", { QStringLiteral("THEMEPICTURE:horz THEMEMISSING:horz") } },
        { "5", { QStringLiteral("THEMEPICTURE:eaVert"), QStringLiteral("THEMEMISSING:eaVert") } } };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("layout ") + c.layout);
        QuestionPaperRequest r
            = request(m_chosen, QStringLiteral("MA"), QStringLiteral("1"), QString::fromLatin1(c.layout));
        r.range.QuesDocPath = mathDocuments();
        const QuestionPaperResult result = build(r);
        ASSERT_TRUE(result.complete);
        PaperReader paper(result.PaperFile);
        const DocModel& model = paper.document().model();
        QStringList lines;
        QStringList line;
        for (int pos = 0; pos < model.size(); ++pos) {
            const Atom& a = model.atom(pos);
            if (a.endsParagraph()) {
                if (!line.isEmpty())
                    lines << line.join(QLatin1Char(' '));
                line.clear();
            }
            if (a.kind != AtomKind::Object || !a.xml)
                continue;
            a.xml->forEach([&](const XmlElement& e) {
                const QString text = e.innerText();
                if (e.name == u"wps:wsp" && (text.startsWith(u"THEMEPICTURE") || text.startsWith(u"THEMEMISSING")))
                    if (const XmlElement* body = e.child(u"wps:bodyPr"))
                        line << text.section(QLatin1Char(' '), 0, 0) + QLatin1Char(':')
                                + (body->attribute(u"vert").isEmpty() ? QStringLiteral("horz") : body->attribute(u"vert"));
            });
        }
        EXPECT_EQ(lines, c.lines);
    }
}
