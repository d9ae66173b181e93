#pragma once

#include "common/RangeBlock.h"

#include <QStringList>

class QWidget;

/// What the review page's Next and the type/score page's Next of manual composition need of the layout
/// page: its range members (each hand-over writes the ones it sets), its selection list, its reset of the
/// output options and its analysis grids, its first layout choice, and the page itself for the placement
/// and showing; and what the review page's previews need: the paper layout chosen there, or the one it
/// chooses first for a range.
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
    /// The code of the paper layout chosen on the page ("1" 橫書單欄, "2" 橫書雙欄, "4" 直書單欄, "5" 直書雙欄).
    virtual QString chosenLayout() = 0;
    /// The layout the page chooses first for a paper of `range`, as its reset of the output options does.
    virtual QString defaultLayout(const RangeBlock& range) = 0;
    virtual QWidget& page() = 0;
};
