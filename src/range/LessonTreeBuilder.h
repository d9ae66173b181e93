#pragma once

#include <QString>

#include <vector>

/// One row of the flat lesson list: the lesson key and the lesson name.
struct LessonListRow
{
    QString rangeCode;
    QString lessonName;
};

/// One row of the chapter tree statement: a lesson with its chapter and lesson names, or an exam range
/// (its one name in both name columns).
struct ChapterRow
{
    QString classTerm;
    QString lessonNum;
    QString chapterName;
    QString lessonName;
};

/// A node of a loaded lesson tree, with its children.
struct LessonTreeNode
{
    QString caption;
    QString data;
    std::vector<LessonTreeNode> children;

    bool operator==(const LessonTreeNode&) const = default;
};
using LessonTree = std::vector<LessonTreeNode>;

/// Builds the lesson tree's nodes from the loaders' rows; no widgets, no SQL.
namespace LessonTreeBuilder
{

/// The flat list: one root node per lesson name, the first row of a name wins.
LessonTree buildLessonList(const std::vector<LessonListRow>& rows);

/// The two-level tree of chapters and lessons with numbered captions, plus the exam ranges as roots.
LessonTree buildChapterTree(const QString& subject, const std::vector<ChapterRow>& rows);

/// The chapter caption of a row (the chapter's data is chapterData()).
QString chapterCaption(const QString& subject, const QString& classTerm, const QString& lessonNum,
                       const QString& chapterName);
/// The chapter key: class term + lesson number without its last two characters when it is longer than two.
QString chapterData(const QString& classTerm, const QString& lessonNum);
/// The caption of a lesson node.
QString lessonCaption(const QString& subject, const QString& classTerm, const QString& lessonNum,
                      const QString& lessonName);

} // namespace LessonTreeBuilder
