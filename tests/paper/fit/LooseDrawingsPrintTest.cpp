#include "paper/PaperFixture.h"
#include "paper/PrintedWords.h"

#include "support/LibreOffice.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRectF>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>

namespace {

/// The documents the papers' first choice questions stand for: a wedge drawn from loose floating shapes, a binding
/// strip down the page's margin, and a bar chart whose series' names are cached without their count and one series'
/// categories with a count below theirs.
const char* const kDrawings[] = { "figure-loose-lines.docx", "margin-binding-strip.docx", "chart-name-uncounted.docx" };

class LooseDrawingsPrintTest : public StandInPapers
{
protected:
    void SetUp() override
    {
        StandInPapers::SetUp();
        QStringList files;
        for (const char* drawing : kDrawings)
            files << QString::fromLatin1(drawing);
        ASSERT_NO_FATAL_FAILURE(standInCorpus(files));
    }
};

/// A piece of the wedge and the colour it is drawn in.
struct Piece
{
    const char* name;
    QRgb colour;
};

const Piece kPieces[] = { { "ground", qRgb(0xFF, 0, 0) }, { "rising side", qRgb(0, 0xA0, 0) },
    { "falling side", qRgb(0, 0, 0xFF) }, { "path", qRgb(0xFF, 0, 0xFF) }, { "arc", qRgb(0xFF, 0x80, 0) },
    { "polyline", qRgb(0, 0xC0, 0xC0) }, { "curve", qRgb(0x80, 0, 0x80) } };

/// The dots an inch the wedge is read at.
constexpr int kDpi = 144;

/// Where each piece of the wedge prints in `pdf`, as shares of the box all of them cover (left and top from its
/// corner, width and height of it): read on the page of its apex label, around its three labels. Empty where the
/// labels do not print on one page.
std::vector<std::optional<QRectF>> wedgeOf(const QString& pdf, const QString& folder)
{
    const QList<PrintedWords::Page> pages = PrintedWords::read(pdf);
    for (qsizetype p = 0; p < pages.size(); ++p) {
        QRectF around;
        int labels = 0;
        for (const PrintedWords::Word& w : pages[p].words)
            for (const char* label : { "APEX", "LEFTF", "RIGHTF" })
                if (w.text.startsWith(QLatin1String(label))) {
                    around |= QRectF(QPointF(w.left, w.top), QPointF(w.right, w.bottom));
                    ++labels;
                }
        if (labels < 3)
            continue;
        const QImage page = PrintedWords::pagePixels(pdf, int(p + 1), folder, kDpi);
        const QRect region = QRectF(around.topLeft() * (kDpi / 72.0), around.size() * (kDpi / 72.0))
                                 .adjusted(-60, -60, 60, 60)
                                 .toAlignedRect()
                                 .intersected(page.rect());
        std::vector<QRect> drawn(std::size(kPieces));
        for (int y = region.top(); y <= region.bottom(); ++y)
            for (int x = region.left(); x <= region.right(); ++x) {
                const QRgb pixel = page.pixel(x, y);
                for (size_t i = 0; i < std::size(kPieces); ++i) {
                    const QRgb colour = kPieces[i].colour;
                    if (std::abs(qRed(pixel) - qRed(colour)) + std::abs(qGreen(pixel) - qGreen(colour))
                            + std::abs(qBlue(pixel) - qBlue(colour))
                        < 90)
                        drawn[i] |= QRect(x, y, 1, 1);
                }
            }
        QRect whole;
        for (const QRect& piece : drawn)
            whole |= piece;
        std::vector<std::optional<QRectF>> shares;
        for (const QRect& piece : drawn) {
            if (piece.isEmpty() || whole.width() < 2 || whole.height() < 2) {
                shares.push_back(std::nullopt);
                continue;
            }
            shares.push_back(QRectF(double(piece.left() - whole.left()) / whole.width(),
                double(piece.top() - whole.top()) / whole.height(), double(piece.width()) / whole.width(),
                double(piece.height()) / whole.height()));
        }
        return shares;
    }
    return {};
}

/// Whether a word of the binding strip: what it asks for, and the line to cut along.
bool ofTheStrip(const PrintedWords::Word& w)
{
    return w.text.contains(u"STRIPNAME") || w.text.contains(u"：＿") || w.text.contains(u"○");
}

} // namespace

