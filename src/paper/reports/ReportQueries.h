#pragma once

#include "common/BoundStatement.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

/// The statements of the quiz export and the two Excel reports. Every value is bound; the question numbers
/// and class terms are one list parameter each.
namespace ReportQueries {

/// A question of the quiz export: CLASS_TERM, LESN_NUM, QUES_TYPE and the plain text of its first part.
BoundStatement quizQuestion(const QString& quesNo);
/// The selection per lesson key, cognitive level and question type: SUBJ_CODE, Class (book code and lesson),
/// QUES_CATE, QUES_TYPE, qcount, anscount, questypedesc; by lesson key and type.
BoundStatement twoWayRecords(const QStringList& quesNumbers);
/// The highest grade among the range's books: CLAS_GRD.
BoundStatement highestBook(const QStringList& classTerms, const QString& subjCode);
/// A question of the item analysis with its answer: LESN_NUM, QUES_TYPE, DIFC_CODE, REMK, QUES_CATE,
/// QUES_ANSW (empty when the question has no answer row), SCHO_GRD, CLAS_GRD; no row for a question the bank
/// does not hold.
BoundStatement itemAnalysisQuestion(const QString& quesNo);

/// Runs a statement as the reports open their queries directly: a failure throws db::DbError, which ends
/// the report. The rows hold the statement's fields in order.
QList<QStringList> rows(db::Connection& connection, const BoundStatement& statement);

} // namespace ReportQueries
