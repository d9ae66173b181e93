#pragma once

#include "common/RangeBlock.h"
#include "compose/DrawQueries.h"
#include "compose/RunningTotals.h"

#include <QList>
#include <QStringList>

/// One question drawn by a weighting, as its type row counts it.
struct WeightedPick
{
    QString type;
    QString difficulty;
    int answers = 0;
};

/// What a redraw along a weighting brings.
struct WeightedDrawResult
{
    QStringList lines;         ///< the new selection list
    QList<WeightedPick> picks; ///< one per line
    bool failed = false;       ///< a statement failed; the rows after it were not drawn
};

/// One row of a weight grid as the redraw reads it.
struct WeightRequest
{
    QString code;  ///< chapter code, difficulty letter or type code
    QString count; ///< questions wanted; empty or "0" takes none
};

/// The percentage dialog's side of the type/score page: counting the selection by chapter and redrawing
/// the whole selection along a weighting.
namespace PercentageDraw {
/// Counts each selection line against the chapter whose code matches its lesson key, looking the key up
/// through quesrange (or the question itself) when it matches none. Returns the count per chapter code
/// (in the order of `chapterCodes`) and sets *total to the lines counted.
QList<int> countChapters(const QStringList& lines, const QStringList& chapterCodes, const RangeBlock& range,
    const StatementRunner& run, int* total);
/// Draws, for each request in order, that many questions of its chapter, difficulty or type.
WeightedDrawResult draw(const RangeBlock& range, const StatementRunner& run, Weighting weighting,
    const QList<WeightRequest>& requests);
/// Rewrites the counts of the type rows from the picks: every row's counts, picks and difficulty cell are
/// emptied, each pick is counted into the row of its type, and the committed count copies follow.
void rewriteTypeCounts(TypeRows& rows, const QList<WeightedPick>& picks);
} // namespace PercentageDraw
