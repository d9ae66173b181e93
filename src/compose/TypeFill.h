#pragma once

#include "common/RangeBlock.h"
#include "compose/DrawQueries.h"
#include "compose/RunningTotals.h"

#include <QList>
#include <QString>

/// One chapter of the range as the percentage dialog lists it.
struct ChapterAvailability
{
    QString label;
    QString available;
    QString code; ///< book code (characters 1, 2 and 4 of CLASS_TERM) followed by LESN_NUM
};

/// One type as the percentage dialog's type weighting lists it.
struct TypeAvailability
{
    QString description;
    int availableABC = 0; ///< questions of difficulties A, B and C
};

/// What the range offers, per question type, chapter and difficulty.
struct TypeFillResult
{
    TypeRows rows { QStringList() };      ///< row 0 stands for the header; one row of 33 cells per type
    QList<ChapterAvailability> chapters;
    QList<int> difficulties;              ///< available questions of A, B, C (and D for subject "MA")
    QList<TypeAvailability> types;
    int totalAvailable = 0;               ///< every question of every listed type
};

namespace TypeFill {
/// Counts what the range offers. A failed statement (reported by `run`) leaves its part empty.
/// `tasaSourceTicked` labels every chapter with its plain lesson name.
TypeFillResult fill(const RangeBlock& range, const StatementRunner& run, bool hasMainQuesType, bool tasaSourceTicked);

/// For resumed work: each line of a 99-book question outside the range's class terms takes the lesson of the
/// range that quesrange gives for it; a line whose question has no such row stays as it is.
QStringList rangeLessonOfQuestion(const QStringList& lines, const RangeBlock& range, const StatementRunner& run);
} // namespace TypeFill
