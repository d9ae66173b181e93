#pragma once

#include <QList>
#include <QString>

#include <optional>

/// The percent and count cells of one row of a weight grid of the percentage dialog.
struct WeightCells
{
    QString percent;
    QString count;
};

/// The arithmetic of the percentage dialog: counts and percentages of a total, kept in step.
namespace PercentageWeights {
/// The value of the total text; 0 for an empty text or any text of value zero ("00").
int totalValue(const QString& total);
/// (count x 100 + total div 2) div total; total must be above 0.
int countToPercent(int count, int total);
/// (percent x total + 50) div 100.
int percentToCount(int percent, int total);
/// The sum of the non-empty count cells.
int countSum(const QList<WeightCells>& rows);
/// The sum of the non-empty percent cells.
int percentSum(const QList<WeightCells>& rows);
/// 100 minus the percentages of every row but `current`.
int remainingPercent(const QList<WeightCells>& rows, qsizetype current);

/// Converts the cell being left (a count or a percent of row `row`) into its partner cell.
void leaveCell(QList<WeightCells>& rows, qsizetype row, bool countCell, const QString& total);

/// Recomputes every percentage from its count, empties rows without a count, and evens the percentages out
/// to 100 when the counts make the total. Returns the sum to show, or nothing when no row takes questions.
std::optional<int> rebalance(QList<WeightCells>& rows, const QString& total);

/// The message that refuses OK, or the empty text when the weights make the total and 100 %.
QString okRefusal(const QList<WeightCells>& rows, const QString& total);
} // namespace PercentageWeights
