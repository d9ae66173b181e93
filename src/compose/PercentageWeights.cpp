/*
 * Keeps the count and percent cells of a weight grid in step with a total question count.
 * leaveCell turns the one cell the user leaves into its partner. rebalance recomputes every
 * percentage from the counts and pushes the shown sum to exactly 100 only when the counts make the
 * total. okRefusal gates OK on the total, then the percentage sum, then the count sum. All cells
 * are texts: an empty or non-numeric cell reads as 0 through toInt.
 */
#include "compose/PercentageWeights.h"

namespace PercentageWeights {

int totalValue(const QString& total)
{
    bool ok = false;
    const int value = total.toInt(&ok);
    // A negative or unparsable total also reads as 0, which every caller here treats as having no
    // total yet.
    return ok && value > 0 ? value : 0;
}

int countToPercent(int count, int total)
{
    Q_ASSERT(total > 0);
    // Rounds half up: 1 of 3 gives (100 + 1) / 3 = 33, and 2 of 3 gives (200 + 1) / 3 = 67.
    return (count * 100 + total / 2) / total;
}

int percentToCount(int percent, int total)
{
    // Also rounds half up: 33 % of 40 gives (1320 + 50) / 100 = 13.
    return (percent * total + 50) / 100;
}

int countSum(const QList<WeightCells>& rows)
{
    int sum = 0;
    for (const WeightCells& row : rows)
        sum += row.count.toInt();
    return sum;
}

int percentSum(const QList<WeightCells>& rows)
{
    int sum = 0;
    for (const WeightCells& row : rows)
        sum += row.percent.toInt();
    return sum;
}

int remainingPercent(const QList<WeightCells>& rows, qsizetype current)
{
    int sum = 0;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        if (r != current)
            sum += rows[r].percent.toInt();
    }
    return 100 - sum;
}

void leaveCell(QList<WeightCells>& rows, qsizetype row, bool countCell, const QString& total)
{
    WeightCells& cells = rows[row];
    const int totalCount = totalValue(total);
    if (countCell) {
        if (cells.count.isEmpty())
            cells.percent.clear();
        else if (totalCount > 0)
            cells.percent = QString::number(totalCount == countSum(rows)
                    ? remainingPercent(rows, row)
                    : countToPercent(cells.count.toInt(), totalCount));
    } else {
        // A cleared percent empties its count. Without a valid total, neither cell is touched.
        if (cells.percent.isEmpty())
            cells.count.clear();
        else if (totalCount > 0)
            cells.count = QString::number(percentToCount(cells.percent.toInt(), totalCount));
    }
}

std::optional<int> rebalance(QList<WeightCells>& rows, const QString& total)
{
    const int totalCount = totalValue(total);
    int counted = 0;
    int percents = 0;
    qsizetype largest = -1;
    int largestCount = 0;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        WeightCells& row = rows[r];
        const int count = row.count.toInt();
        // A row without a positive count is emptied in both cells, and so is every row when there
        // is no total.
        if (count <= 0 || totalCount == 0) {
            row.percent.clear();
            row.count.clear();
            continue;
        }
        const int percent = countToPercent(count, totalCount);
        row.percent = QString::number(percent);
        counted += count;
        percents += percent;
        // Ties keep the earliest row, since only a strictly larger count replaces it.
        if (largest < 0 || count > largestCount) {
            largest = r;
            largestCount = count;
        }
    }
    if (largest < 0)
        return std::nullopt;

    if (totalCount == counted) {
        // Rounding leaves the percentages a few points off 100: even them out from the largest row down,
        // wrapping round, until they really add up (a row never drops below 0).
        qsizetype r = largest;
        int idleSteps = 0;
        // idleSteps counts rows passed without a change; one full lap of them ends the loop even
        // if 100 is not reached.
        while (percents != 100 && idleSteps < rows.size()) {
            WeightCells& row = rows[r];
            const int percent = row.percent.toInt();
            // Empty rows are skipped, and a row at 0 may only be raised. For example, counts 1, 1,
            // 1 of 3 give 33 each (sum 99), so the first of them, the largest, becomes 34.
            if (!row.percent.isEmpty() && (percents < 100 || percent > 0)) {
                const int step = percents < 100 ? 1 : -1;
                row.percent = QString::number(percent + step);
                percents += step;
                idleSteps = 0;
            } else {
                ++idleSteps;
            }
            r = (r + 1) % rows.size();
        }
        return percents;
    }
    // The counts miss the total: the sum shown must not read 100.
    if (percents == 100) {
        // The shown sum is moved off 100 on the largest row: up by one when the counts exceed the
        // total, down by one when they fall short.
        const int step = totalCount < counted ? 1 : -1;
        rows[largest].percent = QString::number(rows[largest].percent.toInt() + step);
        percents += step;
    }
    return percents;
}

QString okRefusal(const QList<WeightCells>& rows, const QString& total)
{
    // The checks run in order, so only the first failing one is returned.
    if (totalValue(total) == 0)
        return QStringLiteral("請先輸入總題目數");
    if (percentSum(rows) != 100)
        return QStringLiteral("您並非輸入 100%，請修正");
    if (countSum(rows) != totalValue(total))
        return QStringLiteral("您輸入的出題數不等於") + total + QStringLiteral("，請修正");
    return {};
}

} // namespace PercentageWeights
