#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <vector>

class DocModel;
struct TableLayout;

/// Tables that a paper's text column narrows past reading, told alike by the output run and by the installation
/// check of tools/samplebank: a table of many columns narrowed to a half-page column stacks its words a letter a
/// line, and the teacher may then replace the question or choose one column.
namespace NarrowTables {

/// The narrowest text column a paper prints, points: half a B5 page's text less the space between its columns.
constexpr double kNarrowestColumn = 204.85;
/// The margins Word keeps inside a table cell on either side of its text, points (108 twips).
constexpr double kCellMargins = 2 * 5.4;

/// The width of each table cell of the story, points, by the position of the cell's end: the grid columns it spans
/// (after the columns its row leaves out before it), or its own width where the grid gives none. Every measure is
/// bounded before it is summed (WordMeasures::boundedTwips).
std::vector<std::pair<int, double>> cellWidths(const DocModel& model);

/// What each grid column of `table`, a table of the story, needs for the text of the cells that span it alone, points:
/// their margins and their first character (its run's size, half of it for a narrow one); 0 for a column of no such
/// text.
std::vector<double> leastColumns(DocModel& model, const TableLayout& table);

/// The widths of a table's grid columns `widths` (points) narrowed to `room` as the papers narrow a table: each in
/// proportion, but a column keeps the `least` its text needs (leastColumns; its width where that is less) where its
/// share would leave it less and the others can give that up; each in proportion where the columns' text needs more
/// than the room. A column narrower than its margins leaves its text no room at all: LibreOffice prints none of it.
/// `widths` as they are where they fit `room`.
std::vector<double> narrowedColumns(std::vector<double> widths, const std::vector<double>& least, double room);

/// What the teacher is told of the document of question `quesNo` (shown as `shownPath`) when a table of its
/// question, answer or explanation, narrowed to a text column of `column` points as the papers narrow it, leaves a
/// cell less room than one character of its text (narrowedColumns), or than its margins, which print none of it;
/// nullopt when every cell keeps that room. A cell of one character (a manuscript grid's), or whose text runs down it,
/// has nothing to set a letter a line. One choice the teacher is offered, a paper of one column, is offered only for a
/// paper of two (`twoColumns`). Reads the document as the insertion does (DocInserter::cachedSource).
std::optional<QString> notice(
    const QString& path, const QString& quesNo, const QString& shownPath, double column, bool twoColumns);

} // namespace NarrowTables
