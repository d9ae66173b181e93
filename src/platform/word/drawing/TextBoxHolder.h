#pragma once

class WordRange;

/// Text boxes standing in line in an indented paragraph of their own. Other office software draws the text of such
/// a box (one that grows with its text, as a floating box set in line does) at the column's edge, as if its
/// paragraph had no indent, away from the box's border and over the margin the question's number keeps free; inside
/// a table's cell it draws the box and its text together.
namespace TextBoxHolder {

/// Holds each text box (DrawingML, a group holding text boxes, or VML) that stands alone in line in an indented
/// paragraph of `range`, in horizontal text outside tables, in a table of one borderless cell at that indent, as wide
/// as the box and Word's cell margins (within the column): the box prints where Word prints it. Next to a table, a
/// paragraph of a point keeps the two tables apart.
void holdAtIndent(WordRange range);

} // namespace TextBoxHolder
