#pragma once

#include <QString>

class WordDocument;

/// Tables, indents and pictures fitted to the paper's text columns: a question written for a full page brings
/// tables, pictures and indents as wide as that page into a paper of two columns, or of indented questions, where
/// they would run over the column rule and the next column's text, or leave its lines no room.
namespace ColumnFit {

/// Brings each table's grid to agree with its rows first (WordTable::completeGrid), as LibreOffice prints no cell past
/// a table's grid. Scales every table and inline picture of the document that is wider than the room its text column
/// leaves it (the column's width less the table's indent, or less the indents of the picture's paragraph) down to that
/// room, keeping its proportions and its indent (none below zero); the pictures in a table scale with it, and its rows
/// of an exact height grow with their text. A text box's tables narrow with the box (which grows across its lines by
/// what they then need), and a chart's text with the chart (ChartText::scale). Then a picture wider than its table cell is fitted to the cell, and a table
/// nested in a cell is narrowed with it, its rows let grow and what it holds fitted alike. Every paragraph's
/// indents (its own, its style's and its list level's, with the question's indent the numbering adds) are brought
/// to zero where they are below it, and cut where they leave its lines less than half its column, or in a table
/// its cell; its own tab stops past its right indent are brought to it. In vertical text the lines run down the page: a table's width and a picture's height run along them, and
/// a picture's width across the page is kept within the page's text too; a picture is never taller than the
/// page's text, nor is a table row held to most of it (WordTable::limitRowHeights); a table's lines keep off the
/// page's line grid, and its rows whose text takes more than half the page are broken (WordTable::breakLongRows);
/// in two columns its header rows print once, not again on each page.
void fitToColumns(WordDocument& document);

/// The width of a paper's text column along its lines, points, on a sheet of `paperSize` ("A4", ...; A4 for
/// another) in the layout `layoutCode`, as the papers set their pages up.
double columnWidth(const QString& paperSize, const QString& layoutCode);

} // namespace ColumnFit
