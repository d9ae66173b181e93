/*
 * Checks how ExcelApplication moves rows and merges cells in the form workbook: inserting copied
 * or blank rows, deleting rows, merging ranges, and refusing to move rows under formulas. Each
 * test edits through the application's Range, Rows and Selection objects and reads the result from
 * the active sheet's SheetXml. Its mergedAreas() lists each area as first row, first column, last
 * row, last column. Every insert or delete shifts the form's total row, which starts at 15,
 * together with its A:B merge.
 */
#include "platform/excel/ExcelError.h"
#include "platform/excel/ExcelWorkbook.h"
#include "platform/excel/ExcelWorksheet.h"
#include "platform/excel/SheetXml.h"

#include "ExcelFixture.h"
#include "support/QtPrinters.h"

using RowsTest = ExcelFixture;

// The report's way of growing its table: copy row 11 and insert it, again and again.
TEST_F(RowsTest, InsertingCopiedRowsRepeatsTheRowAndMovesWhatLiesBelow)
{
    ExcelWorkbook& book = open(form());
    app.Cells(11, 1).Value(QStringLiteral("樣本"));
    // Each pass copies row 11 and inserts the copy at row 11, pushing the original down. Two
    // passes leave identical rows 11 to 13 and move the total row from 15 to 17.
    // CutCopyMode(false) ends each copy before the next pass.
    for (int i = 0; i < 2; ++i) {
        app.Rows(QStringLiteral("11:11")).Select();
        app.Selection().Copy();
        EXPECT_TRUE(app.CutCopyMode());
        app.Selection().Insert(xlShiftDown);
        app.CutCopyMode(false);
    }
    EXPECT_FALSE(app.CutCopyMode());
    SheetXml& sheet = app.ActiveSheet().xml();
    for (int row : { 11, 12, 13 }) {
        EXPECT_EQ(app.Cells(row, 1).Value(), QStringLiteral("樣本")) << row;
        EXPECT_EQ(sheet.styleIndex(row, 2), 2) << row;
    }
    EXPECT_EQ(app.Cells(17, 1).Value(), QStringLiteral("合計"));
    EXPECT_EQ(sheet.mergedAreas(), (QList<CellArea> { { 1, 1, 1, 4 }, { 17, 1, 17, 2 } }));
    book.Save();
    const QString xml = QString::fromUtf8(savedPart(book.FullName(), QStringLiteral("xl/worksheets/sheet1.xml")));
    // Copies keep the row's height; the selection of the saved view moved with its row.
    EXPECT_TRUE(xml.contains(QStringLiteral("<row r=\"12\" ht=\"18\" customHeight=\"1\">"))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("activeCell=\"A17\" sqref=\"A17\""))) << xml.toStdString();
    const QString names = QString::fromUtf8(savedPart(book.FullName(), QStringLiteral("xl/workbook.xml")));
    // The print area defined in workbook.xml grows with the rows, from $D$15 to $D$17.
    EXPECT_TRUE(names.contains(QStringLiteral("表!$A$1:$D$17"))) << names.toStdString();
}

TEST_F(RowsTest, DeletingRowsClosesUpAndShrinksMergedAreas)
{
    ExcelWorkbook& book = open(form());
    app.Cells(13, 2).Value(QStringLiteral("第三列"));
    // Traced: deleting rows 11 and 12 moves B13 up to B11 and the total row from 15 to 13. It
    // keeps rows 13 and 14 of the merge A12:A14, which become A11:A12.
    app.Range(QStringLiteral("A12:A14")).Merge();
    app.Rows(QStringLiteral("11:12")).Select();
    app.Selection().Delete(xlShiftUp);
    EXPECT_EQ(app.Cells(11, 2).Value(), QStringLiteral("第三列"));
    EXPECT_EQ(app.Cells(13, 1).Value(), QStringLiteral("合計"));
    EXPECT_EQ(app.ActiveSheet().xml().mergedAreas(),
        (QList<CellArea> { { 1, 1, 1, 4 }, { 13, 1, 13, 2 }, { 11, 1, 12, 1 } }));
    // Deleting the rest of a merge leaves a single cell, which is no merge.
    app.Rows(QStringLiteral("12")).Delete();
    EXPECT_EQ(app.ActiveSheet().xml().mergedAreas(), (QList<CellArea> { { 1, 1, 1, 4 }, { 12, 1, 12, 2 } }));
    book.Save();
    const QString names = QString::fromUtf8(savedPart(book.FullName(), QStringLiteral("xl/workbook.xml")));
    EXPECT_TRUE(names.contains(QStringLiteral("表!$A$1:$D$12"))) << names.toStdString();
}

