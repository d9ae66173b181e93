#pragma once

#include "platform/word/format/WordFormat.h"
#include "platform/word/model/DocModel.h"

#include <memory>
#include <vector>

class WordDocument;
class WordRange;
class WordSelection;

/// The mark of an empty paragraph of a point, without space before or after it: what stands between two tables that
/// would otherwise be read as one.
std::shared_ptr<const MarkInfo> tableSeparatorMark();

/// One table of a document. It is found again after edits through the position of its last row end.
class WordTable
{
public:
    WordTable(WordDocument& document, std::shared_ptr<LiveRange> span);

    /// WdBorderType: -1 top, -2 left, -3 bottom, -4 right, -5 inside horizontal, -6 inside vertical.
    WordBorder Borders(int index);
    /// Selects the whole table.
    void Select();
    int RowCount() const;
    int ColumnCount() const;
    /// The table's width, points: the sum of its grid columns.
    double Width() const;
    /// Gives the table this width: its grid columns, the cells' widths in twips, its own width in twips and the
    /// rows' widths before and after their cells all scale by one factor, so the table keeps its shape. Widths in
    /// percent stay as they are. WordError for a width that is not positive, or a table without a grid.
    void Width(double points);
    /// Gives the table's grid columns these widths, points, one each: each cell's width in twips scales by what the
    /// columns it spans do, the rows' widths before and after their cells by what theirs do and the table's own width
    /// by what all do. Widths in percent stay as they are. WordError where they are not one positive width a column.
    void ColumnWidths(const std::vector<double>& points);
    /// WdPreferredWidthType of the table's own width (w:tblW): 1 auto (or none), 2 percent, 3 points.
    int PreferredWidthType() const;
    /// The table's own width in the unit of its type: percent of its text column (written in fiftieths of a percent,
    /// or as "50%"), or points; 0 for an automatic width. Fractions are read as Word reads them.
    double PreferredWidth() const;
    /// Sets the type of the table's own width, its value kept in the new unit (0 for auto).
    void PreferredWidthType(int value);
    /// In the unit of the preferred width type (points or percent); WordError below 0.
    void PreferredWidth(double value);
    /// The table's indent from the text's edge (w:tblInd; its style's when it has none), points: Word's
    /// Rows.LeftIndent of the whole table. The setter writes the table's own.
    double LeftIndent() const;
    void LeftIndent(double points);
    /// Rows of an exact height (w:trHeight w:hRule="exact") take that height as their least instead, so that they
    /// grow with text that needs more lines, as it does in a narrowed table.
    void letRowsGrow();
    /// Rows written higher than `points` (w:trHeight, exact or at least) take `points` as their least height
    /// instead, growing with their text from there, and with `keepWhole` are kept whole on their page (w:cantSplit):
    /// a row held higher than the page can be printed on no page. A row whose height is no measure (a word, NaN,
    /// below zero) takes its text's. Returns whether any changed.
    bool limitRowHeights(double points, bool keepWhole);
    /// Breaks each row whose cells' text takes more than `most` points across its lines into rows that each take at
    /// most that, each kept whole on its page (w:cantSplit), the cells' properties and the row's kept (but its height):
    /// LibreOffice leaves what a row longer than the page carries on to the next page off it, where that page is a
    /// column of text running down. A cell's text is measured by its characters and its pictures in line (standing
    /// upright, their widths across the lines) in lines of `line` points at least along the cell (the table narrowed
    /// to `room` points first, as the column fitting narrows it), and cut between paragraphs, or inside a paragraph
    /// longer than `most` (not inside a word). The pieces stand as tables of their
    /// own, a paragraph of a point between them: LibreOffice leaves whole pages of a table that runs on over many pages
    /// of two vertical columns blank. A cell that starts a merge down the table starts it in its last piece, the rows
    /// merged into it following; one that carries a merge on carries it in its first. The row itself stands as its
    /// last piece. Returns whether any changed.
    bool breakLongRows(double most, double line, double room);
    /// Gives a table whose grid gives none of its columns a width (as Word writes a table pasted from a web page)
    /// columns sharing `points` evenly. A table whose grid gives widths keeps them. Returns whether it changed.
    bool shareWidth(double points);
    /// Brings a table's grid and rows to agree, as Word reads them and LibreOffice does not: a row leaves out no more
    /// grid columns before and after its cells than the grid holds beside them (before ones first), and a grid that
    /// holds fewer columns than a row's cells span gets the columns it lacks, each as wide as a cell over it leaves
    /// it, else as the grid's columns on average. A table without a grid stays (shareWidth). Returns whether it
    /// changed.
    bool completeGrid();
    /// The table's current layout; WordError when the table is gone.
    TableLayout layout() const;

private:
    WordDocument* m_document;
    std::shared_ptr<LiveRange> m_span;
};

