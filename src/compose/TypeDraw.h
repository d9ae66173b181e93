#pragma once

#include "common/RangeBlock.h"
#include "compose/DifficultySplit.h"
#include "compose/DrawQueries.h"

#include <QStringList>

#include <optional>

/// What one draw of a question type brings: the type's new selection lines and the figures of its grid row.
struct TypeDrawResult
{
    QStringList lines;           ///< the type's new lines, in drawing order
    DifficultyCounts questions;  ///< questions per difficulty (the counts asked for in a question-count draw)
    DifficultyCounts answers;    ///< answers per difficulty
    int questionCount = 0;       ///< for the chosen 題數 cell
    int answerCount = 0;         ///< for the chosen 答數 cell
    QStringList drawnLessonKeys; ///< lesson keys to count against their chapters (question-count draw only)
    bool answerTargetMissed = false; ///< the answer-count draw could not meet its target exactly
};

/// The random draw of one question type: collects the new lines and figures without touching the page, so
/// a failed statement leaves the selection and the grid as they were.
namespace TypeDraw {
/// Draws the counts per difficulty (or, without `explicitCounts`, n split over the difficulties offered).
/// Nothing when a statement failed.
std::optional<TypeDrawResult> byQuestionCount(const RangeBlock& range, const StatementRunner& run,
    const QString& type, int n, const DifficultyCounts& available, const std::optional<DifficultyCounts>& explicitCounts);
/// Draws questions until their answers make exactly the target per difficulty, else the whole target from
/// the type in up to 10 attempts. `available` holds the answers per difficulty. Nothing when a statement failed.
std::optional<TypeDrawResult> byAnswerCount(const RangeBlock& range, const StatementRunner& run, const QString& type,
    int n, const DifficultyCounts& available, const std::optional<DifficultyCounts>& explicitTargets);

/// The message shown when the answer-count draw misses its target.
QString answerTargetMessage();
} // namespace TypeDraw
