#pragma once

#include "common/RangeBlock.h"

#include <QStringList>

class QWidget;
class StringGridView;
namespace db {
class Connection;
}

/// What the review page and the hand-pick page need of the type/score page before them: the review page
/// queries through its connection, reads its type grid and range, and goes back to it; the hand-pick page's
/// Next hands it the range and the picks of manual composition, fills and counts its type grid and moves to
/// the first answer count. The type/score page implements it; the program joins the pages at start-up.
class TypeScoreLink
{
public:
    virtual ~TypeScoreLink() = default;

    virtual QWidget& page() = 0;
    virtual db::Connection& connection() = 0;
    virtual RangeBlock& range() = 0;
    virtual void setHasMainQuesType(bool on) = 0;
    virtual void FillTypeGrid(bool tasaSourceTicked) = 0;
    virtual void setSelectionLines(const QStringList& lines) = 0;
    virtual StringGridView* typeGrid() const = 0;
    /// Commits the current cell and moves to (col, row); false when the move is refused.
    virtual bool StringGrid1SelectCell(int col, int row) = 0;
};
