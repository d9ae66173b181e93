#include "platform/excel/CellFormats.h"
#include "platform/excel/ExcelWorkbook.h"

#include "ExcelFixture.h"
#include "support/QtPrinters.h"

#include <QRegularExpression>

namespace {

/// The ht and customHeight of each row of a saved sheet, as "r:ht:custom".
QStringList rowHeights(const QByteArray& sheet)
{
    static const QRegularExpression row(QStringLiteral("<row r=\"(\\d+)\"([^>]*)"));
    static const QRegularExpression ht(QStringLiteral("ht=\"([\\d.]+)\""));
    QStringList rows;
    for (auto it = row.globalMatch(QString::fromUtf8(sheet)); it.hasNext();) {
        const auto m = it.next();
        const QString attributes = m.captured(2);
        rows << QStringLiteral("%1:%2:%3")
                    .arg(m.captured(1), ht.match(attributes).captured(1),
                        attributes.contains(QStringLiteral("customHeight=\"1\"")) ? QStringLiteral("custom")
                                                                                  : QString());
    }
    return rows;
}

} // namespace

TEST(CellFormats, LineCountTable)
{
    const CellFormats formats = CellFormats::parse(XlsxFixture::styles().toUtf8());
    EXPECT_EQ(formats.defaultFontSize(), 12);
    EXPECT_TRUE(formats.wraps(4));
    EXPECT_FALSE(formats.wraps(2));
    EXPECT_FALSE(formats.wraps(9));
    struct Case
    {
        const char* text;
        double width;
        double size;
        int lines;
    };
    // A column 10 digits wide holds 9 of them, or four and a half East Asian characters.
    const Case cases[] = {
        { "", 10, 12, 1 },
        { "短", 10, 12, 1 },
        { "一二三四", 10, 12, 1 },
        { "一二三四五", 10, 12, 2 },
        { "一二三四五六七八九十", 10, 12, 3 },
        { "一二\n三", 10, 12, 2 },
        { "alpha beta", 10, 12, 2 },
        { "alpha beta-gamma delta", 10, 12, 4 }, // words stay whole; a hyphen ends one
        { "abcdefghijklmnopqrst", 10, 12, 3 }, // a word wider than the line is cut
        { "一二三四", 10, 24, 2 }, // a larger font holds fewer characters
        { "po-II-1 能從日常經驗中提出問題;INc-II-5 月亮的形狀變化;自-E-A1", 44, 12, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formats.lineCount(QString::fromUtf8(c.text), c.width, c.size), c.lines);
    }
    EXPECT_EQ(CellFormats::parse("<not styles").defaultFontSize(), 11);
}

// As Excel does after an entry, a row whose height was never set by hand grows to show every line of its
// wrapping cells and goes back to the default height when one line does; a row set by hand, a cell that does
// not wrap and a merged cell change no height.
TEST_F(ExcelFixture, RowsGrowWithTheTextOfTheirWrappingCells)
{
    XlsxFixture f;
    f.sheets.push_back({ QStringLiteral("表"),
        QStringLiteral(
            "<sheetFormatPr defaultRowHeight=\"16.5\"/><cols><col min=\"1\" max=\"1\" width=\"10\" style=\"4\"/>"
            "<col min=\"2\" max=\"2\" width=\"10\"/></cols><sheetData><row r=\"3\" ht=\"30\" customHeight=\"1\"/>"
            "<row r=\"5\"><c r=\"A5\" s=\"4\"/><c r=\"B5\" s=\"4\"/></row></sheetData>"
            "<mergeCells count=\"1\"><mergeCell ref=\"A5:B5\"/></mergeCells>") });
    ExcelWorkbook& book = open(f);
    const QString tenCharacters = QStringLiteral("一二三四五六七八九十");
    app.Cells(1, 1).Value(QStringLiteral("短"));
    app.Cells(2, 1).Value(tenCharacters); // three lines
    app.Cells(2, 2).Value(tenCharacters + tenCharacters); // not wrapped: one line, however long
    app.Cells(3, 1).Value(tenCharacters);
    app.Cells(4, 1).Value(tenCharacters);
    app.Cells(4, 1).Value(QStringLiteral("短")); // back to one line
    app.Cells(5, 1).Value(tenCharacters);
    book.Save();
    EXPECT_EQ(rowHeights(savedPart(book.FullName(), QStringLiteral("xl/worksheets/sheet1.xml"))),
        (QStringList { "1::", "2:49.5:", "3:30:custom", "4::", "5::" }));
}
