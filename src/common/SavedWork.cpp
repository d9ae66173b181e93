/*
 * Copies a grid's data rows for a save, skipping header row 0. On resume it writes back the rows
 * that WorkRange::refill returns, sizing the grid to them plus the header inside one update batch.
 */
#include "common/SavedWork.h"

#include "common/WorkRange.h"
#include "platform/ui/StringGridModel.h"

QList<QStringList> SavedGridRows(const StringGridModel& grid)
{
    QList<QStringList> rows;
    for (int row = 1; row < grid.rowCount(); ++row)
        rows.append(grid.rowTexts(row));
    return rows;
}

void RefillGrid(StringGridModel& grid, const QList<QStringList>& rowsRead)
{
    const QList<QStringList> rows = WorkRange::refill(rowsRead);
    const StringGridModel::UpdateBatch batch(grid);
    grid.setRowCount(int(rows.size()) + 1);
    for (int i = 0; i < rows.size(); ++i)
        grid.setRowTexts(i + 1, rows[i]);
}
