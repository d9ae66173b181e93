#pragma once

#include <QStringList>

class WordDocument;

/// Tables whose cells already run their text down the page, set as a vertical paper prints them as written. A
/// vertical page lays a table's rows out as columns from the right and each row's cells down its column: a grid of
/// vertical cells (a Japanese manuscript grid, written to be read down each column from the right) would print read
/// along its rows, each row a column, its last column on top.
namespace VerticalCells {

/// Turns each table of the question, answer and explanation of `quesNos` whose every cell runs its text down the cell
/// (w:textDirection tbRl or tbRlV), and whose rows each hold a cell of every grid column without merging any: its
/// columns become its rows, the rightmost first, each holding the cells of that column from the top, the columns'
/// widths the rows' heights and the rows' heights the columns' widths. The vertical page then prints each cell where it
/// was written, read down each column from the right. A row of no written height stands as high as its narrowest
/// column is wide: a grid's cells are square.
void turnGrids(WordDocument& document, const QStringList& quesNos);

} // namespace VerticalCells
