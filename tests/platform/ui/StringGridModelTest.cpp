/*
 * Tests StringGridModel, a grid of strings addressed as cell(col, row) whose row 0 is a fixed
 * header row of ordinary text that also supplies the horizontal header. The tests cover the
 * default shape, how changing the row and column counts keeps or drops texts, how the fixed row
 * count drops when rows run out, and column widths, hidden columns and row heights. They also
 * check that an UpdateBatch folds many writes into one dataChanged.
 */
#include "platform/ui/StringGridModel.h"
#include "support/QtPrinters.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(StringGridModel, StartsWithHeaderAndOneEmptyRow)
{
    StringGridModel grid;
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.columnCount(), 5);
    EXPECT_EQ(grid.fixedRows(), 1);
    EXPECT_EQ(grid.cell(0, 1), QString());
}

TEST(StringGridModel, HeaderRowIsDataAndFeedsTheHeader)
{
    StringGridModel grid;
    QSignalSpy header(&grid, &QAbstractItemModel::headerDataChanged);
    grid.setCell(1, 0, QStringLiteral("題型"));
    EXPECT_EQ(grid.cell(1, 0), QStringLiteral("題型"));
    EXPECT_EQ(grid.headerData(1, Qt::Horizontal).toString(), QStringLiteral("題型"));
    EXPECT_EQ(header.count(), 1);
    // cell and setCell take (col, row), but Qt's index takes (row, col), so index(0, 1) is column
    // 1 of the header row, which must not be editable.
    EXPECT_FALSE(grid.flags(grid.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_TRUE(grid.flags(grid.index(1, 1)) & Qt::ItemIsEditable);
}

TEST(StringGridModel, RowAndColumnCountsKeepAndDropTexts)
{
    StringGridModel grid;
    // The tester checks every insert and removal the count changes cause against Qt's model rules
    // and aborts on the first violation.
    QAbstractItemModelTester tester(&grid, QAbstractItemModelTester::FailureReportingMode::Fatal);
    grid.setColCount(3);
    grid.setRowCount(4);
    grid.setCell(2, 3, QStringLiteral("c"));
    grid.setCell(0, 1, QStringLiteral("a"));
    grid.setRowCount(3);   // drops row 3
    grid.setRowCount(5);   // rows 3 and 4 come back empty
    EXPECT_EQ(grid.cell(2, 3), QString());
    EXPECT_EQ(grid.cell(0, 1), QStringLiteral("a"));
    grid.setColCount(1);
    grid.setColCount(3);
    EXPECT_EQ(grid.rowTexts(1), QStringList({ QStringLiteral("a"), QString(), QString() }));
    EXPECT_EQ(grid.cell(7, 1), QString());   // outside the grid reads empty
}

TEST(StringGridModel, TooFewRowsLowerTheFixedRows)
{
    StringGridModel grid;
    // The model keeps at least one row, and with only that row it has no fixed row, so row 0
    // becomes editable data.
    grid.setRowCount(0);
    EXPECT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(grid.fixedRows(), 0);
    EXPECT_TRUE(grid.flags(grid.index(0, 0)) & Qt::ItemIsEditable);
}

TEST(StringGridModel, WidthMinusOneHidesAColumn)
{
    StringGridModel grid;
    QSignalSpy widths(&grid, &StringGridModel::colWidthChanged);
    // -1 hides the column instead of storing a width, and each call emits colWidthChanged once,
    // hence the count of 2.
    grid.setColWidth(2, -1);
    grid.setColWidth(3, 40);
    EXPECT_TRUE(grid.isColHidden(2));
    EXPECT_FALSE(grid.isColHidden(3));
    EXPECT_EQ(grid.colWidth(3), 40);
    EXPECT_EQ(grid.colWidth(0), StringGridModel::kDefaultColWidth);
    EXPECT_EQ(widths.count(), 2);
}

TEST(StringGridModel, RowHeightsFollowTheDefault)
{
    StringGridModel grid;
    grid.setDefaultRowHeight(40);
    grid.setRowCount(4);
    grid.setRowHeight(2, 30);
    EXPECT_EQ(grid.rowHeight(1), 40);
    EXPECT_EQ(grid.rowHeight(2), 30);
    EXPECT_EQ(grid.rowHeight(3), 40);
}

TEST(StringGridModel, BatchSendsOneChange)
{
    StringGridModel grid;
    grid.setRowCount(10);
    QSignalSpy changes(&grid, &QAbstractItemModel::dataChanged);
    {
        StringGridModel::UpdateBatch batch(grid);
        // setRowTexts fills from column 0, so row r gets its number in column 0; the nine writes
        // reach listeners as one dataChanged when the batch is destroyed.
        for (int r = 1; r < 10; ++r)
            grid.setRowTexts(r, { QString::number(r) });
    }
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(grid.cell(0, 9), QStringLiteral("9"));
    {
        StringGridModel::UpdateBatch unchanged(grid);
        // Writing the text a cell already holds is no change, so this batch emits nothing and the
        // count stays at 1.
        grid.setCell(0, 9, QStringLiteral("9"));
    }
    EXPECT_EQ(changes.count(), 1);
}
