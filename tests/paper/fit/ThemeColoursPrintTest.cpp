#include "paper/PaperFixture.h"
#include "paper/PrintedWords.h"

#include "common/TextHelpers.h"
#include "paper/fit/ColumnFit.h"
#include "support/LibreOffice.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <vector>

namespace {

/// The resolution the pages are read at, in pixels an inch.
constexpr int kDpi = 72;

/// The page of a PDF as pdftoppm draws it at `dpi`; null when it fails.
QImage pagePixels(const QString& pdf, int page, const QString& folder, int dpi = kDpi)
{
    return PrintedWords::pagePixels(pdf, page, folder, dpi);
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

namespace {

/// The pixels of every page of a PDF, drawn at 30 dots an inch, whose colour is within a few steps of `colour`.
int pixelsOf(const QString& pdf, qsizetype pages, QRgb colour, const QString& folder)
{
    int count = 0;
    for (qsizetype p = 1; p <= pages; ++p) {
        const QImage page = pagePixels(pdf, int(p), folder, 30);
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const QRgb pixel = page.pixel(x, y);
                count += std::abs(qRed(pixel) - qRed(colour)) <= 6 && std::abs(qGreen(pixel) - qGreen(colour)) <= 6
                    && std::abs(qBlue(pixel) - qBlue(colour)) <= 6;
            }
    }
    return count;
}

/// Papers whose questions stand for a column chart and a pie chart in Word's default style (their series without
/// colours of their own), and boxes styled by themes whose entries name themselves back or hold pictures of the
/// theme's relationships.
class ThemeDefaultsPrintTest : public PaperFixture
{
protected:
    void SetUp() override
    {
        PaperFixture::SetUp();
        copyMathDocuments();
        m_chosen = selection(QStringLiteral("MA"), 5, QStringLiteral("2"));
        const QStringList standing = choiceAndTrueFalse(m_chosen);
        const char* const fixtures[] = { "theme-chart-default.docx", "theme-pie-default.docx", "theme-loop-self.docx",
            "theme-loop-pair.docx", "theme-loop-fan.docx", "theme-picture-fill.docx" };
        ASSERT_GE(standing.size(), qsizetype(std::size(fixtures)));
        for (size_t i = 0; i < std::size(fixtures); ++i)
            standIn(m_chosen, standing[qsizetype(i)], QStringLiteral("docx-corpus/") + QLatin1String(fixtures[i]));
        m_columnChart = standing.first();
    }

    QString m_columnChart; ///< the question standing for the column chart
    Selection m_chosen;
};

} // namespace

// LibreOffice prints the charts' bars and slices in the accents their style parts give them, in the horizontal
// layouts and the vertical one of two columns, a Strict document's chart as well; the boxes of the hostile themes
// print their words.
TEST_F(ThemeDefaultsPrintTest, LibreOfficePrintsChartsInTheirStylesColours)
{
    const char* const layouts[] = { "1", "2", "5" };
    const auto buildPapers = [&](const QString& folder) {
        QStringList built;
        for (const char* layout : layouts) {
            QuestionPaperRequest r = request(m_chosen, QStringLiteral("MA"), QStringLiteral("1"), QLatin1String(layout));
            r.range.QuesDocPath = mathDocuments();
            const QuestionPaperResult result = build(r);
            EXPECT_TRUE(result.complete) << layout;
            const QString copy = m_root.filePath(folder + QStringLiteral("-") + QLatin1String(layout) + QStringLiteral(".docx"));
            EXPECT_TRUE(QFile::copy(result.PaperFile, copy));
            built << copy;
        }
        return built;
    };
    const QStringList papers = buildPapers(QStringLiteral("default"));
    // The same papers with the column chart saved as a Strict document, its accent 1 Word 2013's blue.
    standIn(m_chosen, m_columnChart, QStringLiteral("docx-corpus/theme-chart-strict.docx"));
    const QStringList strictPapers = buildPapers(QStringLiteral("strict"));
    if (!LibreOffice::available() || !LibreOffice::pdfToTextAvailable())
        GTEST_SKIP() << "LibreOffice or poppler-utils is not installed (scripts/install-deps --tests)";
    const QString out = m_root.filePath(QStringLiteral("pdf"));
    QString error;
    ASSERT_TRUE(LibreOffice::convert(papers + strictPapers, QStringLiteral("pdf"), out, &error)) << error.toStdString();
    for (qsizetype i = 0; i < papers.size(); ++i) {
        SCOPED_TRACE(std::string("layout ") + layouts[i]);
        const QString pdf = LibreOffice::convertedPath(papers[i], out);
        const QList<PrintedWords::Page> pages = PrintedWords::read(pdf);
        ASSERT_FALSE(pages.isEmpty());
        // Accent 2 colours the column chart's second series and the pie's second slice; accent 3 only the pie's
        // third. Each is some hundreds of pixels at 30 dots an inch.
        EXPECT_GT(pixelsOf(pdf, pages.size(), qRgb(0xED, 0x7D, 0x31), out), 200);
        EXPECT_GT(pixelsOf(pdf, pages.size(), qRgb(0xA5, 0xA5, 0xA5), out), 100);
        for (const char* word : { "THEMESELF", "THEMEPAIR", "THEMEFAN", "THEMEPICTURE", "THEMEMISSING" }) {
            const bool printed = std::any_of(pages.begin(), pages.end(), [&](const PrintedWords::Page& page) {
                return std::any_of(page.words.begin(), page.words.end(),
                    [&](const PrintedWords::Word& w) { return w.text.contains(QLatin1String(word)); });
            });
            EXPECT_TRUE(printed) << word;
        }
    }
    for (qsizetype i = 0; i < strictPapers.size(); ++i) {
        SCOPED_TRACE(std::string("Strict chart, layout ") + layouts[i]);
        const QString pdf = LibreOffice::convertedPath(strictPapers[i], out);
        const QList<PrintedWords::Page> pages = PrintedWords::read(pdf);
        ASSERT_FALSE(pages.isEmpty());
        // Its first series in its own theme's accent 1, which no other question has; its second in accent 2.
        EXPECT_GT(pixelsOf(pdf, pages.size(), qRgb(0x44, 0x72, 0xC4), out), 100);
        EXPECT_GT(pixelsOf(pdf, pages.size(), qRgb(0xED, 0x7D, 0x31), out), 200);
    }
}

namespace {

/// The mathematics papers of the sample installation, a choice question stood in for by Word's default chart at the
/// size Word inserts it, as wide as a page's text.
class WideChartPrintTest : public PaperFixture
{
protected:
    void SetUp() override
    {
        PaperFixture::SetUp();
        copyMathDocuments();
        m_chosen = selection(QStringLiteral("MA"), 3, QStringLiteral("2"));
        const QStringList standing = choiceAndTrueFalse(m_chosen);
        ASSERT_FALSE(standing.isEmpty());
        standIn(m_chosen, standing.first(), QStringLiteral("docx-corpus/theme-chart-wide.docx"));
    }

