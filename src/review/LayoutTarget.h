#pragma once

#include "common/RangeBlock.h"

#include <QStringList>

class QWidget;

/// What the review page's Next and the type/score page's Next of manual composition need of the layout
/// page: its range members (each hand-over writes the ones it sets), its selection list, its reset of the
/// output options and its analysis grids, its first layout choice, and the page itself for the placement
/// and showing.
class LayoutTarget
{
public:
    virtual ~LayoutTarget() = default;

    virtual RangeBlock& range() = 0;
    /// The paper's selection list (the layout page's MemoQuestion).
    virtual void setSelection(const QStringList& lines) = 0;
    virtual void ResetOutputOptions() = 0;
    virtual void BuildAnalysisGrids() = 0;
    /// Selects the first layout (RB1).
    virtual void selectFirstLayout() = 0;
    virtual QWidget& page() = 0;
};
