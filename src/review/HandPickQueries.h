#pragma once

#include "common/RangeBlock.h"
#include "review/QuestionRecord.h"

#include <QList>
#include <QString>

#include <optional>

namespace db {
class Connection;
}

/// The statements of the hand-pick page, over the range's lessons (with their shared-test keys). Every value
/// is bound. A statement that fails has been reported ("資料處理失敗") when nothing is returned.
namespace HandPickQueries {

/// A question type of the range.
struct TypeRow
{
    QString type;
    QString typeDesc;
    QString mainType;
    QString mainTypeDesc;
};

/// The filters of the question list; an empty one does not filter.
struct Filters
{
    QString type;
    QString mainType;
    QString difficulty;
    QString source; ///< the source character of CLASS_TERM
    QString lessonKey; ///< one lesson (CLASS_TERM + LESN_NUM): its book and lesson whatever the source
};

/// The types of the range, by main type and sequence; with `mainType` only its types, by sequence.
std::optional<QList<TypeRow>> rangeTypes(db::Connection& connection, const RangeBlock& range,
    const std::optional<QString>& mainType = std::nullopt);

/// Whether the range holds a question of the lesson `lessonKey` (its book and lesson, any source), of the
/// source `source` when given.
std::optional<bool> lessonHasQuestions(
    db::Connection& connection, const RangeBlock& range, const QString& lessonKey, const QString& source);

/// The questions of the range under the filters, by type and number, with their first text part and type name.
std::optional<QList<QuestionRecord>> questionList(db::Connection& connection, const RangeBlock& range, const Filters& filters);

/// The question `quesNo` of the bank, if there is one.
std::optional<QuestionRecord> question(db::Connection& connection, const QString& quesNo);

/// The question of the range whose number is `number`, written whole or without its level and subject.
std::optional<std::optional<QuestionRecord>> questionByNumber(
    db::Connection& connection, const RangeBlock& range, const QString& number);

} // namespace HandPickQueries
