/*
 * Tests pure helpers for spreadsheet cell references. CellAddress parses A1-style text into a
 * CellArea with ordered corners and writes it back. RowShift moves areas and single rows when rows
 * are inserted (positive count) or deleted (negative count) at a row. FormulaReferences applies
 * such a shift only to references to one named sheet in a formula. XlsxText escapes and unescapes
 * cell text for xlsx XML. The cases fix the limits at column 16384 and row 1048576.
 */
#include "platform/excel/CellAddress.h"
#include "platform/excel/FormulaReferences.h"
#include "platform/excel/XlsxText.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Arguments are first row, first column, last row, last column, in the order of CellArea's fields.
CellArea cells(int firstRow, int firstColumn, int lastRow, int lastColumn)
{
    return { firstRow, firstColumn, lastRow, lastColumn };
}

// A whole-row area spans column 1 through CellArea::kMaxColumn, which is what the parser produces
// for text such as 11:11.
CellArea rows(int first, int last) { return { first, 1, last, CellArea::kMaxColumn }; }

} // namespace

TEST(CellAddress, ParsesCellsAreasAndWholeRows)
{
    struct Case
    {
        const char* text;
        std::optional<CellArea> expected;
    };
    const Case cases[] = {
        { "A1", cells(1, 1, 1, 1) }, { "$B$7", cells(7, 2, 7, 2) }, { "a10:A12", cells(10, 1, 12, 1) },
        { "C5:A1", cells(1, 1, 5, 3) }, // corners in any order
        { "XFD1048576", cells(1048576, 16384, 1048576, 16384) }, { "11:11", rows(11, 11) }, { "$13:$11", rows(11, 13) },
        { "XFE1", std::nullopt }, // past the last column
        { "A1048577", std::nullopt }, // past the last row
        { "A0", std::nullopt }, { "11", std::nullopt }, // a bare number names nothing
        { "A", std::nullopt }, // whole columns are not used
        { "A1:B", std::nullopt }, { "A1:B2:C3", std::nullopt }, { "1A", std::nullopt }, { "", std::nullopt },
        { "Ａ1", std::nullopt }, // full-width letters are no column
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // parse returns nullopt for anything it rejects, so each rejected case compares equal to
        // an empty optional.
        EXPECT_EQ(CellAddress::parse(QString::fromUtf8(c.text)), c.expected);
    }
}

TEST(CellAddress, WritesColumnsAndAreas)
{
    // Column letters count in base 26 with no zero digit: 26 is Z, 27 is AA, 702 is ZZ and 703 is
    // AAA. 16384, XFD, is the last column.
    for (const auto& [column, letters] : { std::pair { 1, "A" }, { 26, "Z" }, { 27, "AA" }, { 52, "AZ" }, { 53, "BA" },
             { 702, "ZZ" }, { 703, "AAA" }, { 16384, "XFD" } }) {
        EXPECT_EQ(CellAddress::columnLetters(column), QString::fromLatin1(letters));
        EXPECT_EQ(CellAddress::columnNumber(QString::fromLatin1(letters)), column);
    }
    EXPECT_EQ(CellAddress::area(cells(10, 1, 12, 1)), QStringLiteral("A10:A12"));
    // A one-cell area is written as a single cell rather than I4:I4.
    EXPECT_EQ(CellAddress::area(cells(4, 9, 4, 9)), QStringLiteral("I4"));
    // A whole-row area is written with row numbers only.
    EXPECT_EQ(CellAddress::area(rows(11, 12)), QStringLiteral("11:12"));
}

