#pragma once

#include "common/HandPickRange.h"
#include "common/RangeBlock.h"

#include <QString>

class QWidget;

/// What the range page's Next needs of the hand-pick page in manual composition: take the range with what its
/// filters read of the range page, prepare the page, read its first question cell, and the page itself for the
/// placement and showing.
class HandPickTarget
{
public:
    virtual ~HandPickTarget() = default;

    virtual void receiveRange(const RangeBlock& range, const HandPickRange& filters) = 0;
    virtual void PrepareSelection() = 0;
    /// The text of a cell of the question list.
    virtual QString questionGridCell(int col, int row) const = 0;
    virtual QWidget& page() = 0;
};
