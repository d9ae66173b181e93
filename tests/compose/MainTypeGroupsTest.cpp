/*
 * Tests MoveMainTypeGroup, which moves the run of rows sharing a main-type code past its
 * neighbouring run in a string grid and returns the selected row's new index. Each case builds a
 * grid with fill, moves one group and reads the tags back with rowsOf.
 */
#include "compose/MainTypeGroups.h"
#include "platform/ui/StringGridModel.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

/// A grid of one code column and a type column whose rows are the groups, written "A1 B1 B2": code, then the
/// row's own number, so a move that mixes rows up shows.
void fill(StringGridModel& grid, const QStringList& rows)
{
    // Row 0 is left blank, column 0 gets the group letter and column 1 gets the full tag.
    grid.setColCount(2);
    grid.setRowCount(rows.size() + 1);
    for (int r = 0; r < rows.size(); ++r) {
        grid.setCell(0, r + 1, rows[r].left(1));
        grid.setCell(1, r + 1, rows[r]);
    }
}

// Reads the tags back from row 1 down.
QStringList rowsOf(const StringGridModel& grid)
{
    QStringList rows;
    for (int r = 1; r < grid.rowCount(); ++r)
        rows << grid.cell(1, r);
    return rows;
}

} // namespace

TEST(MainTypeGroups, GroupsPassTheirNeighbourWholeAndKeepTheSelectedRow)
{
    struct Case
    {
        const char* shape;
        QStringList before;
        int selected;
        bool up;
        QStringList after;
        int selectedAfter;
    };
    // For example, in "1|2 up", selecting B2 (row 3) and moving up puts group B above A. B2 is
    // then row 2, which is what the call returns. Moving the first group up or the last group down
    // changes nothing and keeps the selection.
    const Case cases[] = {
        { "1|2 down", { "A1", "B1", "B2" }, 1, false, { "B1", "B2", "A1" }, 3 },
        { "1|2 up", { "A1", "B1", "B2" }, 3, true, { "B1", "B2", "A1" }, 2 },
        { "2|1 down", { "A1", "A2", "B1" }, 2, false, { "B1", "A1", "A2" }, 3 },
        { "2|1 up", { "A1", "A2", "B1" }, 3, true, { "B1", "A1", "A2" }, 1 },
        { "1|3 down", { "A1", "B1", "B2", "B3" }, 1, false, { "B1", "B2", "B3", "A1" }, 4 },
        { "1|3 up", { "A1", "B1", "B2", "B3" }, 2, true, { "B1", "B2", "B3", "A1" }, 1 },
        { "3|1 down", { "A1", "A2", "A3", "B1" }, 2, false, { "B1", "A1", "A2", "A3" }, 3 },
        { "3|1 up", { "A1", "A2", "A3", "B1" }, 4, true, { "B1", "A1", "A2", "A3" }, 1 },
        { "middle group up", { "A1", "A2", "B1", "B2", "C1" }, 4, true, { "B1", "B2", "A1", "A2", "C1" }, 2 },
        { "first group up", { "A1", "B1" }, 1, true, { "A1", "B1" }, 1 },
        { "last group down", { "A1", "B1", "B2" }, 2, false, { "A1", "B1", "B2" }, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        StringGridModel grid;
        fill(grid, c.before);
        // Column 0 is passed as the code column that defines the groups.
        EXPECT_EQ(MoveMainTypeGroup(grid, 0, c.selected, c.up), c.selectedAfter);
        EXPECT_EQ(rowsOf(grid), c.after);
    }
}
