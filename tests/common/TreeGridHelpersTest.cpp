/*
 * Tests the tree-checkbox and string-grid helpers against CheckTree items and StringGridModel
 * grids, plus the line-edit setup helpers. In these tests, state image 1 means unticked and 2
 * means ticked, and an item with no state image reads as ticked. fill gives every grid a header
 * row "head"/"h2" and data rows rN/xN, and firstColumn reads column 0 below the header, so
 * expected lists exclude the header.
 */
#include "common/TreeGridHelpers.h"
#include "platform/ui/CheckTree.h"
#include "platform/ui/StringGridModel.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {
QTreeWidgetItem* node(QTreeWidgetItem* parent, const char* name, int state)
{
    auto* item = new QTreeWidgetItem(parent, { QString::fromUtf8(name) });
    // The given state decides what IsNodeChecked later reports for this node: 1 reads as unticked
    // and 2 as ticked.
    CheckTree::setStateImage(item, state);
    return item;
}

/// Rows 1.. of column 0, the header row left out.
QStringList firstColumn(const StringGridModel& grid)
{
    QStringList texts;
    for (int r = 1; r < grid.rowCount(); ++r)
        texts << grid.cell(0, r);
    return texts;
}

void fill(StringGridModel& grid, int rows)
{
    grid.setColCount(2);
    grid.setRowCount(rows);
    grid.setRowTexts(0, { QStringLiteral("head"), QStringLiteral("h2") });
    for (int r = 1; r < rows; ++r)
        grid.setRowTexts(r, { QStringLiteral("r%1").arg(r), QStringLiteral("x%1").arg(r) });
}
} // namespace

TEST(TreeGridHelpers, NodeWithoutABoxCountsAsTicked)
{
    QTreeWidgetItem item;
    EXPECT_TRUE(IsNodeChecked(&item));
    SetNodeChecked(&item, false);
    EXPECT_FALSE(IsNodeChecked(&item));
    // Unticking an item that had no box stores state 1, and ticking it stores 2.
    EXPECT_EQ(CheckTree::stateImage(&item), 1);
    SetNodeChecked(&item, true);
    EXPECT_EQ(CheckTree::stateImage(&item), 2);
}

TEST(TreeGridHelpers, SetNodeCheckedDeepTicksTheSubtreeOnly)
{
    QTreeWidgetItem root;
    QTreeWidgetItem* a = node(&root, "a", 1);
    QTreeWidgetItem* a1 = node(a, "a1", 1);
    QTreeWidgetItem* a11 = node(a1, "a11", 1);
    QTreeWidgetItem* b = node(&root, "b", 1);
    SetNodeCheckedDeep(a, true);
    EXPECT_TRUE(IsNodeChecked(a) && IsNodeChecked(a1) && IsNodeChecked(a11));
    EXPECT_FALSE(IsNodeChecked(b));
    SetNodeCheckedDeep(a11, false);   // a leaf: only itself
    EXPECT_FALSE(IsNodeChecked(a11));
    // Unticking a leaf leaves its parent as it was.
    EXPECT_TRUE(IsNodeChecked(a1));
}

