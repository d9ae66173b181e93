/*
 * Thin helpers over CheckTree state images and StringGridModel rows. Tick reads and writes go
 * through the state image (1 unticked, 2 ticked), and SyncParentChecks builds on those to bring
 * parents in line with the ticks below them. The grid helpers leave row 0 out of clearing and keep
 * at least two rows, wrapping multi-row rewrites in an UpdateBatch.
 */
#include "common/TreeGridHelpers.h"

#include "platform/ui/CheckTree.h"
#include "platform/ui/StringGridModel.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTreeWidgetItemIterator>

bool IsNodeChecked(const QTreeWidgetItem* node)
{
    // Any image other than 1 counts, so a node with no box set reads as ticked in
    // SyncParentChecks' tests too.
    return CheckTree::stateImage(node) != 1;
}

void SetNodeChecked(QTreeWidgetItem* node, bool checked)
{
    CheckTree::setStateImage(node, checked ? 2 : 1);
}

void SetNodeCheckedDeep(QTreeWidgetItem* node, bool checked)
{
    SetNodeChecked(node, checked);
    for (int i = 0; i < node->childCount(); ++i)
        SetNodeCheckedDeep(node->child(i), checked);
}

namespace {
// Looks two levels down only, so a tick on a great-grandchild is not seen; it returns at the first
// ticked node.
bool hasTickedChildOrGrandchild(const QTreeWidgetItem* node)
{
    for (int i = 0; i < node->childCount(); ++i) {
        const QTreeWidgetItem* child = node->child(i);
        if (IsNodeChecked(child))
            return true;
        for (int j = 0; j < child->childCount(); ++j) {
            if (IsNodeChecked(child->child(j)))
                return true;
        }
    }
    return false;
}
} // namespace

void SyncParentChecks(QTreeWidget* tree)
{
    // The iterator reaches a parent before its children, so a child ticked later in the same pass
    // does not revisit its parent. Example: ticked parent, unticked child, ticked grandchild: the
    // parent stays ticked, then the child is ticked.
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        QTreeWidgetItem* node = *it;
        if (node->childCount() == 0)
            continue;
        const bool found = hasTickedChildOrGrandchild(node);
        if (IsNodeChecked(node) && !found)
            SetNodeChecked(node, false);
        else if (!IsNodeChecked(node) && found)
            SetNodeChecked(node, true);
    }
}

void ClearGrid(StringGridModel& grid)
{
    // One batch spans both the emptying and the shrink to two rows.
    StringGridModel::UpdateBatch batch(grid);
    for (int row = 1; row < grid.rowCount(); ++row)
        grid.setRowTexts(row, {});
    grid.setRowCount(2);
}

void DeleteGridRow(StringGridModel& grid, int row)
{
    Q_ASSERT(row >= 0 && row < grid.rowCount());
    // Keeps the grid at two rows, the same shape ClearGrid leaves.
    if (grid.rowCount() == 2) {
        grid.setRowTexts(1, {});
        return;
    }
    {
        StringGridModel::UpdateBatch batch(grid);
        // Each row from `row` on takes the texts of the row below, which leaves the last row
        // duplicated until the shrink drops it. Example: 5 rows, delete 2: rows 2 and 3 take 3 and
        // 4, and the count becomes 4.
        for (int r = row; r < grid.rowCount() - 1; ++r)
            grid.setRowTexts(r, grid.rowTexts(r + 1));
    }
    grid.setRowCount(grid.rowCount() - 1);
}

void SwapGridRows(StringGridModel& grid, int rowA, int rowB)
{
    Q_ASSERT(rowA >= 0 && rowA < grid.rowCount() && rowB >= 0 && rowB < grid.rowCount());
    // Row A's texts are saved first because setting row A overwrites them before row B needs them.
    const QStringList a = grid.rowTexts(rowA);
    StringGridModel::UpdateBatch batch(grid);
    grid.setRowTexts(rowA, grid.rowTexts(rowB));
    grid.setRowTexts(rowB, a);
}

void SetEditNumeric(QLineEdit* edit)
{
    // A validator also refuses a paste that holds anything but digits.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
}

void SetEditCentered(QLineEdit* edit)
{
    edit->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
}