TEST_F(RowsTest, InsertingWithoutACopyAddsRowsFormattedLikeTheOneAbove)
{
    // Rows 13 and 14 are inserted blank but take row 12's style 2 in each column checked, and the
    // total row moves from 15 to 17.
    open(form());
    app.Cells(12, 1).Value(QStringLiteral("上一列"));
    app.Rows(QStringLiteral("13:14")).Insert();
    SheetXml& sheet = app.ActiveSheet().xml();
    EXPECT_EQ(sheet.styleIndex(13, 1), 2);
    EXPECT_EQ(sheet.styleIndex(14, 2), 2);
    EXPECT_EQ(app.Cells(13, 1).Value(), QString());
    EXPECT_EQ(app.Cells(17, 1).Value(), QStringLiteral("合計"));
}

// A merged cell shows its top-left value only; merged areas inside the new one are absorbed.
TEST_F(RowsTest, MergeKeepsTheTopLeftValueAndRefusesPartialOverlaps)
{
    open(form());
    app.Cells(10, 1).Value(QStringLiteral("第一課"));
    app.Cells(11, 1).Value(QStringLiteral("gone"));
    // Merging A10:A11 clears A11. Merging A10:A12 afterwards replaces that area, so only A10:A12
    // is listed beside the form's two merges, while A11 keeps its style 2.
    app.Range(QStringLiteral("A10:A11")).Select();
    app.Selection().Merge();
    app.Range(QStringLiteral("A10:A12")).Merge();
    EXPECT_EQ(app.Cells(10, 1).Value(), QStringLiteral("第一課"));
    EXPECT_EQ(app.Cells(11, 1).Value(), QString());
    EXPECT_EQ(app.ActiveSheet().xml().styleIndex(11, 1), 2);
    EXPECT_EQ(app.ActiveSheet().xml().mergedAreas(),
        (QList<CellArea> { { 1, 1, 1, 4 }, { 15, 1, 15, 2 }, { 10, 1, 12, 1 } }));
    try {
        // B14:B16 cuts across the total row's merge A15:B15 without holding all of it, so Merge
        // throws with reason Unsupported.
        app.Range(QStringLiteral("B14:B16")).Merge();
        ADD_FAILURE() << "merged";
    } catch (const ExcelError& error) {
        EXPECT_EQ(error.reason(), ExcelError::Reason::Unsupported);
    }
}

// Rows do not move under formulas or in workbooks that calculate: references would be left behind.
TEST_F(RowsTest, RowsDoNotMoveUnderFormulas)
{
    XlsxFixture withFormula = form();
    // The second sheet gets a formula reading 表!C2, so deleting row 11 of the first sheet is
    // refused and the total row stays at 15.
    withFormula.sheets[1].body
        = QStringLiteral("<sheetData><row r=\"1\"><c r=\"A1\"><f>表!C2*2</f><v>24</v></c></row></sheetData>");
    open(withFormula, QStringLiteral("formula.xlsx"));
    EXPECT_THROW(app.Rows(QStringLiteral("11:11")).Delete(), ExcelError);
    EXPECT_EQ(app.Cells(15, 1).Value(), QStringLiteral("合計"));

    XlsxFixture calculating = form();
    // Setting only calcChain makes the workbook one that calculates, so even an insert of copied
    // rows throws.
    calculating.calcChain = true;
    open(calculating, QStringLiteral("calc.xlsx"));
    app.Rows(QStringLiteral("11:11")).Select();
    app.Selection().Copy();
    EXPECT_THROW(app.Selection().Insert(), ExcelError);
    EXPECT_THROW(app.Range(QStringLiteral("A11:B11")).Delete(), ExcelError); // not whole rows
}