// Areas follow inserted and deleted rows as Excel moves merged cells and print areas.
TEST(CellAddress, RowShiftMovesGrowsAndShrinksAreas)
{
    struct Case
    {
        RowShift edit;
        CellArea before;
        std::optional<CellArea> after;
    };
    // A positive count inserts rows before row at; a negative count deletes the rows from at to at
    // plus the count's size minus 1. Traced for 11:13 with a deletion of two rows at 11: rows 11
    // and 12 go, and only the old row 13 is left, moved up to 11.
    const Case cases[] = {
        { { 11, 2 }, cells(15, 1, 15, 2), cells(17, 1, 17, 2) }, // below: moved
        { { 11, 2 }, cells(10, 1, 12, 1), cells(10, 1, 14, 1) }, // inside: grown
        { { 11, 2 }, cells(11, 1, 12, 1), cells(13, 1, 14, 1) }, // at its first row: moved
        { { 11, 2 }, cells(1, 1, 10, 16), cells(1, 1, 10, 16) }, // above: kept
        { { 11, -2 }, cells(15, 1, 15, 2), cells(13, 1, 13, 2) }, // below a deletion: moved up
        { { 11, -2 }, cells(10, 1, 14, 1), cells(10, 1, 12, 1) }, // across it: shrunk
        { { 11, -2 }, cells(11, 1, 13, 1), cells(11, 1, 11, 1) }, // starting in it: shrunk from the top
        { { 11, -2 }, cells(11, 1, 12, 3), std::nullopt }, // wholly deleted
        { { 11, -2 }, cells(9, 1, 11, 1), cells(9, 1, 10, 1) }, // ending in it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CellAddress::area(c.before).toStdString() + " " + std::to_string(c.edit.at) + " "
            + std::to_string(c.edit.count));
        EXPECT_EQ(c.edit.area(c.before), c.after);
    }
    // Row 12 lies in the deleted rows 11 and 12, so it has no new place, and row 13 moves up two
    // to 11. With three rows inserted at 11, row 10 stays where it is and row 11 moves to 14.
    EXPECT_EQ(RowShift({ 11, -2 }).row(12), std::nullopt);
    EXPECT_EQ(RowShift({ 11, -2 }).row(13), 11);
    EXPECT_EQ(RowShift({ 11, 3 }).row(10), 10);
    EXPECT_EQ(RowShift({ 11, 3 }).row(11), 14);
}

TEST(FormulaReferences, MovesReferencesOfTheSheetOnly)
{
    struct Case
    {
        const char* formula;
        RowShift edit;
        const char* expected;
    };
    const Case cases[] = {
        { "雙向細目表!$A$1:$P$15", { 11, 2 }, "雙向細目表!$A$1:$P$17" },
        { "'雙向細目表'!$7:$9", { 11, 2 }, "'雙向細目表'!$7:$9" },
        { "'雙向細目表'!$12:$13", { 11, -2 }, "'雙向細目表'!$11:$11" },
        { "雙向細目表!$A$11:$P$12", { 11, -2 }, "雙向細目表!#REF!" },
        { "Other!$A$1:$P$15", { 11, 2 }, "Other!$A$1:$P$15" },
        { "'It''s'!A20,雙向細目表!B20", { 11, 1 }, "'It''s'!A20,雙向細目表!B21" },
        { "SUM(雙向細目表!C10:C14)", { 11, 1 }, "SUM(雙向細目表!C10:C15)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        // Only references to the given sheet, quoted or not, are shifted, and '$' markers are
        // kept. A wholly deleted area becomes #REF!, and references to other sheets, including a
        // quoted name with a doubled quote, stay as written.
        EXPECT_EQ(
            FormulaReferences::shiftSheetReferences(QString::fromUtf8(c.formula), QStringLiteral("雙向細目表"), c.edit),
            QString::fromUtf8(c.expected));
    }
}

TEST(XlsxText, EscapesWhatXmlCannotCarry)
{
    struct Case
    {
        QString text;
        QString stored;
    };
    const Case cases[] = {
        { QStringLiteral("甲乙"), QStringLiteral("甲乙") },
        { QStringLiteral("a\rb"), QStringLiteral("a_x000D_b") },
        { QStringLiteral("a\nb\tc"), QStringLiteral("a\nb\tc") },
        { QString(QChar(0x13)) + QStringLiteral("x"), QStringLiteral("_x0013_x") },
        { QStringLiteral("_x0041_"), QStringLiteral("_x005F_x0041_") }, // a literal escape stays literal
        { QStringLiteral("_x41_"), QStringLiteral("_x41_") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        // escape and unescape must be exact inverses. CR and control characters become _xHHHH_,
        // while newline and tab pass through. A literal _xHHHH_ has its underscore escaped as
        // _x005F_ so it is not read back as an escape, and _x41_ has too few digits to count as
        // one.
        EXPECT_EQ(XlsxText::escape(c.text), c.stored);
        EXPECT_EQ(XlsxText::unescape(c.stored), c.text);
    }
    // needsPreserve flags text with a leading space or a newline, but not text whose only
    // whitespace is a single inner space.
    EXPECT_TRUE(XlsxText::needsPreserve(QStringLiteral(" a")));
    EXPECT_TRUE(XlsxText::needsPreserve(QStringLiteral("a\nb")));
    EXPECT_FALSE(XlsxText::needsPreserve(QStringLiteral("a b")));
}