TEST(TreeGridHelpers, SyncParentChecksLooksTwoLevelsDownInIndexOrder)
{
    CheckTree tree;
    // p: its only ticked descendant is a great-grandchild, so it is unticked.
    QTreeWidgetItem* p = node(tree.invisibleRootItem(), "p", 2);
    QTreeWidgetItem* p1 = node(p, "p1", 1);
    QTreeWidgetItem* p11 = node(p1, "p11", 1);
    node(p11, "p111", 2);
    // q is found ticked through its ticked child m; m (children unticked) is unticked afterwards, q stays.
    QTreeWidgetItem* q = node(tree.invisibleRootItem(), "q", 2);
    QTreeWidgetItem* m = node(q, "m", 2);
    node(m, "m1", 1);
    // r is unticked with a ticked grandchild: it is ticked.
    QTreeWidgetItem* r = node(tree.invisibleRootItem(), "r", 1);
    QTreeWidgetItem* r1 = node(r, "r1", 1);
    node(r1, "r11", 2);
    QTreeWidgetItem* leaf = node(tree.invisibleRootItem(), "leaf", 2);

    // Top-level nodes are visited in index order, and each is judged by its children and
    // grandchildren as they stand at that moment. A later change lower down is not carried back
    // up, which is why p ends unticked while p1 below it ends ticked.
    SyncParentChecks(&tree);
    EXPECT_FALSE(IsNodeChecked(p));    // visited before p1 was ticked below it
    EXPECT_TRUE(IsNodeChecked(p1));    // through its grandchild
    EXPECT_TRUE(IsNodeChecked(p11));
    EXPECT_TRUE(IsNodeChecked(q));
    EXPECT_FALSE(IsNodeChecked(m));
    EXPECT_TRUE(IsNodeChecked(r));
    EXPECT_TRUE(IsNodeChecked(r1));
    // A node with no children keeps its tick.
    EXPECT_TRUE(IsNodeChecked(leaf));
}

TEST(TreeGridHelpers, ClearGridLeavesTheHeaderAndOneEmptyRow)
{
    StringGridModel grid;
    fill(grid, 10);
    ClearGrid(grid);
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.rowTexts(0), QStringList({ "head", "h2" }));
    EXPECT_EQ(grid.rowTexts(1), QStringList({ "", "" }));
    grid.setRowCount(4);
    // Rows removed by the clear come back empty when the grid grows again.
    EXPECT_EQ(grid.cell(0, 3), QString());   // nothing comes back
}

TEST(TreeGridHelpers, DeleteGridRowMovesTheRowsBelowUp)
{
    struct Case { int rows; int deleted; QStringList left; };
    const Case cases[] = {
        { 5, 3, { "r1", "r2", "r4" } },
        { 5, 4, { "r1", "r2", "r3" } },
        { 5, 1, { "r2", "r3", "r4" } },
        { 2, 1, { "" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deleted);
        StringGridModel grid;
        fill(grid, c.rows);
        DeleteGridRow(grid, c.deleted);
        EXPECT_EQ(firstColumn(grid), c.left);
        EXPECT_EQ(grid.cell(0, 0), QStringLiteral("head"));
    }
    StringGridModel two;
    fill(two, 2);
    DeleteGridRow(two, 0);   // a grid of 2 rows only empties row 1, whatever row was asked
    EXPECT_EQ(two.rowTexts(0), QStringList({ "head", "h2" }));
    EXPECT_EQ(two.rowTexts(1), QStringList({ "", "" }));
}

TEST(TreeGridHelpers, SwapGridRowsExchangesEveryColumn)
{
    StringGridModel grid;
    fill(grid, 4);
    SwapGridRows(grid, 1, 3);
    EXPECT_EQ(grid.rowTexts(1), QStringList({ "r3", "x3" }));
    EXPECT_EQ(grid.rowTexts(3), QStringList({ "r1", "x1" }));
    // Swapping a row with itself leaves it unchanged.
    SwapGridRows(grid, 2, 2);
    EXPECT_EQ(grid.rowTexts(2), QStringList({ "r2", "x2" }));
}

TEST(TreeGridHelpers, NumericEditRefusesLettersTypedOrPasted)
{
    QLineEdit edit;
    SetEditNumeric(&edit);
    SetEditCentered(&edit);
    // Letters and the minus sign are rejected as they are typed, so only 1 and 2 are kept.
    QTest::keyClicks(&edit, "1a2-");
    EXPECT_EQ(edit.text(), QStringLiteral("12"));
    QApplication::clipboard()->setText(QStringLiteral("3x"));
    edit.paste();
    // A paste holding any non-digit is refused as a whole, not filtered down to its digits.
    EXPECT_EQ(edit.text(), QStringLiteral("12"));
    QApplication::clipboard()->setText(QStringLiteral("34"));
    edit.paste();
    EXPECT_EQ(edit.text(), QStringLiteral("1234"));
    // Only the horizontal part of the alignment is compared, so the vertical alignment may be
    // anything.
    EXPECT_EQ(edit.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}
