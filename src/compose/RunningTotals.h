#pragma once

#include <QList>
#include <QString>
#include <QStringList>

/// The type grid as rows of 33 cell texts; row 0 is the header row, as in the grid itself.
using TypeRows = QList<QStringList>;

/// The three totals shown above the type grid.
struct RunningTotalTexts
{
    QString score = QStringLiteral("0");
    QString questions = QStringLiteral("0");
    QString answers = QStringLiteral("0");
};

/// Recomputes every derived figure of the type grid: tidies rows whose count is "0", writes each type's
/// subtotal, then shows in every row the subtotal of its whole main-type group ("####.#"), keeps the
/// committed score copies in step, and returns the totals (the score as the exact sum of the subtotals).
RunningTotalTexts RecalcTotals(TypeRows& rows);
