#pragma once

#include "browsers/FolderListing.h"

#include <QString>

#include <vector>

class CheckTree;
class QTreeWidgetItem;

/// Tree helpers of the browsers: every node carries a path (or nothing) as its data.
namespace BrowserTrees {

QString nodeData(const QTreeWidgetItem* node);
/// Adds `nodes` with everything below them under `parent` (at the top of `tree` when null), each with an
/// unticked box.
void addNodes(CheckTree& tree, QTreeWidgetItem* parent, const std::vector<FolderListing::Node>& nodes);
/// The browsers' trees: read-only, the selection kept visible, the font "新細明體" at 16 pixels.
void setUpTree(CheckTree& tree);
void expandDeep(QTreeWidgetItem* node);
void collapseDeep(QTreeWidgetItem* node);

/// A cursor shown over the whole application until this object ends or restore() is called.
class OverrideCursor
{
public:
    explicit OverrideCursor(Qt::CursorShape shape);
    ~OverrideCursor();
    OverrideCursor(const OverrideCursor&) = delete;
    OverrideCursor& operator=(const OverrideCursor&) = delete;
    void restore();

private:
    bool m_on = true;
};

} // namespace BrowserTrees
