/*
 * Builds and styles the browsers' check trees. makeItem turns a FolderListing node and its
 * children into tree items recursively, storing each node's data string under Qt::UserRole, where
 * nodeData reads it back. addNodes attaches a whole batch in one call. The expand and collapse
 * helpers walk an entire subtree. OverrideCursor pairs one application-wide cursor push with at
 * most one restore.
 */
#include "browsers/BrowserTrees.h"

#include "platform/ui/CheckTree.h"

#include <QApplication>

namespace BrowserTrees {
namespace {

QTreeWidgetItem* makeItem(const FolderListing::Node& node)
{
    auto* item = new QTreeWidgetItem(QStringList { node.text });
    item->setData(0, Qt::UserRole, node.data);
    for (const FolderListing::Node& child : node.children)
        item->addChild(makeItem(child));
    return item;
}

} // namespace

// A null node gives an empty string, the same as a node with no data stored, so callers only need
// to test for emptiness.
QString nodeData(const QTreeWidgetItem* node) { return node ? node->data(0, Qt::UserRole).toString() : QString(); }

void addNodes(CheckTree& tree, QTreeWidgetItem* parent, const std::vector<FolderListing::Node>& nodes)
{
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(nodes.size()));
    for (const FolderListing::Node& node : nodes)
        items << makeItem(node);
    // The tree gives every inserted node and its descendants an unticked box.
    if (parent)
        parent->addChildren(items);
    else
        tree.addTopLevelItems(items);
}

void setUpTree(CheckTree& tree)
{
    QFont font(QStringLiteral("新細明體"));
    font.setPixelSize(16);
    tree.setFont(font);
    tree.setIndentation(19);
    tree.setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree.setSelectionMode(QAbstractItemView::SingleSelection);
}

void expandDeep(QTreeWidgetItem* node)
{
    node->setExpanded(true);
    for (int i = 0; i < node->childCount(); ++i)
        expandDeep(node->child(i));
}

void collapseDeep(QTreeWidgetItem* node)
{
    // Children are collapsed before their parent, the reverse of expandDeep, so the whole subtree
    // ends collapsed.
    for (int i = 0; i < node->childCount(); ++i)
        collapseDeep(node->child(i));
    node->setExpanded(false);
}

OverrideCursor::OverrideCursor(Qt::CursorShape shape) { QApplication::setOverrideCursor(shape); }

OverrideCursor::~OverrideCursor() { restore(); }

void OverrideCursor::restore()
{
    // m_on makes restore idempotent: calling it early and then destroying the object pops the
    // override stack only once.
    if (m_on)
        QApplication::restoreOverrideCursor();
    m_on = false;
}

} // namespace BrowserTrees
