#pragma once

#include <QString>

#include <optional>

namespace db {
class Connection;
}

/// The question-bank lookups of the question paper. Every value is bound.
namespace PaperQueries {

/// What the paper takes of a question type (CodeQuesType).
struct TypeAttributes
{
    double sectionSpace = 0; ///< the numbering's indent step, centimetres
    QString mainTypeDesc;
    QString webMark;
};

QString typeAttributesSql();
/// Opens the type lookup through OpenQuery: on a database error its box ("資料處理失敗") is shown and the
/// result is nullopt, as it is when the type has no row.
std::optional<TypeAttributes> typeAttributes(db::Connection& connection, const QString& schoGrd,
    const QString& subjCode, const QString& quesType);

/// One question's record: its QuesMaster row with its answer, its lesson's names and its book's name.
struct QuestionRecord
{
    QString quesNo;
    QString classTerm;
    QString lesnNum;
    QString clasGrd;
    QString quesType;
    QString quesAnsw;
    QString lesnName;
    QString lesnDesc;
    QString classTermDesc;
    QString remk;
    QString quesCate;
    QString difcCode;
    QString cdNum;
};

QString questionRecordSql();
/// The record of a question number; every field empty when the bank does not hold it. Throws db::DbError.
QuestionRecord questionRecord(db::Connection& connection, const QString& quesNo);

} // namespace PaperQueries
