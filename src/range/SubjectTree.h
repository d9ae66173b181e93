#pragma once

#include <QString>

#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace db
{
class Connection;
}

/// Node helpers of the range trees: every node carries its code as text (Qt::UserRole).
namespace RangeTrees
{

QString nodeData(const QTreeWidgetItem* node);
QTreeWidgetItem* addNode(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& caption, const QString& data);
/// Every node of a tree in index order (parents before children, top to bottom).
std::vector<QTreeWidgetItem*> allNodes(QTreeWidget* tree);
/// Expands the node and its whole subtree.
void expandDeep(QTreeWidgetItem* node);

} // namespace RangeTrees

/// Fills `subjectTree` with the subjects of the bank's level that have questions and books, in the fixed
/// subject order, each with its books when `sourceTree` is given; the source tree then holds the one node
/// "題庫題目". `level` receives the bank's school level. The first subject is expanded one level.
/// Returns false (after the "資料處理失敗" box) when the level cannot be read; a failed subject or book
/// query is reported the same way and leaves those nodes out.
bool LoadSubjectTree(db::Connection& connection, QTreeWidget* subjectTree, QTreeWidget* sourceTree, QString& level);
