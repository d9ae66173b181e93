#pragma once

#include "common/RangeBlock.h"
#include "review/QuestionRecord.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <optional>

namespace db {
class Connection;
}

/// The statements of the review page and its keyword search. Every value is bound; lists are bound as one
/// list parameter each. A statement that fails has been reported ("資料處理失敗") when nothing is returned.
namespace ReviewQueries {

/// The questions of `numbers` that are in the bank (with their first text part), in no particular order.
std::optional<QList<QuestionRecord>> questions(db::Connection& connection, const QStringList& numbers);

/// The questions of type `type` in the range, except `excluded`, by difficulty and number; each question
/// once, with its first text part.
std::optional<QList<QuestionRecord>> candidates(
    db::Connection& connection, const RangeBlock& range, const QString& type, const QStringList& excluded);

/// ANS_NUM of each of `numbers` found in the bank.
QHash<QString, QString> answerCounts(db::Connection& connection, const QStringList& numbers);

/// The longest keyword searched for: a question's text is searched for a word or a phrase, and a longer pattern
/// would reach the database's limit of LIKE patterns.
inline constexpr int kMaxKeywordLength = 100;

/// The questions of the range and of `types` whose first text part holds `keyword` literally (no wildcard),
/// by type, difficulty and number, with their type names. The caller refuses a keyword longer than
/// kMaxKeywordLength.
std::optional<QList<QuestionRecord>> keywordSearch(
    db::Connection& connection, const RangeBlock& range, const QStringList& types, const QString& keyword);

/// The LIKE pattern that finds `text` anywhere, with "%", "_" and "\" escaped for ESCAPE '\'.
QString containsPattern(const QString& text);

} // namespace ReviewQueries
