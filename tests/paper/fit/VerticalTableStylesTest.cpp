#include "paper/PaperFixture.h"
#include "paper/PaperReader.h"
#include "paper/PrintedWords.h"

#include "platform/word/model/DocModel.h"
#include "support/LibreOffice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRect>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>

namespace {

/// Mathematics papers of the sample installation whose first choice question is stood in for by a table in Word's
/// style Grid Table 4 - Accent 1: a header row in white bold on accent 1 (4472C4), its first and third row banded
/// in accent 1's lightest tint (D9E2F3), its first column bold, one header word set not bold by hand.
class VerticalTableStylesTest : public StandInPapers
{
protected:
    void SetUp() override
    {
        StandInPapers::SetUp();
        ASSERT_NO_FATAL_FAILURE(standInCorpus({ QStringLiteral("vertical-grid-table4.docx") }));
    }
};

/// The value of `attribute` of the property `name` of `props`; empty when it has none.
QString propertyAttribute(const XmlElement& props, QStringView name, QStringView attribute = u"w:val")
{
    const XmlElement* property = Props::get(props, name);
    return property ? property->attribute(attribute) : QString();
}

/// Whether a colour is within a few steps of `colour`, each way.
bool near(QRgb pixel, QRgb colour)
{
    return std::abs(qRed(pixel) - qRed(colour)) <= 6 && std::abs(qGreen(pixel) - qGreen(colour)) <= 6
        && std::abs(qBlue(pixel) - qBlue(colour)) <= 6;
}

/// Whether a colour written as hex ("D9E2F3") is within a few steps of `colour`.
bool near(const QString& hex, QRgb colour)
{
    bool ok = false;
    const uint value = hex.toUInt(&ok, 16);
    return ok && hex.size() == 6 && near(QRgb(value), colour);
}

/// Whether run properties make their text bold.
bool printsBold(const XmlElement& rPr)
{
    const XmlElement* b = Props::get(rPr, u"w:b");
    return b && b->attribute(u"w:val", QStringLiteral("1")) != u"0" && b->attribute(u"w:val") != u"false";
}

/// The pages of a PDF as pdftoppm draws them at 72 dots an inch, a pixel a point.
QList<QImage> pagePixels(const QString& pdf, const QString& folder)
{
    const QString prefix = QDir(folder).filePath(QFileInfo(pdf).completeBaseName());
    QProcess process;
    process.start(QStringLiteral("pdftoppm"),
        { QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"), pdf, prefix });
    process.waitForFinished(120000);
    QList<QImage> pages;
    const QFileInfo base(prefix);
    for (const QString& name : QDir(base.path()).entryList({ base.fileName() + QStringLiteral("-*.png") }))
        pages << QImage(QDir(base.path()).filePath(name));
    return pages;
}

/// The pixels of `pages` inside `area` (the whole page when it is null) that `wanted` takes.
int pixelsOf(const QList<QImage>& pages, const std::function<bool(QRgb)>& wanted, const QRect& area = {})
{
    int count = 0;
    for (const QImage& page : pages) {
        const QRect box = area.isNull() ? page.rect() : area.intersected(page.rect());
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                count += wanted(page.pixel(x, y));
    }
    return count;
}

/// Accent 1 of Word's Office theme and its lightest tint, as the style's header and bands are filled.
constexpr QRgb kAccent = qRgb(0x44, 0x72, 0xC4);
constexpr QRgb kTint = qRgb(0xD9, 0xE2, 0xF3);

} // namespace

// In the vertical layouts the table carries what the parts of its style give its cells, as its look switches them on:
// the header row's fill, borders and bold (a word set not bold by hand stays so), the first and third rows' band
// shading, the first column's bold; the second row and the other columns nothing of theirs.
TEST_F(VerticalTableStylesTest, StylePartsAreWrittenOnTheCells)
{
    for (const char* layout : { "4", "5" }) {
        SCOPED_TRACE(std::string("layout ") + layout);
        const QuestionPaperResult result = buildPaper(layout);
        ASSERT_TRUE(result.complete);
        PaperReader paper(result.PaperFile);
        const DocModel& model = paper.document().model();
        const auto question = model.bookmark(QStringLiteral("Q") + m_standing.first());
        ASSERT_TRUE(question);
        const std::vector<TableLayout> tables = model.tables(question->start, question->end);
        ASSERT_EQ(tables.size(), 1u);
        ASSERT_EQ(tables.front().rows.size(), 4u);
        for (size_t row = 0; row < 4; ++row) {
            const TableLayout::Row& cells = tables.front().rows[row];
            ASSERT_EQ(cells.cellEnds.size(), 3u);
            for (size_t column = 0; column < 3; ++column) {
                SCOPED_TRACE(testing::Message() << "row " << row << ", column " << column);
                const int cellEnd = cells.cellEnds[column];
                const int first = column == 0 ? cells.start : cells.cellEnds[column - 1] + 1;
                ASSERT_EQ(model.atom(first).kind, AtomKind::Char);
                const XmlElement& run = *model.atom(first).rp;
                const XmlElement& tcPr = model.atom(cellEnd).mark->tcPr;
                const QString fill = propertyAttribute(tcPr, u"w:shd", u"w:fill");
                if (row == 0) {
                    EXPECT_EQ(fill, u"4472C4");
                    EXPECT_EQ(printsBold(run), column != 2);
                    // The paper colours its questions' text automatic, over the style's white, as Word does.
                    EXPECT_EQ(propertyAttribute(run, u"w:color"), u"auto");
                    const XmlElement* borders = Props::get(tcPr, u"w:tcBorders");
                    ASSERT_TRUE(borders);
                    EXPECT_EQ(borders->child(u"w:top")->attribute(u"w:color"), u"4472C4");
                    // The header's borders inside it are none; its outer sides are accent 1.
                    EXPECT_EQ(borders->child(u"w:left")->attribute(u"w:val"), column == 0 ? u"single" : u"nil");
                    EXPECT_EQ(borders->child(u"w:right")->attribute(u"w:val"), column == 2 ? u"single" : u"nil");
                    EXPECT_FALSE(borders->child(u"w:insideV"));
                } else {
                    if (row == 2)
                        EXPECT_TRUE(fill.isEmpty()) << fill.toStdString();
                    else
                        EXPECT_TRUE(near(fill, qRgb(0xD9, 0xE2, 0xF3))) << fill.toStdString();
                    EXPECT_EQ(printsBold(run), column == 0);
                }
            }
        }
    }
}

// LibreOffice prints the table of the vertical papers whole and in its style's colours: every word, the header row's
// accent 1 fill under its words, and the bands' tint.
TEST_F(VerticalTableStylesTest, LibreOfficePrintsTheStyleColours)
{
    const QString folder = m_root.filePath(QStringLiteral("cases"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const char* const layouts[] = { "4", "5" };
    QStringList files;
    for (const char* layout : layouts)
        files << paperCopy(layout, folder, true);
    if (!LibreOffice::available() || !LibreOffice::pdfToTextAvailable())
        GTEST_SKIP() << "LibreOffice or poppler-utils is not installed (scripts/install-deps --tests)";
    const QString out = m_root.filePath(QStringLiteral("pdf"));
    QString error;
    ASSERT_TRUE(LibreOffice::convert(files, QStringLiteral("pdf"), out, &error)) << error.toStdString();

    QStringList words { QStringLiteral("VSTEMBANDS"), QStringLiteral("HEADA"), QStringLiteral("HEADB"),
        QStringLiteral("HEADC"), QStringLiteral("(1)BANDCHOICE") };
    for (int row = 1; row <= 3; ++row)
        for (int column = 1; column <= 3; ++column)
            words << QStringLiteral("BAND%1%2").arg(row).arg(column);
    for (qsizetype f = 0; f < files.size(); ++f) {
        SCOPED_TRACE(std::string("layout ") + layouts[f]);
        const QString pdf = LibreOffice::convertedPath(files[f], out);
        const QList<PrintedWords::Page> pages = PrintedWords::read(pdf);
        ASSERT_FALSE(pages.isEmpty());
        const PrintedWords::ReadingOrder order { pages.first().width, pages.first().height, true, f == 1 };
        const std::vector<PrintedWords::PlacedWord> placed = PrintedWords::placed(pages);
        for (const QString& word : words)
            EXPECT_TRUE(PrintedWords::findPrinted(placed, order, word)) << word.toStdString();
        // Three header cells of accent 1 and two rows of tint: each some thousands of pixels a point each.
        const QList<QImage> images = pagePixels(pdf, out);
        ASSERT_EQ(images.size(), pages.size());
        const auto accent = [](QRgb pixel) { return near(pixel, kAccent); };
        EXPECT_GT(pixelsOf(images, accent), 1000);
        EXPECT_GT(pixelsOf(images, [](QRgb pixel) { return near(pixel, kTint); }), 1000);
        // A header word prints on the fill.
        const auto head = PrintedWords::findPrinted(placed, order, QStringLiteral("HEADA"));
        ASSERT_TRUE(head);
        const PrintedWords::Word& w = head->second;
        const QRect box(QPoint(int(w.left), int(w.top)), QPoint(int(w.right), int(w.bottom)));
        const QList<QImage> page { images[head->first] };
        EXPECT_GT(pixelsOf(page, accent, box), box.width() * box.height() / 3);
    }
}

namespace {

/// Papers whose first choice questions are stood in for by tables whose styles would carry their words away: a
/// style's own floating position far down the page, run formatting past anything Word writes, and a paragraph and
/// a character style named as a table's style.
class TableStyleChecksTest : public StandInPapers
{
};

struct CheckedStyle
{
    const char* fixture;
    const char* word; ///< of the stem's word VSTEM<word>, the cells' <word>A01.. and the choice (1)<word>CHOICE
};

const CheckedStyle kCheckedStyles[] = { { "vertical-style-far.docx", "FAR" }, { "vertical-style-huge.docx", "HUGE" },
    { "vertical-style-paragraph.docx", "NOTPARA" }, { "vertical-style-character.docx", "NOTCHAR" } };

} // namespace

// Whatever a table's style gives, every word of the table and its question's number print, in the horizontal paper
// of two columns and the vertical papers: a style's floating position does not float the table off the page, a
// style's run formatting past Word's does not carry the table's words and the number away, and a paragraph or
// character style named as the table's style gives it nothing (it would hide its text and float it).
TEST_F(TableStyleChecksTest, LibreOfficePrintsEveryWordAndNumber)
{
    QStringList files;
    for (const CheckedStyle& checked : kCheckedStyles)
        files << QString::fromLatin1(checked.fixture);
    ASSERT_NO_FATAL_FAILURE(standInCorpus(files));
    const QString folder = m_root.filePath(QStringLiteral("papers"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const char* const layouts[] = { "2", "4", "5" };
    QStringList papers;
    std::vector<QStringList> numbers; // each question's number as it prints: "1." horizontally, "１" vertically
    for (const char* layout : layouts) {
        SCOPED_TRACE(std::string("layout ") + layout);
        papers << paperCopy(layout, folder, true);
        PaperReader paper(papers.last());
        QStringList numbered;
        for (qsizetype q = 0; q < files.size(); ++q) {
            const int at = paper.paragraphOf(QStringLiteral("Q") + m_standing[q]);
            ASSERT_GE(at, 0);
            const PaperReader::Paragraph& paragraph = paper.paragraphs()[size_t(at)];
            const QString label = paragraph.number.isEmpty()
                ? paragraph.text.left(paragraph.text.indexOf(QStringLiteral("QUESTION")))
                : paragraph.number;
            numbered << label.mid(label.lastIndexOf(QChar(0xFF09)) + 1);
            EXPECT_FALSE(numbered.last().isEmpty()) << paragraph.text.toStdString();
        }
        numbers.push_back(numbered);
    }
    if (!LibreOffice::available() || !LibreOffice::pdfToTextAvailable())
        GTEST_SKIP() << "LibreOffice or poppler-utils is not installed (scripts/install-deps --tests)";
    const QString out = m_root.filePath(QStringLiteral("pdf"));
    QString error;
    ASSERT_TRUE(LibreOffice::convert(papers, QStringLiteral("pdf"), out, &error)) << error.toStdString();
    for (qsizetype p = 0; p < papers.size(); ++p) {
        SCOPED_TRACE(std::string("layout ") + layouts[p]);
        const QList<PrintedWords::Page> pages = PrintedWords::read(LibreOffice::convertedPath(papers[p], out));
        ASSERT_FALSE(pages.isEmpty());
        const PrintedWords::ReadingOrder order { pages.first().width, pages.first().height, p > 0, p != 1 };
        const std::vector<PrintedWords::PlacedWord> placed = PrintedWords::placed(pages);
        QStringList printed;
        for (const PrintedWords::Page& page : pages) {
            EXPECT_TRUE(PrintedWords::offPage(page).isEmpty());
            for (const PrintedWords::Word& w : page.words)
                printed << w.text;
        }
        for (qsizetype q = 0; q < files.size(); ++q) {
            const QString word = QString::fromLatin1(kCheckedStyles[q].word);
            SCOPED_TRACE(word.toStdString());
            QStringList words { QStringLiteral("(1)") + word + QStringLiteral("CHOICE") };
            for (int row = 1; row <= 3; ++row)
                for (const char* column : { "A", "B" })
                    words
                        << QStringLiteral("%1%2%3").arg(word, QLatin1String(column)).arg(row, 2, 10, QLatin1Char('0'));
            for (const QString& w : words)
                EXPECT_TRUE(PrintedWords::printedInPieces(printed, w)) << w.toStdString();
            // The number prints on the line the stem opens on, before it: the stem reads "QUESTION VSTEM<word>", and
            // where fonts wider than Word's break it after its first word, that word's line is the one.
            const auto stem = PrintedWords::findPrinted(placed, order, QStringLiteral("VSTEM") + word);
            ASSERT_TRUE(stem);
            std::optional<PrintedWords::PlacedWord> opening;
            for (const PrintedWords::PlacedWord& w : placed)
                if (w.second.text == u"QUESTION" && order.before(w.first, w.second, stem->first, stem->second)
                    && (!opening || order.before(opening->first, opening->second, w.first, w.second)))
                    opening = w;
            const QString& number = numbers[size_t(p)][q];
            const auto numberBefore = [&](const PrintedWords::PlacedWord& first) {
                return std::any_of(placed.begin(), placed.end(), [&](const PrintedWords::PlacedWord& w) {
                    return w.second.text.endsWith(number) && order.sameLine(w.second, first.second)
                        && order.before(w.first, w.second, first.first, first.second);
                });
            };
            EXPECT_TRUE(numberBefore(*stem) || (opening && numberBefore(*opening))) << number.toStdString();
        }
    }
}
