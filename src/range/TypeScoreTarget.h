#pragma once

#include "common/RangeBlock.h"

#include <QString>

class QWidget;

/// What the range page's Next needs of the type/score page: take the range block, fill the type grid,
/// read its first type cell, and the page itself for the placement and showing.
class TypeScoreTarget
{
public:
    virtual ~TypeScoreTarget() = default;

    /// The range block and whether the subject groups its question types under main types.
    virtual void receiveRange(const RangeBlock& range, bool hasMainQuesType) = 0;
    /// Fills the type grid for the range; `tasaSourceTicked` when the TASA source is ticked.
    virtual void FillTypeGrid(bool tasaSourceTicked) = 0;
    /// The text of a cell of the type grid.
    virtual QString typeGridCell(int col, int row) const = 0;
    virtual QWidget& page() = 0;
};
