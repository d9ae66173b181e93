#include "PaperFixture.h"
#include "PrintedWords.h"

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