    Selection m_chosen;
};

} // namespace

// Narrowed to a column of the two-column paper, the chart keeps a plot a reader can read: its title, legend and
// labels narrow with it, and the plot between its title and its categories keeps a third of the chart's height
// (today's Word chart keeps over half at full width), not a strip under text of the full size.
TEST_F(WideChartPrintTest, LibreOfficePrintsANarrowedChartWithItsPlot)
{
    QuestionPaperRequest r = request(m_chosen, QStringLiteral("MA"), QStringLiteral("1"), QStringLiteral("2"));
    r.range.QuesDocPath = mathDocuments();
    const QuestionPaperResult result = build(r);
    ASSERT_TRUE(result.complete);
    if (!LibreOffice::available() || !LibreOffice::pdfToTextAvailable())
        GTEST_SKIP() << "LibreOffice or poppler-utils is not installed (scripts/install-deps --tests)";
    const QString out = m_root.filePath(QStringLiteral("pdf"));
    QString error;
    ASSERT_TRUE(LibreOffice::convert({ result.PaperFile }, QStringLiteral("pdf"), out, &error)) << error.toStdString();
    const QList<PrintedWords::Page> pages = PrintedWords::read(LibreOffice::convertedPath(result.PaperFile, out));
    std::optional<PrintedWords::Word> title, category;
    for (const PrintedWords::Page& page : pages)
        for (const PrintedWords::Word& w : page.words) {
            if (w.text == u"WIDETITLE")
                title = w;
            else if (w.text == u"WIDEJAN")
                category = w;
        }
    ASSERT_TRUE(title && category);
    // The chart scaled from 432 by 252 points to the column's width.
    const double height = 252 * ColumnFit::columnWidth(QStringLiteral("A4"), QStringLiteral("2")) / 432;
    EXPECT_GT(category->top - title->bottom, height / 3);
}
