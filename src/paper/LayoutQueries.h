#pragma once

#include "common/BoundStatement.h"
#include "common/RangeBlock.h"

#include <QStringList>

/// The statements of the layout page: the subject's row, the three analyses of the selection and the
/// candidates of a partial-replacement variant. Every value is bound; lists are one list parameter each.
namespace LayoutQueries {

/// The subject's CodeSubject row: SUBJ_DESC, BOOK_NUM.
BoundStatement subjectRow(const RangeBlock& range);

/// The chosen questions per lesson: f1 book code (class-term characters 1, 2 and 4), f2 lesson number,
/// f3 lesson name, f4 lesson description, QCount; in book and lesson order.
BoundStatement lessonAnalysis(const QStringList& quesNumbers);
/// The chosen questions per difficulty: DIFC_CODE, QCount.
BoundStatement difficultyAnalysis(const QStringList& quesNumbers);
/// The chosen questions per question type: QUES_TYPE, QUES_TYPE_DESC, QCount.
BoundStatement typeAnalysis(const QStringList& quesNumbers);

/// One question of the range drawn at random, of type `type`, other than `quesNo` and the `taken` numbers:
/// QUES_TYPE, QUES_NO, LESSON_KEY, DIFC_CODE, ANS_NUM. Topic composition reads the range's topics within
/// its class terms.
BoundStatement replacementQuestion(
    const RangeBlock& range, const QString& type, const QString& quesNo, const QStringList& taken);

} // namespace LayoutQueries