/// Word's Tables of a selection, a range or a document.
class WordTables
{
public:
    WordTables(WordDocument& document, std::shared_ptr<LiveRange> span, WordSelection* selection);

    /// A table of `rows` x `cols` empty cells with single borders, its columns sharing the page's text
    /// width, placed before the paragraph at the range (split there when the range starts inside it; a
    /// non-empty range is replaced). At the selection the insertion point ends in cell 1,1.
    /// WordError (TableSize) when rows or cols is below 1.
    WordTable Add(const WordRange& range, int rows, int cols);
    int Count() const;
    /// Tables(n): 1-based, in story order.
    WordTable Item(int index);
    WordTable operator()(int index) { return Item(index); }

private:
    std::vector<TableLayout> touched() const;
    WordDocument* m_document;
    std::shared_ptr<LiveRange> m_span;
    WordSelection* m_selection;
};

/// Word's Rows of a selection: the rows holding a selected cell.
class WordRows
{
public:
    WordRows(WordDocument& document, int start, int end);
    /// WdRowHeightRule: 0 auto, 1 at least, 2 exactly.
    void HeightRule(int value);
    /// Points; an automatic height becomes "at least".
    void Height(double points);
    /// Whether the rows repeat at the head of each page the table runs on to (w:tblHeader).
    void HeadingFormat(bool value);

private:
    void edit(const std::function<void(XmlElement& trPr)>& change);
    WordDocument* m_document;
    int m_start;
    int m_end;
};

/// Word's Columns of a selection: the table columns holding a selected cell.
class WordColumns
{
public:
    WordColumns(WordDocument& document, int start, int end);
    /// WdPreferredWidthType: 1 auto, 2 percent, 3 points.
    void PreferredWidthType(int value);
    /// In the unit of the preferred width type (points or percent).
    void PreferredWidth(double value);

private:
    WordDocument* m_document;
    int m_start;
    int m_end;
};

/// Word's Cells of a selection.
class WordCells
{
public:
    WordCells(WordDocument& document, int start, int end);
    /// Points. The ruler style is accepted for Word's signature: other cells keep their widths (0).
    void SetWidth(double points, int rulerStyle = 0);
    /// Merges the selected cells of one column into its top cell (w:vMerge), their text following the top
    /// cell's as paragraphs. Cells side by side cannot be merged here (WordError).
    void Merge();

private:
    WordDocument* m_document;
    int m_start;
    int m_end;
};

/// Where the cells of the story's tables stand.
namespace WordTableCells {

struct Cell
{
    int table = 0; ///< index in DocModel::tables()
    int row = 0; ///< index in the table
    int column = 0; ///< index in the row
    int cellEnd = 0; ///< position of the cell's end
    int rowEnd = 0;
};

/// The cells of every table that [start, end) overlaps (a collapsed range: the cell holding it).
std::vector<Cell> selected(const DocModel& model, int start, int end);
/// How many grid columns the widest row of `table` spans: the columns it leaves out before and after its cells and
/// those its cells span, bounded as a table can hold them.
size_t gridWidth(const DocModel& model, const TableLayout& table);

} // namespace WordTableCells

/// Table styles as direct formatting.
namespace WordTableStyles {

/// Writes on each table of [start, end) that names a table style, and on each such table kept as XML there (nested
/// in a cell, in a text box), what its style gives it (WordStyles::tableStyle) under its own properties: on the
/// table, on its cells, their paragraphs and their runs, each cell taking the formats of the parts of the table it
/// lies in (header and last rows, first and last columns, bands, corner cells) as the table's look switches them on;
/// a run keeps what its paragraph style and character style give over the style's. The table then names no style.
/// Returns whether a table changed.
bool writeDirect(WordDocument& document, int start, int end);
/// The same on a model no document holds (a copy read to be shown): the document is not marked changed.
bool writeDirect(DocModel& model, int start, int end);

/// Writes on each run of a character style in the cells of a table of [start, end) that names a table style what its
/// character style gives of the run properties the table style gives, where the run gives none of its own: Word sets a
/// character style over its table's style, LibreOffice the table's style over the character style (hidden text
/// shown). Returns whether a run changed.
bool keepCharacterStyles(WordDocument& document, int start, int end);

} // namespace WordTableStyles