// LibreOffice opens the papers in every layout and prints each drawing whole: the wedge drawn from loose floating
// shapes with each of its lines, its polyline, its curve, its arc and its path where the wedge's own document prints
// them, relative to the wedge; the binding strip drawn down the page's margin in one column of one page, in horizontal
// text no longer than half the page's text is deep, so that it never takes a page or a column of its own; and the bar
// chart whose caches do not say how many points they hold or say too few, with its series' names.
TEST_F(LooseDrawingsPrintTest, LibreOfficePrintsEachDrawingWholeInEveryLayout)
{
    const QString folder = m_root.filePath(QStringLiteral("papers"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString source = folder + QStringLiteral("/wedge.docx");
    ASSERT_TRUE(QFile::copy(QStringLiteral(TEST_DATA_DIR "/docx-corpus/") + QLatin1String(kDrawings[0]), source));
    const char* const layouts[] = { "1", "2", "4", "5" };
    QStringList files { source };
    for (const char* layout : layouts)
        files << paperCopy(layout, folder, true);
    if (!LibreOffice::available() || !LibreOffice::pdfToTextAvailable())
        GTEST_SKIP() << "LibreOffice or poppler-utils is not installed (scripts/install-deps --tests)";
    const QString out = m_root.filePath(QStringLiteral("pdf"));
    QString error;
    ASSERT_TRUE(LibreOffice::convert(files, QStringLiteral("pdf"), out, &error)) << error.toStdString();
    const std::vector<std::optional<QRectF>> drawn = wedgeOf(LibreOffice::convertedPath(source, out), out);
    ASSERT_EQ(drawn.size(), std::size(kPieces));
    for (size_t i = 0; i < std::size(layouts); ++i) {
        SCOPED_TRACE(std::string("layout ") + layouts[i]);
        const QString pdf = LibreOffice::convertedPath(files[qsizetype(i) + 1], out);
        const std::vector<std::optional<QRectF>> wedge = wedgeOf(pdf, out);
        ASSERT_EQ(wedge.size(), std::size(kPieces)) << "the wedge's labels on one page";
        for (size_t p = 0; p < std::size(kPieces); ++p) {
            SCOPED_TRACE(kPieces[p].name);
            ASSERT_TRUE(drawn[p] && wedge[p]);
            EXPECT_NEAR(wedge[p]->left(), drawn[p]->left(), 0.05);
            EXPECT_NEAR(wedge[p]->top(), drawn[p]->top(), 0.05);
            EXPECT_NEAR(wedge[p]->right(), drawn[p]->right(), 0.05);
            EXPECT_NEAR(wedge[p]->bottom(), drawn[p]->bottom(), 0.05);
        }
        const QList<PrintedWords::Page> pages = PrintedWords::read(pdf);
        ASSERT_FALSE(pages.isEmpty());
        const PrintedWords::ReadingOrder order { pages.first().width, pages.first().height, i >= 2, i % 2 == 1 };
        std::set<std::pair<qsizetype, int>> columns;
        QRectF strip;
        QString printed;
        for (qsizetype p = 0; p < pages.size(); ++p)
            for (const PrintedWords::Word& w : pages[p].words) {
                printed += w.text;
                if (!ofTheStrip(w))
                    continue;
                columns.insert({ p, order.column(w) });
                strip |= QRectF(QPointF(w.left, w.top), QPointF(w.right, w.bottom));
            }
        EXPECT_TRUE(printed.contains(u"STRIPNAME"));
        EXPECT_EQ(columns.size(), 1u) << "the strip in one column of one page";
        // The page's text: A4 less the papers' margins of 42.5 points.
        if (!order.vertical) {
            EXPECT_LE(strip.height(), (pages.first().height - 85) / 2 + 2) << "the strip down the page";
        }
        for (const char* name : { "NORTHSERIES", "SOUTHSERIES", "BARONE" })
            EXPECT_TRUE(printed.contains(QLatin1String(name))) << name;
    }
}
