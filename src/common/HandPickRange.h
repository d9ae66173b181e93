#pragma once

#include <QString>

#include <vector>

/// A node of the range page's lesson tree, in tree order, as the hand-pick page's range filter reads it.
struct LessonNode
{
    QString key; ///< CLASS_TERM + LESN_NUM of a lesson node
    QString caption;
    QString parentCaption; ///< empty for a node without parent
    bool ticked = false;
};

/// What the hand-pick page's filters read of the range page: the ticked sources' codes and captions, each
/// followed by ",", the lesson tree as it stands, and two flags of the range. Next hands it on, and so does
/// resuming a saved manual composition.
struct HandPickRange
{
    QString sourceCodes;
    QString sourceNames;
    std::vector<LessonNode> lessons;
    bool hasMainQuesType = false;
    bool tasaSourceTicked = false;
};
