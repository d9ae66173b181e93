#pragma once

#include "common/BoundStatement.h"
#include "common/RangeBlock.h"

#include <QString>
#include <QStringList>

/// The weighting of the percentage dialog that a redraw follows.
enum class Weighting
{
    Chapter,
    Difficulty,
    Type,
};

/// The statements of the type/score page: the availability fill, the draws and the lesson look-ups.
/// Every value is bound; lists are bound as one list parameter each.
namespace DrawQueries {
/// Questions per chapter of the range, one row per book code and lesson whatever the source: f1 book code,
/// f2 lesson, f3 name, f4 description (of the lowest source), QCount.
BoundStatement chapterStatistics(const RangeBlock& range);
/// Per question type of the subject: QUES_TYPE, QUES_TYPE_SEQ, QUES_TYPE_DESC, A, B, C, AA, BA, CA, D, DA,
/// MAIN_QUES_TYPE, MAIN_QUES_TYPE_DESC; questions dated '9999' are not counted.
BoundStatement typeAvailability(const RangeBlock& range, bool hasMainQuesType);
/// k questions of type `type` and difficulty `difficulty` in random order: QUES_NO, ANS_NUM, CLASS_TERM_LESN_NUM.
BoundStatement questionCountDraw(const RangeBlock& range, const QString& type, const QString& difficulty, int k);
/// Every question of the type (of one difficulty, or of all with DIFC_CODE when `difficulty` is empty) in
/// random order: QUES_NO, ANS_NUM, CLASS_TERM_LESN_NUM[, DIFC_CODE].
BoundStatement answerCountDraw(const RangeBlock& range, const QString& type, const QString& difficulty);
/// `count` questions of one chapter, difficulty or type in random order:
/// QUES_NO, ANS_NUM, CLASS_TERM, CLASS_TERM_LESN_NUM, QUES_TYPE, DIFC_CODE.
BoundStatement weightedDraw(const RangeBlock& range, Weighting weighting, const QString& code, int count);
/// The lessons of a question in table quesrange, in stored order, limited to `lessonKeys` when not empty:
/// CLASS_TERM_LESN_NUM.
BoundStatement quesrangeLessons(const QString& quesNo, const QStringList& lessonKeys);
/// The question's own lesson key: CLASS_TERM_LESN_NUM.
BoundStatement ownLesson(const QString& quesNo);
} // namespace DrawQueries
