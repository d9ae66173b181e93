#include "paper/PaperFixture.h"
#include "paper/PaperReader.h"
#include "paper/PrintedWords.h"

#include "platform/word/model/DocModel.h"
#include "support/LibreOffice.h"

#include <gtest/gtest.h>

namespace {

/// A mathematics paper whose choice and true/false questions stand for Word's default charts (a Strict document's
/// among them) and boxes styled by hostile themes: more content than one page of two vertical columns holds.
class PageLossTest : public StandInPapers
{
protected:
    void SetUp() override
    {
        StandInPapers::SetUp();
        ASSERT_NO_FATAL_FAILURE(standInCorpus({ QStringLiteral("theme-chart-default.docx"),
            QStringLiteral("theme-pie-default.docx"), QStringLiteral("theme-loop-self.docx"),
            QStringLiteral("theme-loop-pair.docx"), QStringLiteral("theme-loop-fan.docx"),
            QStringLiteral("theme-picture-fill.docx"), QStringLiteral("theme-chart-strict.docx") }));
    }
};

} // namespace

// LibreOffice prints every question of the paper: none takes the questions after it off their pages.
TEST_F(PageLossTest, LibreOfficePrintsEveryQuestionOfAFullVerticalPaper)
{
    const QuestionPaperResult result = buildPaper("5");
    ASSERT_TRUE(result.complete);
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
        const QuestionPaperResult result = buildPaper(c.layout);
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
                                + (body->attribute(u"vert").isEmpty() ? QStringLiteral("horz")
                                                                      : body->attribute(u"vert"));
            });
        }
        EXPECT_EQ(lines, c.lines);
    }
}
