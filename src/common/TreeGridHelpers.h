#pragma once

#include "platform/ui/StringGridView.h"

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;
class StringGridModel;

// Tree, grid and edit helpers shared by every page. They keep no state of their own.

/// True unless the node shows an unticked box: a ticked box and a node with no box both count as ticked.
bool IsNodeChecked(const QTreeWidgetItem* node);
/// Ticks (state 2) or unticks (state 1) the node's box; fires no handler.
void SetNodeChecked(QTreeWidgetItem* node, bool checked);
/// SetNodeChecked on the node, then on its whole subtree, child by child in order.
void SetNodeCheckedDeep(QTreeWidgetItem* node, bool checked);
/// Walks every node in index order and makes each node with children agree with its children and
/// grandchildren (deeper levels are not looked at); each test sees the ticks as they are at that moment.
void SyncParentChecks(QTreeWidget* tree);

/// Empties rows 1 to RowCount - 1 and leaves RowCount 2; row 0 is untouched.
void ClearGrid(StringGridModel& grid);
/// Removes a data row by moving the texts below it up; on a grid of 2 rows it only empties row 1.
void DeleteGridRow(StringGridModel& grid, int row);
/// Exchanges the texts of two rows, column by column.
void SwapGridRows(StringGridModel& grid, int rowA, int rowB);
inline void ClearGrid(StringGridView& view) { ClearGrid(view.grid()); }
inline void DeleteGridRow(StringGridView& view, int row) { DeleteGridRow(view.grid(), row); }
inline void SwapGridRows(StringGridView& view, int rowA, int rowB) { SwapGridRows(view.grid(), rowA, rowB); }

/// Lets only digits into the edit, typed or pasted; text set by code is not checked.
void SetEditNumeric(QLineEdit* edit);
/// Centres the edit's text.
void SetEditCentered(QLineEdit* edit);
