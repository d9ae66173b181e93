#pragma once

class StringGridModel;

/// Moves the main-type group of row `selected` (its run of adjacent rows with the same text in `codeColumn`)
/// past the group above it (`up`) or below it, one row at a time as the page always did. Row 0 is the title
/// row. Returns the row to select afterwards: the same row of the moved group, or `selected` when the group is
/// already first (last) and nothing moved.
int MoveMainTypeGroup(StringGridModel& grid, int codeColumn, int selected, bool up);
