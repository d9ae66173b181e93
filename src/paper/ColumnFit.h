#pragma once

class WordDocument;

/// Tables and pictures fitted to the paper's text columns: a question written for a full page brings tables and
/// pictures as wide as that page into a paper of two columns, or of indented questions, where they would run over
/// the column rule and the next column's text.
namespace ColumnFit {

/// Scales every table and inline picture of the document that is wider than the room its text column leaves it
/// (the column's width less the table's indent, or less the indents of the picture's paragraph) down to that room,
/// keeping its proportions and its indent; the pictures in a table scale with it. In vertical text the lines run
/// down the page: a table's width and a picture's height run along them, and a picture's width across the page is
/// kept within the page's text too.
void fitToColumns(WordDocument& document);

} // namespace ColumnFit
