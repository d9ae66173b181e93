/*
 * Moves a run of rows that share a main-type code past the whole neighbouring run, using adjacent
 * row swaps and never touching title row 0.
 */
#include "compose/MainTypeGroups.h"

#include "common/TreeGridHelpers.h"
#include "platform/ui/StringGridModel.h"

int MoveMainTypeGroup(StringGridModel& grid, int codeColumn, int selected, bool up)
{
    const int lastRow = grid.rowCount() - 1;
    auto code = [&](int row) { return grid.cell(codeColumn, row); };
    const QString group = code(selected);
    int first = selected;
    while (first > 1 && code(first - 1) == group)
        --first;
    int last = selected;
    while (last < lastRow && code(last + 1) == group)
        ++last;
    if ((up && first == 1) || (!up && last == lastRow))
        return selected;

    // The group passes its whole neighbour: the neighbour's size says where the group's first row lands.
    const QString neighbour = code(up ? first - 1 : last + 1);
    // Example: neighbour in rows 1-2, group in rows 3-4, selected 4, moving up: passed is 2, row 3
    // bubbles to 1, row 4 to 2, and 2 is returned.
    int passed = 0;
    if (up) {
        while (first - 1 - passed >= 1 && code(first - 1 - passed) == neighbour)
            ++passed;
        // The row nearest the neighbour moves first, so each later row bubbles up until it meets
        // the rows of its own group already moved.
        for (int i = first; i <= last; ++i) {
            for (int j = i; j > 1 && code(j - 1) == neighbour; --j)
                SwapGridRows(grid, j - 1, j);
        }
    } else {
        while (last + 1 + passed <= lastRow && code(last + 1 + passed) == neighbour)
            ++passed;
        for (int i = last; i >= first; --i) {
            for (int j = i; j < lastRow && code(j + 1) == neighbour; ++j)
                SwapGridRows(grid, j, j + 1);
        }
    }
    return selected + (up ? -passed : passed);
}
