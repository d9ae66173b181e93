#pragma once

#include "common/RangeBlock.h"

#include <QString>

#include <vector>

class QWidget;

/// A node of the range page's lesson tree, in tree order, as the hand-pick page's range filter reads it.
struct LessonNode
{
    QString key; ///< CLASS_TERM + LESN_NUM of a lesson node
    QString caption;
    QString parentCaption; ///< empty for a node without parent
    bool ticked = false;
};

/// What the range page's Next needs of the hand-pick page in manual composition: take the range (with the
/// ticked sources' codes and captions, each followed by ",", and the lesson tree), prepare the page, read its
/// first question cell, and the page itself for the placement and showing.
class HandPickTarget
{
public:
    virtual ~HandPickTarget() = default;

    virtual void receiveRange(const RangeBlock& range, const QString& sourceCodes, const QString& sourceNames,
        const std::vector<LessonNode>& lessons, bool hasMainQuesType, bool tasaSourceTicked) = 0;
    virtual void PrepareSelection() = 0;
    /// The text of a cell of the question list.
    virtual QString questionGridCell(int col, int row) const = 0;
    virtual QWidget& page() = 0;
};
