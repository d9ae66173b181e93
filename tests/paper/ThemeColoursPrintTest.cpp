#include "PaperFixture.h"
#include "PrintedWords.h"

#include "common/TextHelpers.h"
#include "support/LibreOffice.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

/// The resolution the pages are read at, in pixels an inch.
constexpr int kDpi = 72;

/// The page of a PDF as pdftoppm draws it at kDpi; null when it fails.
QImage pagePixels(const QString& pdf, int page, const QString& folder)
{
    const QString prefix = QDir(folder).filePath(QStringLiteral("page%1").arg(page));
    QProcess process;
    process.start(QStringLiteral("pdftoppm"), { QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-f"),
                                                  QString::number(page), QStringLiteral("-l"), QString::number(page),
                                                  QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, prefix });
    process.waitForFinished(60000);
    return QImage(prefix + QStringLiteral(".png"));
}

/// The share of a word's box whose pixels are dark: a word printed on its paper's white is mostly light between
/// its strokes; a word over a dark box is dark all over.
double darkShare(const QImage& page, const PrintedWords::Word& word)
{
    const double scale = kDpi / 72.0;
    const int left = std::max(0, int(word.left * scale));
    const int right = std::min(page.width() - 1, int(word.right * scale));
    const int top = std::max(0, int(word.top * scale));
    const int bottom = std::min(page.height() - 1, int(word.bottom * scale));
    int dark = 0, all = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x, ++all)
            dark += qGray(page.pixel(x, y)) < 128;
    return all ? double(dark) / all : 1.0;
}

/// The mathematics papers of the sample installation, two choice questions stood in for by Word's default text
/// box and Word's default chart, each coloured from its document's theme.
class ThemeColoursPrintTest : public PaperFixture
{
protected:
    void SetUp() override
    {
        PaperFixture::SetUp();
        copyMathDocuments();
        m_chosen = selection(QStringLiteral("MA"), 3, QStringLiteral("2"));
        QStringList choices;
        for (const QString& line : m_chosen.memo)
            if (GetCsvField(line, 1) == u"38")
                choices << GetCsvField(line, 2);
        ASSERT_GE(choices.size(), 2);
        standIn(m_chosen, choices[0], QStringLiteral("docx-corpus/theme-text-box.docx"));
        standIn(m_chosen, choices[1], QStringLiteral("docx-corpus/theme-chart.docx"));
    }

    Selection m_chosen;
};

} // namespace

// LibreOffice prints the students' paper with the text box and the chart as their documents showed them: the box's
// words and the chart's on white, not on a box turned black for want of the theme.
TEST_F(ThemeColoursPrintTest, LibreOfficePrintsThemeColouredContentReadably)
{
    QuestionPaperRequest r = request(m_chosen, QStringLiteral("MA"), QStringLiteral("1"), QStringLiteral("1"));
    r.range.QuesDocPath = mathDocuments();
    const QuestionPaperResult result = build(r);
    ASSERT_TRUE(result.complete);
    if (!LibreOffice::available() || !LibreOffice::pdfToTextAvailable())
        GTEST_SKIP() << "LibreOffice or poppler-utils is not installed (scripts/install-deps --tests)";
    const QString out = m_root.filePath(QStringLiteral("pdf"));
    QString error;
    ASSERT_TRUE(LibreOffice::convert({ result.PaperFile }, QStringLiteral("pdf"), out, &error)) << error.toStdString();
    const QString pdf = LibreOffice::convertedPath(result.PaperFile, out);
    const QList<PrintedWords::Page> pages = PrintedWords::read(pdf);
    ASSERT_FALSE(pages.isEmpty());

    // The box's words and the chart's category labels.
    const QStringList words { QStringLiteral("THEMEBOX"), QStringLiteral("一月"), QStringLiteral("二月"),
        QStringLiteral("三月") };
    for (const QString& text : words) {
        SCOPED_TRACE(text.toStdString());
        bool found = false;
        for (qsizetype p = 0; p < pages.size() && !found; ++p) {
            for (const PrintedWords::Word& w : pages[p].words) {
                if (!w.text.startsWith(text))
                    continue;
                found = true;
                const QImage page = pagePixels(pdf, int(p + 1), out);
                ASSERT_FALSE(page.isNull());
                EXPECT_LT(darkShare(page, w), 0.5) << "dark under the word at " << w.left << "," << w.top;
                break;
            }
        }
        EXPECT_TRUE(found);
    }
}
