/*
 * Edits tables kept in the DocModel story. Each cell ends in a cell-end atom whose MarkInfo holds
 * tcPr and pPr, and each row ends in a row-end atom whose RowInfo holds trPr and points at a
 * TableInfo (tblPr, tblGrid) that the table's rows share. An edit copies a MarkInfo, RowInfo or
 * TableInfo, changes the copy, puts it back with setMark or setRow, and marks the document dirty;
 * editTable points every row at one new TableInfo so the rows keep sharing it. WordTable keeps a
 * LiveRange and finds its TableLayout again from that range whenever a method needs it, so it
 * follows edits made around it. WordTableCells::selected turns a position range into cells by
 * table, row and column, and WordRows, WordColumns, WordCells and WordSelection edit what it
 * returns. WordTableStyles writes what a table style gives onto the table, its cells, paragraphs
 * and runs as their own properties; StyledCells, StyledRuns and TableStyleWriter work each result
 * out only once.
 */
#include "platform/word/format/WordTables.h"

#include "platform/word/WordDocument.h"
#include "platform/word/WordError.h"
#include "platform/word/WordRange.h"
#include "platform/word/WordSelection.h"
#include "platform/word/model/WordMeasures.h"

#include <QSizeF>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <tuple>

namespace {

// Borders maps a negative index to this array by -index - 1, so -1 is w:top and -6 is w:insideV.
// The order is also the order in which Borders rebuilds w:tblBorders and in which Add writes the
// six borders.
const char* const kBorderNames[] = { "w:top", "w:left", "w:bottom", "w:right", "w:insideH", "w:insideV" };

// A plain single line for a new table's borders. w:sz is in eighths of a point, so 4 makes a
// half-point line, and the colour is left to the application (auto).
XmlElement singleBorder(const char* name)
{
    XmlElement border { QString::fromLatin1(name) };
    border.setAttribute(QStringLiteral("w:val"), QStringLiteral("single"));
    border.setAttribute(QStringLiteral("w:sz"), QStringLiteral("4"));
    border.setAttribute(QStringLiteral("w:space"), QStringLiteral("0"));
    border.setAttribute(QStringLiteral("w:color"), QStringLiteral("auto"));
    return border;
}

/// Gives every row of the table at `tableStart` new table properties.
void editTable(WordDocument& document, const TableLayout& table, const std::function<void(TableInfo&)>& change)
{
    DocModel& model = document.model();
    // The first row's TableInfo is copied and the copy is edited, so the shared object is never
    // changed in place. Every row of the layout, including rows that pointed at a different
    // TableInfo, is then pointed at this one copy. The layout must hold at least one row.
    auto info = std::make_shared<TableInfo>(*model.atom(table.rows.front().rowEnd).row->table);
    change(*info);
    for (const TableLayout::Row& row : table.rows) {
        auto rowInfo = std::make_shared<RowInfo>(*model.atom(row.rowEnd).row);
        rowInfo->table = info;
        model.setRow(row.rowEnd, std::move(rowInfo));
    }
    // This marks the document dirty once, after all rows are set.
    document.markDirty();
}

void editCell(WordDocument& document, int cellEnd, const std::function<void(XmlElement& tcPr)>& change)
{
    DocModel& model = document.model();
    // The cell end's MarkInfo is copied, its tcPr changed and the copy put back. Each call marks
    // the document dirty, so an edit over many cells marks it once per cell.
    auto mark = std::make_shared<MarkInfo>(*model.atom(cellEnd).mark);
    change(mark->tcPr);
    model.setMark(cellEnd, std::move(mark));
    document.markDirty();
}

void setCellWidth(XmlElement& tcPr, const QString& type, int value)
{
    // w:type is written as given: "dxa" for twips, "pct" for fiftieths of a percent, or "auto"
    // with 0.
    XmlElement width(QStringLiteral("w:tcW"));
    width.setAttribute(QStringLiteral("w:w"), QString::number(value));
    width.setAttribute(QStringLiteral("w:type"), type);
    Props::set(tcPr, std::move(width));
}

/// Sets the grid width of the given columns of a table.
void setGridWidths(WordDocument& document, const TableLayout& table, const std::set<int>& columns, int twips)
{
    // Only w:gridCol children advance the index, so other children of w:tblGrid do not shift the
    // column numbers. Indexes in `columns` past the last grid column change nothing.
    editTable(document, table, [&](TableInfo& info) {
        int index = 0;
        for (XmlElement& col : info.tblGrid.children) {
            if (col.name != QLatin1String("w:gridCol"))
                continue;
            if (columns.count(index))
                col.setAttribute(QStringLiteral("w:w"), QString::number(twips));
            ++index;
        }
    });
}

} // namespace

// ---------------------------------------------------------------- cells

std::vector<WordTableCells::Cell> WordTableCells::selected(const DocModel& model, int start, int end)
{
    // A position inside no table keeps table -1; the two selection branches below test for this.
    struct Place
    {
        int table = -1;
        int row = 0;
        int column = 0;
    };
    // The table list is read once, and both lambdas index into it by table, row and cell.
    const std::vector<TableLayout> tables = model.tables();
    // The cell holding `pos`; a row end counts as the row's last cell.
    const auto placeOf = [&](int pos) {
        // A table covers [start, end), while a row covers its start through its row end inclusive.
        // The loop stops at the first cell whose end is at or past pos and never goes past the
        // last cell. For example, with cell ends {5, 9, 13} and row end 14, pos 7 gives cell 1 and
        // pos 14 gives cell 2.
        for (size_t t = 0; t < tables.size(); ++t) {
            if (pos < tables[t].start || pos >= tables[t].end)
                continue;
            for (size_t r = 0; r < tables[t].rows.size(); ++r) {
                const TableLayout::Row& row = tables[t].rows[r];
                if (pos < row.start || pos > row.rowEnd)
                    continue;
                size_t c = 0;
                while (c + 1 < row.cellEnds.size() && pos > row.cellEnds[c])
                    ++c;
                return Place { int(t), int(r), int(c) };
            }
        }
        return Place {};
    };
    std::vector<Cell> cells;
    // Rows with fewer cells than the rectangle is wide simply contribute fewer cells, so ragged
    // rows yield no out-of-range index.
    const auto add = [&](int t, int r, int c) {
        const TableLayout::Row& row = tables[size_t(t)].rows[size_t(r)];
        if (c < int(row.cellEnds.size()))
            cells.push_back({ t, r, c, row.cellEnds[size_t(c)], row.rowEnd });
    };

    // A selection from one cell to another of the same table covers the rectangle between them, as in Word.
    const Place first = placeOf(start);
    // The end is exclusive, so the last selected atom is end - 1. A collapsed selection uses its
    // start for both corners and selects the one cell it stands in.
    const Place last = placeOf(start == end ? start : end - 1);
    // Rows run from the first corner's row to the last's, and columns are put in order, so
    // dragging right to left still covers the same rectangle. For example, corners at row 0 column
    // 2 and row 2 column 0 yield rows 0 to 2 and columns 0 to 2: nine cells where every row has
    // three.
    if (first.table >= 0 && first.table == last.table) {
        const int left = std::min(first.column, last.column);
        const int right = std::max(first.column, last.column);
        for (int r = first.row; r <= last.row; ++r)
            for (int c = left; c <= right; ++c)
                add(first.table, r, c);
        return cells;
    }
    // A selection reaching outside a table covers every cell it overlaps.
    for (size_t t = 0; t < tables.size(); ++t) {
        const TableLayout& table = tables[t];
        // Tables that do not overlap [start, end) are skipped. A collapsed selection outside any
        // table therefore yields no cells.
        if (table.end <= start || table.start >= end)
            continue;
        for (size_t r = 0; r < table.rows.size(); ++r) {
            const TableLayout::Row& row = table.rows[r];
            for (size_t c = 0; c < row.cellEnds.size(); ++c) {
                // A cell runs from the position after the previous cell's end, or from the row's
                // start, through its own cell end. It is taken when that span overlaps [start,
                // end).
                const int cellStart = c == 0 ? row.start : row.cellEnds[c - 1] + 1;
                if (cellStart < end && start <= row.cellEnds[c])
                    add(int(t), int(r), int(c));
            }
        }
    }
    return cells;
}

// Each row counts its w:gridBefore and w:gridAfter columns (0 when absent) plus the w:gridSpan of
// each cell (1 when absent). The widest row wins, capped at WordMeasures::kMostColumns.
size_t WordTableCells::gridWidth(const DocModel& model, const TableLayout& table)
{
    size_t widest = 0;
    for (const TableLayout::Row& row : table.rows) {
        const XmlElement& trPr = model.atom(row.rowEnd).row->trPr;
        size_t columns = WordMeasures::gridColumns(Props::get(trPr, u"w:gridBefore"), 0)
            + WordMeasures::gridColumns(Props::get(trPr, u"w:gridAfter"), 0);
        for (int cellEnd : row.cellEnds)
            columns += WordMeasures::gridColumns(Props::get(model.atom(cellEnd).mark->tcPr, u"w:gridSpan"), 1);
        widest = std::max(widest, columns);
    }
    return std::min(widest, size_t(WordMeasures::kMostColumns));
}

// ---------------------------------------------------------------- one table

WordTable::WordTable(WordDocument& document, std::shared_ptr<LiveRange> span)
    : m_document(&document)
    , m_span(std::move(span))
{
}

// layout finds the table from the span's last atom. tables(last, last + 1) can return tables that
// do not hold that position, so containment is checked again before a table is returned.
TableLayout WordTable::layout() const
{
    // Text typed at the table's first cell moves the span's start, never its end.
    const int last = m_span->end - 1;
    for (const TableLayout& table : m_document->model().tables(last, last + 1))
        if (table.start <= last && last < table.end)
            return table;
    // If no table holds the span's last atom any more, every method that calls layout fails with
    // NoSuchItem.
    throw WordError(WordError::Reason::NoSuchItem, QStringLiteral("表格已不存在"));
}

// Only -1 to -6 are accepted; each maps to one of the six kBorderNames.
WordBorder WordTable::Borders(int index)
{
    if (index < -6 || index > -1)
        throw WordError(WordError::Reason::NoSuchItem, QStringLiteral("框線索引不存在: %1").arg(index));
    const char* name = kBorderNames[-index - 1];
    // The returned WordBorder keeps its own copy of this WordTable, which shares the same
    // LiveRange. Each later edit therefore finds the table's current layout, rather than the one
    // in place when Borders was called.
    WordTable self = *this;
    return WordBorder([self, name](const WordBorder::Edit& edit) {
        editTable(*self.m_document, self.layout(), [&](TableInfo& info) {
            // The table's existing w:tblBorders is read, or an empty one is started when it has
            // none.
            XmlElement borders = Props::get(info.tblPr, u"w:tblBorders") ? *Props::get(info.tblPr, u"w:tblBorders")
                                                                         : XmlElement(QStringLiteral("w:tblBorders"));
            XmlElement ordered(QStringLiteral("w:tblBorders"));
            // The six borders in the schema's order; each edited one is made when missing.
            for (const char* n : kBorderNames) {
                const XmlElement* existing = borders.child(QString::fromLatin1(n));
                // `n != name` compares pointers. This works because `name` was taken from
                // kBorderNames itself. Borders absent before, other than the edited one, stay
                // absent, and any other child of the old w:tblBorders is not carried over.
                if (!existing && n != name)
                    continue;
                XmlElement border = existing ? *existing : XmlElement(QString::fromLatin1(n));
                if (n == name)
                    edit(border);
                ordered.children.push_back(std::move(border));
            }
            Props::set(info.tblPr, std::move(ordered));
        });
    });
}

void WordTable::Select()
{
    const TableLayout table = layout();
    // The whole table is selected, from its first atom up to its exclusive end.
    m_document->Selection().select(table.start, table.end);
}

int WordTable::RowCount() const { return int(layout().rows.size()); }

// This counts cells per row, not grid columns, so a cell spanning two columns counts once. The row
// with the most cells gives the result.
int WordTable::ColumnCount() const
{
    const TableLayout table = layout();
    size_t columns = 0;
    for (const TableLayout::Row& row : table.rows)
        columns = std::max(columns, row.cellEnds.size());
    return int(columns);
}

namespace {

/// A width element (w:tblW, w:tcW, w:wBefore, ...) in twips scaled by `factor`; one in percent, auto or nil stays.
void scaleWidth(XmlElement* width, double factor)
{
    // A width with no w:type counts as twips. For example, w:w 2000 scaled by 1.5 becomes 3000;
    // pct, auto and nil widths are left as they are.
    if (!width || width->attribute(u"w:type", QStringLiteral("dxa")) != u"dxa")
        return;
    width->setAttribute(QStringLiteral("w:w"), QString::number(qRound(WordMeasures::twipsOf(width) * factor)));
}

/// Writes a table's own width: `type` a WdPreferredWidthType, `value` in its unit (points or percent).
void setPreferredWidth(WordDocument& document, const TableLayout& table, int type, double value)
{
    // Type 2 stores fiftieths of a percent, so 50 becomes 2500. Type 3 stores twips from points,
    // and type 1 stores auto with 0. Any other type writes 0 as twips, but the callers let only 1
    // to 3 through.
    editTable(document, table, [type, value](TableInfo& info) {
        XmlElement width(QStringLiteral("w:tblW"));
        width.setAttribute(QStringLiteral("w:w"),
            QString::number(type == 2 ? qRound(value * 50)
                    : type == 3       ? WordUnits::pointsToTwips(value)
                                      : 0));
        width.setAttribute(QStringLiteral("w:type"),
            type == 1       ? QStringLiteral("auto")
                : type == 2 ? QStringLiteral("pct")
                            : QStringLiteral("dxa"));
        Props::set(info.tblPr, std::move(width));
    });
}

} // namespace

double WordTable::Width() const
{
    const TableLayout table = layout();
    // The width is the sum of the grid columns in twips over 20. For example, three columns of
    // 2880 twips give 8640 twips, which is 432 points. The table's preferred width and its cells'
    // widths play no part.
    const TableInfo& info = *m_document->model().atom(table.rows.front().rowEnd).row->table;
    qint64 twips = 0;
    for (const XmlElement& col : info.tblGrid.children)
        if (col.name == QLatin1String("w:gridCol"))
            twips += WordMeasures::twipsOf(&col);
    return twips / 20.0;
}

// The current width is read first, which also throws when the table is gone. The new width must be
// greater than 0 and at most 31680, and a table whose grid sums to nothing cannot be scaled.
void WordTable::Width(double points)
{
    const double width = Width();
    if (points <= 0 || points > 31680)
        throw WordError::badValue("Width", points);
    if (width <= 0)
        throw WordError(WordError::Reason::BadValue, QStringLiteral("表格沒有欄寬"));
    // Every twips width is scaled by one factor, so the columns keep their proportions. For
    // example, going from 432 to 648 points gives a factor of 1.5, and each 2880-twip column
    // becomes 4320.
    const double factor = points / width;
    const TableLayout table = layout();
    editTable(*m_document, table, [factor](TableInfo& info) {
        for (XmlElement& col : info.tblGrid.children)
            if (col.name == QLatin1String("w:gridCol"))
                col.setAttribute(QStringLiteral("w:w"), QString::number(qRound(WordMeasures::twipsOf(&col) * factor)));
        scaleWidth(info.tblPr.child(u"w:tblW"), factor);
    });
    // The rows are copied only after editTable has pointed them at the new TableInfo. Copying them
    // earlier and setting them back afterwards would restore the old grid.
    DocModel& model = m_document->model();
    for (const TableLayout::Row& row : table.rows) {
        for (int cellEnd : row.cellEnds)
            editCell(*m_document, cellEnd, [factor](XmlElement& tcPr) { scaleWidth(tcPr.child(u"w:tcW"), factor); });
        auto rowInfo = std::make_shared<RowInfo>(*model.atom(row.rowEnd).row);
        scaleWidth(rowInfo->trPr.child(u"w:wBefore"), factor);
        scaleWidth(rowInfo->trPr.child(u"w:wAfter"), factor);
        model.setRow(row.rowEnd, std::move(rowInfo));
    }
}

// New widths for the grid columns, one per w:gridCol, in points. Cells, the table's own width and
// w:wBefore/w:wAfter are scaled by how much the grid columns they cover grew.
void WordTable::ColumnWidths(const std::vector<double>& points)
{
    const TableLayout table = layout();
    DocModel& model = m_document->model();
    std::vector<int> old;
    for (const XmlElement& col : model.atom(table.rows.front().rowEnd).row->table->tblGrid.children)
        if (col.name == QLatin1String("w:gridCol"))
            old.push_back(WordMeasures::twipsOf(&col));
    // There must be exactly one width per existing grid column, and each must be positive;
    // otherwise nothing is changed.
    if (points.size() != old.size() || std::any_of(points.begin(), points.end(), [](double p) { return p <= 0; }))
        throw WordError(WordError::Reason::BadValue, QStringLiteral("表格欄寬不符"));
    std::vector<int> fresh;
    for (double width : points)
        fresh.push_back(WordUnits::pointsToTwips(std::min(width, 31680.0)));
    // The factor a width over grid columns [from, to) scales by.
    const auto factor = [&](size_t from, size_t to) {
        qint64 before = 0;
        qint64 after = 0;
        // A range running past the grid is cut at the grid's end, and a range whose old width sums
        // to 0 keeps a factor of 1. For example, with old widths {1000, 2000} and new widths
        // {1500, 1500}, factor(0, 1) is 1.5 and factor(1, 2) is 0.75.
        for (size_t c = from; c < std::min(to, old.size()); ++c) {
            before += old[c];
            after += fresh[c];
        }
        return before > 0 ? double(after) / double(before) : 1.0;
    };
    editTable(*m_document, table, [&](TableInfo& info) {
        size_t c = 0;
        for (XmlElement& col : info.tblGrid.children)
            if (col.name == QLatin1String("w:gridCol"))
                col.setAttribute(QStringLiteral("w:w"), QString::number(fresh[c++]));
        // The table's own width is scaled by the change in the whole grid's width; the grid
        // columns themselves take the new values directly.
        scaleWidth(info.tblPr.child(u"w:tblW"), factor(0, old.size()));
    });
    for (const TableLayout::Row& row : table.rows) {
        auto rowInfo = std::make_shared<RowInfo>(*model.atom(row.rowEnd).row);
        // Cells start after the row's w:gridBefore columns. Each cell covers its w:gridSpan
        // columns, and its w:tcW is scaled by how much those columns grew.
        const size_t before = WordMeasures::gridColumns(rowInfo->trPr.child(u"w:gridBefore"), 0);
        size_t column = before;
        for (int cellEnd : row.cellEnds) {
            const size_t span = WordMeasures::gridColumns(Props::get(model.atom(cellEnd).mark->tcPr, u"w:gridSpan"), 1);
            const double scale = factor(column, column + span);
            editCell(*m_document, cellEnd, [scale](XmlElement& tcPr) { scaleWidth(tcPr.child(u"w:tcW"), scale); });
            column += span;
        }
        // The space before the cells scales with the first `before` grid columns, and the space
        // after them with the columns past the last cell.
        scaleWidth(rowInfo->trPr.child(u"w:wBefore"), factor(0, before));
        scaleWidth(rowInfo->trPr.child(u"w:wAfter"), factor(column, old.size()));
        model.setRow(row.rowEnd, std::move(rowInfo));
    }
}

// This only acts on a table whose grid gives no column a positive width. It returns false at the
// first measured column, so a grid with real widths is never overwritten.
bool WordTable::shareWidth(double points)
{
    const TableLayout table = layout();
    const TableInfo& info = *m_document->model().atom(table.rows.front().rowEnd).row->table;
    int columns = 0;
    for (const XmlElement& col : info.tblGrid.children) {
        if (col.name != QLatin1String("w:gridCol"))
            continue;
        if (WordMeasures::twipsOf(&col) > 0)
            return false;
        ++columns;
    }
    // A table written without a grid (or with an empty one) has as many columns as its widest row spans.
    const bool gridless = columns == 0;
    // With no w:gridCol at all, the column count comes from the widest row's spans (gridWidth), so
    // the new grid fits every row.
    if (gridless)
        columns = int(WordTableCells::gridWidth(m_document->model(), table));
    if (columns == 0 || points <= 0)
        return false;
    // The width is capped at 31680 points and then split evenly in twips. For example, 432 points
    // over 3 columns gives 8640 / 3 = 2880 twips each.
    const QString twips = QString::number(qRound(std::min(points, 31680.0) * 20 / columns));
    editTable(*m_document, table, [&](TableInfo& edited) {
        if (gridless) {
            std::erase_if(edited.tblGrid.children, [](const XmlElement& c) { return c.name == u"w:gridCol"; });
            for (int c = 0; c < columns; ++c)
                edited.tblGrid.children.emplace_back(QStringLiteral("w:gridCol"));
        }
        for (XmlElement& col : edited.tblGrid.children)
            if (col.name == QLatin1String("w:gridCol"))
                col.setAttribute(QStringLiteral("w:w"), twips);
    });
    return true;
}

// This makes the grid hold as many columns as the widest row spans, and trims rows that leave out
// more columns than the grid has beside them. It returns whether anything changed, and returns
// false at once for a table without grid columns.
bool WordTable::completeGrid()
{
    const TableLayout table = layout();
    DocModel& model = m_document->model();
    std::vector<int> grid;
    for (const XmlElement& col : model.atom(table.rows.front().rowEnd).row->table->tblGrid.children)
        if (col.name == QLatin1String("w:gridCol"))
            grid.push_back(WordMeasures::twipsOf(&col));
    if (grid.empty())
        return false;
    const auto spanOf = [&model](const TableLayout::Row& row) {
        size_t columns = 0;
        for (int cellEnd : row.cellEnds)
            columns += WordMeasures::gridColumns(Props::get(model.atom(cellEnd).mark->tcPr, u"w:gridSpan"), 1);
        return columns;
    };
    // The target is the larger of the grid's size and any row's span, capped at kMostColumns.
    size_t widest = grid.size();
    for (const TableLayout::Row& row : table.rows)
        widest = std::max(widest, spanOf(row));
    widest = std::min(widest, size_t(WordMeasures::kMostColumns));
    bool changed = false;
    // A row leaves out no more columns before and after its cells than the grid holds beside them: LibreOffice
    // leaves out the cells of a row it is told to start past its grid.
    for (const TableLayout::Row& row : table.rows) {
        const RowInfo& info = *model.atom(row.rowEnd).row;
        const size_t before = WordMeasures::gridColumns(Props::get(info.trPr, u"w:gridBefore"), 0);
        const size_t after = WordMeasures::gridColumns(Props::get(info.trPr, u"w:gridAfter"), 0);
        // `beside` is how many columns the widest extent leaves around the row's cells. For
        // example, with widest 5 and a row whose cells span 3, beside is 2; w:gridBefore 2 and
        // w:gridAfter 2 become 2 and 0.
        const size_t beside = widest - std::min(widest, spanOf(row));
        if (before + after <= beside)
            continue;
        auto edited = std::make_shared<RowInfo>(info);
        const size_t keptBefore = std::min(before, beside);
        // Only w:gridBefore and w:gridAfter elements the row already has are rewritten; a missing
        // one already counts as 0.
        for (const auto& [name, count] : { std::pair { u"w:gridBefore", keptBefore },
                 std::pair { u"w:gridAfter", std::min(after, beside - keptBefore) } })
            if (XmlElement* element = edited->trPr.child(QStringView(name)))
                element->setAttribute(QStringLiteral("w:val"), QString::number(count));
        model.setRow(row.rowEnd, std::move(edited));
        changed = true;
    }
    // A grid already wide enough gets no new columns. The document is marked dirty only when a row
    // was trimmed.
    if (grid.size() >= widest) {
        if (changed)
            m_document->markDirty();
        return changed;
    }
    // The columns past the grid share the width that a cell covering them leaves beyond the grid's columns it covers
    // too; a column no cell measures is as wide as the grid's columns are on average.
    qint64 total = 0;
    for (int twips : grid)
        total += std::max(0, twips);
    // New columns start at the average of the grid's non-negative widths. For example, a grid of
    // {1000, 3000} gives 2000 twips to each added column.
    std::vector<int> added(widest - grid.size(), int(total / qint64(grid.size())));
    std::vector<bool> measured(added.size(), false);
    for (const TableLayout::Row& row : table.rows) {
        size_t column = WordMeasures::gridColumns(Props::get(model.atom(row.rowEnd).row->trPr, u"w:gridBefore"), 0);
        for (int cellEnd : row.cellEnds) {
            const XmlElement& tcPr = model.atom(cellEnd).mark->tcPr;
            const size_t span = WordMeasures::gridColumns(Props::get(tcPr, u"w:gridSpan"), 1);
            const XmlElement* width = Props::get(tcPr, u"w:tcW");
            const size_t from = column;
            column += span;
            // Only a cell that ends past the grid, within the widest extent, with a positive twips
            // width, can measure the added columns it covers.
            if (column <= grid.size() || column > widest || !width
                || width->attribute(u"w:type", QStringLiteral("dxa")) != u"dxa" || WordMeasures::twipsOf(width) <= 0)
                continue;
            // The width left after the grid columns the cell covers is shared evenly over its
            // columns past the grid, and each gets at least 1. For example, with grid {1000,
            // 3000}, a cell over columns 1 to 3 of width 5000 leaves 2000, so columns 2 and 3 get
            // 1000 each.
            const size_t first = std::max(from, grid.size());
            qint64 rest = WordMeasures::twipsOf(width);
            for (size_t c = from; c < first; ++c)
                rest -= grid[c];
            const int share = int(std::max<qint64>(1, rest / qint64(column - first)));
            // The first cell to measure an added column decides its width; later cells leave that
            // column alone.
            for (size_t c = first; c < column; ++c)
                if (!measured[c - grid.size()]) {
                    added[c - grid.size()] = share;
                    measured[c - grid.size()] = true;
                }
        }
    }
    // The new columns are appended after the existing children of w:tblGrid, and editTable marks
    // the document dirty.
    editTable(*m_document, table, [&added](TableInfo& info) {
        for (int twips : added) {
            XmlElement col(QStringLiteral("w:gridCol"));
            col.setAttribute(QStringLiteral("w:w"), QString::number(twips));
            info.tblGrid.children.push_back(std::move(col));
        }
    });
    return true;
}

// A table without w:tblW reads as auto (1). A w:tblW with no w:type reads as twips (3), pct gives
// 2, and any other type (auto, nil) gives 1.
int WordTable::PreferredWidthType() const
{
    const XmlElement& tblPr = m_document->model().atom(layout().rows.front().rowEnd).row->table->tblPr;
    const XmlElement* width = Props::get(tblPr, u"w:tblW");
    const QString type = width ? width->attribute(u"w:type", QStringLiteral("dxa")) : QStringLiteral("auto");
    return type == u"pct" ? 2 : type == u"dxa" ? 3 : 1;
}

// w:tblW is present in cases 2 and 3, because a missing element reads as type 1. Auto widths
// report 0.
double WordTable::PreferredWidth() const
{
    const XmlElement& tblPr = m_document->model().atom(layout().rows.front().rowEnd).row->table->tblPr;
    const XmlElement* width = Props::get(tblPr, u"w:tblW");
    switch (PreferredWidthType()) {
    case 2:
        return WordMeasures::percent(width->attribute(u"w:w"));
    case 3:
        return WordUnits::twipsToPoints(WordMeasures::twipsOf(width));
    }
    return 0;
}

// Only 1 (auto), 2 (percent) and 3 (points) are accepted. The current value is kept only when the
// type does not change; a new type starts from 0.
void WordTable::PreferredWidthType(int value)
{
    if (value < 1 || value > 3)
        throw WordError::badValue("PreferredWidthType", value);
    setPreferredWidth(*m_document, layout(), value, PreferredWidthType() == value ? PreferredWidth() : 0);
}

// The allowed range depends on the current type: up to 100 for percent, up to 31680 otherwise.
// With the type auto, setPreferredWidth writes 0 whatever the value.
void WordTable::PreferredWidth(double value)
{
    const int type = PreferredWidthType();
    if (value < 0 || value > (type == 2 ? 100 : 31680))
        throw WordError::badValue("PreferredWidth", value);
    setPreferredWidth(*m_document, layout(), type, value);
}

// The table's own w:tblInd wins; without one, the indent comes from its table style through
// WordStyles::tableProperty. An indent that is not in twips (pct, nil) reports 0.
double WordTable::LeftIndent() const
{
    const TableLayout table = layout();
    const XmlElement& tblPr = m_document->model().atom(table.rows.front().rowEnd).row->table->tblPr;
    const XmlElement* own = Props::get(tblPr, u"w:tblInd");
    const XmlElement* style = Props::get(tblPr, u"w:tblStyle");
    const std::optional<XmlElement> indent = own
        ? std::optional<XmlElement>(*own)
        : WordStyles::tableProperty(
            *m_document, style ? style->attribute(u"w:val") : QString(), QStringLiteral("w:tblInd"));
    if (!indent || indent->attribute(u"w:type", QStringLiteral("dxa")) != u"dxa")
        return 0.0;
    return WordUnits::twipsToPoints(WordMeasures::twipsOf(&*indent));
}

// Negative indents are accepted down to -31680. The indent is written as the table's own w:tblInd
// in twips, so it comes before whatever the style gives.
void WordTable::LeftIndent(double points)
{
    if (std::abs(points) > 31680)
        throw WordError::badValue("LeftIndent", points);
    editTable(*m_document, layout(), [points](TableInfo& info) {
        XmlElement indent(QStringLiteral("w:tblInd"));
        indent.setAttribute(QStringLiteral("w:w"), QString::number(WordUnits::pointsToTwips(points)));
        indent.setAttribute(QStringLiteral("w:type"), QStringLiteral("dxa"));
        Props::set(info.tblPr, std::move(indent));
    });
}

// Rows whose w:trHeight is "exact" become "atLeast" with the same value, so they can grow to fit
// their text. Rows of any other rule are left as they are.
void WordTable::letRowsGrow()
{
    DocModel& model = m_document->model();
    for (const TableLayout::Row& row : layout().rows) {
        const XmlElement* height = Props::get(model.atom(row.rowEnd).row->trPr, u"w:trHeight");
        if (!height || height->attribute(u"w:hRule") != u"exact")
            continue;
        auto rowInfo = std::make_shared<RowInfo>(*model.atom(row.rowEnd).row);
        XmlElement atLeast = *height;
        atLeast.setAttribute(QStringLiteral("w:hRule"), QStringLiteral("atLeast"));
        Props::set(rowInfo->trPr, std::move(atLeast));
        model.setRow(row.rowEnd, std::move(rowInfo));
        m_document->markDirty();
    }
}

// The cap is `points` in twips, bounded by WordMeasures::boundedTwips. The result reports whether
// any row changed.
bool WordTable::limitRowHeights(double points, bool keepWhole)
{
    DocModel& model = m_document->model();
    const int most = WordMeasures::boundedTwips(qint64(points * 20));
    bool changed = false;
    for (const TableLayout::Row& row : layout().rows) {
        const XmlElement* height = Props::get(model.atom(row.rowEnd).row->trPr, u"w:trHeight");
        if (!height)
            continue;
        const std::optional<double> written = WordMeasures::decimal(height->attribute(u"w:val"));
        const bool readable = written && !std::isnan(*written) && *written >= 0;
        // A readable height at or under the cap is left alone, whatever its rule. For example,
        // with points 600 the cap is 12000 twips: a row of 15000 exact becomes 12000 atLeast, and
        // a row of 9000 is untouched.
        if (readable && WordMeasures::twipsOf(height, u"w:val") <= most)
            continue;
        auto rowInfo = std::make_shared<RowInfo>(*model.atom(row.rowEnd).row);
        if (readable) {
            XmlElement limited = *height;
            limited.setAttribute(QStringLiteral("w:val"), QString::number(most));
            limited.setAttribute(QStringLiteral("w:hRule"), QStringLiteral("atLeast"));
            Props::set(rowInfo->trPr, std::move(limited));
            // keepWhole adds w:cantSplit, so a row that has grown past its cut height is not
            // broken across pages.
            if (keepWhole)
                Props::set(rowInfo->trPr, XmlElement(QStringLiteral("w:cantSplit")));
        } else {
            // A height that is no measure gives the row none: it takes its text's.
            Props::remove(rowInfo->trPr, u"w:trHeight");
        }
        model.setRow(row.rowEnd, std::move(rowInfo));
        changed = true;
    }
    if (changed)
        m_document->markDirty();
    return changed;
}

// This is the paragraph mark placed between the pieces breakLongRows makes of a row. It has no
// space before or after, and its line is exactly 20 twentieths of a point, which is one point
// high.
std::shared_ptr<const MarkInfo> tableSeparatorMark()
{
    auto mark = std::make_shared<MarkInfo>();
    XmlElement spacing(QStringLiteral("w:spacing"));
    spacing.setAttribute(QStringLiteral("w:before"), QStringLiteral("0"));
    spacing.setAttribute(QStringLiteral("w:after"), QStringLiteral("0"));
    spacing.setAttribute(QStringLiteral("w:line"), QStringLiteral("20"));
    spacing.setAttribute(QStringLiteral("w:lineRule"), QStringLiteral("exact"));
    Props::set(mark->pPr, std::move(spacing));
    return mark;
}

namespace {

/// The least room a character takes along a cell's line, points, at `size` points: a Chinese character a square,
/// another half of one, as the serif fonts that stand in for Word's print them.
double advance(char16_t c, double size) { return c >= 0x2E80 ? size : size / 2; }

/// The size of an atom's text, points: its run's own (w:sz), or the papers' 12 points.
double sizeOf(const Atom& atom)
{
    // w:sz is in half-points, so 24 gives 12 points. A missing, zero or negative size falls back
    // to 12. The atom must carry run properties, since they are read without a check.
    const XmlElement* size = Props::get(*atom.rp, u"w:sz");
    const int halfPoints = size ? WordMeasures::twips(size->attribute(u"w:val")) : 0;
    return halfPoints > 0 ? halfPoints / 2.0 : 12.0;
}

/// How large a picture or object set in a line stands in vertical text, points: as it was drawn, upright, its width
/// across the lines and its height along them. Empty for another atom, and for a floating one, which takes no room in
/// the line.
QSizeF uprightSize(const Atom& atom)
{
    // Only inline pictures and objects take room in a line. Anything else, or a zero size, makes
    // the result empty, and isEmpty is what the callers test.
    if (atom.kind != AtomKind::Object || !atom.xml)
        return {};
    const XmlElement& object = *atom.xml;
    if (object.name == u"w:drawing") {
        const XmlElement* inLine = object.child(u"wp:inline");
        const XmlElement* extent = inLine ? inLine->child(u"wp:extent") : nullptr;
        if (!extent)
            return {};
        // wp:extent is in EMU, 12700 to a point, so cx 1270000 gives 100 points.
        return QSizeF(WordMeasures::emu(extent->attribute(u"cx")).value_or(0) / 12700.0,
            WordMeasures::emu(extent->attribute(u"cy")).value_or(0) / 12700.0);
    }
    if (object.name != u"w:object" && object.name != u"w:pict")
        return {};
    // The first VML child that is neither text nor absolutely positioned and that gives both a
    // width and a height decides the size. Negative values become 0.
    for (const XmlElement& shape : object.children) {
        const QString style = shape.attribute(u"style");
        if (shape.isText() || WordMeasures::vmlProperty(style, u"position") == u"absolute")
            continue;
        const std::optional<double> width = WordMeasures::vmlPoints(WordMeasures::vmlProperty(style, u"width"), 0.75);
        const std::optional<double> height
            = WordMeasures::vmlPoints(WordMeasures::vmlProperty(style, u"height"), 0.75);
        if (width && height)
            return QSizeF(std::max(0.0, *width), std::max(0.0, *height));
    }
    return {};
}

/// Whether a cell's text may be cut before the atom at `pos`: a character not inside a word of letters or digits, or
/// a picture set in the line.
bool mayCutBefore(const DocModel& model, int pos)
{
    // A character counts as part of a word when it is a letter or digit below U+2E80. CJK
    // characters never count, so a cut may fall between any two of them.
    const auto wordCharacter = [&model](int p) {
        const Atom& atom = model.atom(p);
        return atom.kind == AtomKind::Char && atom.ch < 0x2E80 && QChar(atom.ch).isLetterOrNumber();
    };
    if (!uprightSize(model.atom(pos)).isEmpty())
        return true;
    // For example, in "ab" no cut falls before "b", but in "a b" cuts may fall before the space
    // and before "b". A tab or field atom never allows a cut. The caller passes only positions
    // after the cell's start, so pos - 1 is in range.
    return model.atom(pos).kind == AtomKind::Char && !(wordCharacter(pos) && wordCharacter(pos - 1));
}

/// Where the text of a cell [start, end] (its cell end at `end`) is cut into pieces that each take at most `most`
/// points across its lines, lines of `line` points at least, in a cell `width` points long along them: the first
/// position of each piece after the first. A cut falls between paragraphs, or inside a paragraph longer than `most`
/// outside any field where mayCutBefore allows it; a piece holds one line at least. A picture in a line stands
/// upright (uprightSize).
std::vector<int> cellCuts(const DocModel& model, int start, int end, double width, double most, double line)
{
    // `cuts` collects the first position of each new piece, and `used` is the height of the piece
    // in hand so far.
    std::vector<int> cuts;
    double used = 0; // across the lines, in the piece in hand
    bool empty = true; // whether the piece in hand holds nothing yet
    double fill = 0; // along the line in hand
    int fields = 0;
    bool paragraphStart = true;
    // A new line of `height` opens a new piece when the piece already has a line, a cut is allowed
    // here and the line would overflow `most`. For example, with most 40 and lines of 18, the
    // third line (54 > 40) opens a piece. A line taller than `most` still makes a piece of its
    // own.
    const auto newLine = [&](int at, double height, bool mayCut) {
        if (!empty && mayCut && used + height > most) {
            cuts.push_back(at);
            used = 0;
        }
        used += height;
        empty = false;
        fill = 0;
    };
    for (int p = start; p <= end; ++p) {
        const Atom& atom = model.atom(p);
        const double size = sizeOf(atom);
        const QSizeF object = uprightSize(atom);
        // A line is as tall as the minimum `line`, one and a half times the text size, or an
        // upright picture's width, whichever is most. The atom that opens the line decides it.
        const double height = std::max({ line, size * 1.5, object.width() });
        if (paragraphStart) {
            // A cut between paragraphs is allowed unless the paragraph break lies inside a field.
            newLine(p, height, fields == 0);
            paragraphStart = false;
        }
        // A mark ends its paragraph and takes no room along the line; the next atom opens the next
        // paragraph's first line.
        if (atom.isMark()) {
            paragraphStart = true;
            continue;
        }
        // Field nesting is counted so that no cut falls inside a field, nested or not.
        fields += atom.kind == AtomKind::FieldBegin ? 1 : atom.kind == AtomKind::FieldEnd ? -1 : 0;
        // A character takes its advance, a tab a square of the text's size, and any other atom the
        // upright height of its picture, which is 0 for atoms that are not inline objects.
        const double along = atom.kind == AtomKind::Char ? advance(atom.ch, size)
            : atom.kind == AtomKind::Tab                 ? size
                                                         : object.height();
        // A line wraps when it already holds something and the atom would pass the cell's length.
        // An atom wider than the cell sits alone on its line rather than wrapping forever. For
        // example, at width 60 and size 12, the sixth CJK character opens a new line.
        if (fill > 0 && fill + along > width)
            newLine(p, height, fields == 0 && mayCutBefore(model, p));
        fill += along;
    }
    return cuts;
}

/// Word's margins of a cell, left and right together, points.
constexpr double kCellMargins = 10.8;

/// The length of each cell of `row` along its lines, points: its own width in twips, else the grid columns it spans,
/// scaled by `factor`, less Word's cell margins; two large characters at least.
std::vector<double> cellLengths(
    const DocModel& model, const TableLayout::Row& row, const std::vector<int>& grid, double factor)
{
    // The cell's columns start after the row's w:gridBefore. Grid columns past the grid's end add
    // nothing to the length.
    const RowInfo& info = *model.atom(row.rowEnd).row;
    size_t column = WordMeasures::gridColumns(Props::get(info.trPr, u"w:gridBefore"), 0);
    std::vector<double> lengths;
    for (int cellEnd : row.cellEnds) {
        const XmlElement& tcPr = model.atom(cellEnd).mark->tcPr;
        const size_t span = WordMeasures::gridColumns(Props::get(tcPr, u"w:gridSpan"), 1);
        qint64 twips = 0;
        for (size_t c = column; c < column + span && c < grid.size(); ++c)
            twips += grid[c];
        column += span;
        const XmlElement* width = Props::get(tcPr, u"w:tcW");
        // A positive twips w:tcW replaces the grid's sum, because the cell's own width decides how
        // its text wraps.
        if (width && width->attribute(u"w:type", QStringLiteral("dxa")) == u"dxa" && WordMeasures::twipsOf(width) > 0)
            twips = WordMeasures::twipsOf(width);
        // For example, a 2880-twip cell is 144 points; at factor 1 its lines are 144 - 10.8 =
        // 133.2 points long. The floor of 24 points keeps cellCuts from working with a length of
        // zero or less.
        lengths.push_back(std::max(24.0, WordUnits::twipsToPoints(int(twips)) * factor - kCellMargins));
    }
    return lengths;
}

/// `tcPr` as a piece of a cell broken into `count` rows has it: a cell that starts a merge down the table starts it in
/// its last piece, which the rows merged into it follow; one that continues a merge continues it in its first. The
/// other pieces stand alone.
XmlElement pieceProperties(const XmlElement& tcPr, size_t piece, size_t count)
{
    // A cell without w:vMerge keeps its properties in every piece.
    const XmlElement* merge = Props::get(tcPr, u"w:vMerge");
    if (!merge)
        return tcPr;
    const bool restarts = merge->attribute(u"w:val") == u"restart";
    // For example, a "restart" cell broken into 3 pieces loses w:vMerge in pieces 0 and 1 and
    // keeps it in piece 2, next to the rows merged below. A continuing cell keeps it only in piece
    // 0, next to the row above.
    if (restarts ? piece + 1 == count : piece == 0)
        return tcPr;
    XmlElement alone = tcPr;
    Props::remove(alone, u"w:vMerge");
    return alone;
}

} // namespace

// breakLongRows breaks each row whose cells take more than `most` points across their lines into
// pieces, each a one-row table of its own. `room`, when positive, is the width the table will be
// narrowed to. It returns whether any row was broken.
bool WordTable::breakLongRows(double most, double line, double room)
{
    DocModel& model = m_document->model();
    const TableLayout table = layout();
    const TableInfo& info = *model.atom(table.rows.front().rowEnd).row->table;
    std::vector<int> grid;
    qint64 total = 0;
    // Only w:gridCol children make up the grid, and `total` is their sum in twips.
    for (const XmlElement& col : info.tblGrid.children)
        if (col.name == u"w:gridCol")
            total += grid.emplace_back(WordMeasures::twipsOf(&col));
    // The table is narrowed to its room after: its cells' lines with it.
    const double width = total / 20.0;
    // For example, a grid of 12000 twips is 600 points; with room 450 the lines are measured at
    // 0.75 of their length.
    const double factor = room > 0 && width > room ? room / width : 1.0;
    bool changed = false;
    // From the last row, so that the rows before keep their positions.
    for (auto row = table.rows.rbegin(); row != table.rows.rend() && most > 0; ++row) {
        const std::vector<double> lengths = cellLengths(model, *row, grid, factor);
        std::vector<std::vector<int>> starts; // each cell's pieces' first positions
        size_t pieces = 1;
        int cellStart = row->start;
        for (size_t c = 0; c < row->cellEnds.size(); ++c) {
            starts.push_back({ cellStart });
            // Each cell is cut on its own. The row needs as many pieces as its most-cut cell, and
            // cells with fewer pieces get empty cells in the later ones.
            for (int cut : cellCuts(model, cellStart, row->cellEnds[c], lengths[c], most, line))
                starts.back().push_back(cut);
            pieces = std::max(pieces, starts.back().size());
            cellStart = row->cellEnds[c] + 1;
        }
        if (pieces == 1)
            continue;
        auto rowInfo = std::make_shared<RowInfo>(*model.atom(row->rowEnd).row);
        // w:cantSplit keeps each piece on one page, and dropping w:trHeight lets each piece take
        // the height of its text.
        Props::set(rowInfo->trPr, XmlElement(QStringLiteral("w:cantSplit")));
        Props::remove(rowInfo->trPr, u"w:trHeight");
        // One row-end atom, carrying the edited RowInfo and so the same TableInfo, ends every
        // piece, so the pieces share the table's properties and grid.
        const Atom rowEnd = Atom::rowEnd(rowInfo, model.atom(row->rowEnd).rp);
        std::vector<Atom> atoms;
        for (size_t piece = 0; piece + 1 < pieces; ++piece) {
            for (size_t c = 0; c < starts.size(); ++c) {
                const int cellEnd = row->cellEnds[c];
                const XmlElement tcPr = pieceProperties(model.atom(cellEnd).mark->tcPr, piece, pieces);
                // The mark that ends a piece's part of a cell becomes the piece's cell end. It is
                // a copy of that mark with inCell cleared and this piece's tcPr.
                const auto endingCell = [&](const Atom& mark) {
                    auto info = std::make_shared<MarkInfo>(*mark.mark);
                    info->inCell = false;
                    info->tcPr = tcPr;
                    return Atom::cellEnd(std::move(info), mark.rp);
                };
                const std::vector<int>& cell = starts[c];
                if (piece >= cell.size()) {
                    // The cell's text has ended: an empty paragraph of its last one's properties.
                    atoms.push_back(endingCell(model.atom(cellEnd)));
                    continue;
                }
                const int from = cell[piece];
                // A piece runs up to the next cut, or through the cell's end when it is the cell's
                // last piece.
                const int to = piece + 1 < cell.size() ? cell[piece + 1] : cellEnd + 1;
                for (int p = from; p + 1 < to; ++p)
                    atoms.push_back(model.atom(p));
                const Atom& last = model.atom(to - 1);
                // When the cut falls between paragraphs, the atom before it is a mark and becomes
                // the cell end itself.
                if (last.isMark()) {
                    atoms.push_back(endingCell(last));
                } else {
                    // Cut inside a paragraph: its first part ends the cell in its row as the paragraph ends.
                    atoms.push_back(last);
                    atoms.push_back(endingCell(model.atom(model.paragraphEnd(to - 1))));
                }
            }
            atoms.push_back(rowEnd);
            // The separator paragraph after each piece keeps it a table of its own, instead of
            // reading as one with the next piece.
            atoms.push_back(Atom::paragraphEnd(tableSeparatorMark(), rowEnd.rp));
        }
        // The last piece is the row itself, its cells' text before that piece taken out: the story keeps a row's cell
        // and row ends when what they hold goes, and would keep them as an empty row after the pieces, with the merge
        // the row had.
        int removed = 0;
        // Cells are emptied from the last to the first, so the positions in `starts` for earlier
        // cells are still right. A cell with fewer pieces loses all its text; a cell with the full
        // count keeps only its last piece.
        for (size_t c = starts.size(); c-- > 0;) {
            const int size = model.size();
            const int cellEnd = row->cellEnds[c];
            model.erase(starts[c].front(), starts[c].size() == pieces ? starts[c].back() : cellEnd);
            // The cell end shifts back by what this erase took out. `removed` sums these shifts,
            // which gives the row end's new position below.
            const int cellEndNow = cellEnd - (size - model.size());
            removed += size - model.size();
            auto mark = std::make_shared<MarkInfo>(*model.atom(cellEndNow).mark);
            mark->tcPr = pieceProperties(mark->tcPr, pieces - 1, pieces);
            model.setMark(cellEndNow, std::move(mark));
        }
        model.setRow(row->rowEnd - removed, rowInfo);
        // The pieces go in before the row's first position, which the erases above left in place;
        // replacing an empty range is an insertion.
        WordSpans::replace(model, row->start, row->start, std::move(atoms));
        changed = true;
    }
    if (changed)
        m_document->markDirty();
    return changed;
}

// ---------------------------------------------------------------- collection

WordTables::WordTables(WordDocument& document, std::shared_ptr<LiveRange> span, WordSelection* selection)
    : m_document(&document)
    , m_span(std::move(span))
    , m_selection(selection)
{
}

// A collapsed span picks the table holding its position, and a non-empty span picks every table it
// overlaps. The tables come in the order model.tables gives them.
std::vector<TableLayout> WordTables::touched() const
{
    std::vector<TableLayout> found;
    const int start = m_span->start;
    const int end = m_span->end;
    for (const TableLayout& table : m_document->model().tables(start, end)) {
        const bool hit
            = start == end ? (start >= table.start && start < table.end) : (table.start < end && start < table.end);
        if (hit)
            found.push_back(table);
    }
    return found;
}

int WordTables::Count() const { return int(touched().size()); }

// Indexes are 1-based. The returned WordTable tracks the table's current [start, end) through a
// new LiveRange.
WordTable WordTables::Item(int index)
{
    const std::vector<TableLayout> tables = touched();
    if (index < 1 || index > int(tables.size()))
        throw WordError(WordError::Reason::NoSuchItem, QStringLiteral("表格索引不存在: %1").arg(index));
    const TableLayout& table = tables[size_t(index - 1)];
    return WordTable(*m_document, m_document->model().track(table.start, table.end));
}

// The table goes in where the range starts, after the range's text is erased. It is refused inside
// a table, and rows must be 1 to 32767 and columns 1 to 63.
WordTable WordTables::Add(const WordRange& range, int rows, int cols)
{
    if (rows < 1 || cols < 1 || rows > 32767 || cols > 63)
        throw WordError(
            WordError::Reason::TableSize, QStringLiteral("表格的列數或欄數不正確: %1 x %2").arg(rows).arg(cols));
    DocModel& model = m_document->model();
    int pos = range.Start();
    if (range.End() > pos)
        pos = model.erase(pos, range.End());
    if (model.inTable(pos))
        throw WordError(WordError::Reason::BadValue, QStringLiteral("不支援巢狀表格"));
    // The new cells' run format is the selection's typing format when there is a selection, else
    // the format at the position.
    const PropsPtr format = m_selection ? m_selection->typingFormat() : model.formatAt(pos);
    // A table must start a paragraph, so text before the position is split off into a paragraph of
    // its own with splitMarkFor.
    if (pos != model.paragraphStart(pos)) {
        model.insert(pos, { model.splitMarkFor(pos) });
        ++pos;
    }

    // The columns share the text width of the page.
    const XmlElement sectPr = WordSections::properties(*m_document, model.sectionMarks(pos, pos).front());
    const XmlElement* size = Props::get(sectPr, u"w:pgSz");
    const XmlElement* margins = Props::get(sectPr, u"w:pgMar");
    // Missing page size or margins fall back to 12240, 1800 and 1800 twips. For example, 12240 -
    // 1800 - 1800 = 8640 over 3 columns gives 2880 twips each; the width is at least 1.
    const int pageWidth = size ? size->attribute(u"w:w", QStringLiteral("12240")).toInt() : 12240;
    const int left = margins ? margins->attribute(u"w:left", QStringLiteral("1800")).toInt() : 1800;
    const int right = margins ? margins->attribute(u"w:right", QStringLiteral("1800")).toInt() : 1800;
    const int columnWidth = std::max(1, (pageWidth - left - right) / cols);

    auto table = std::make_shared<TableInfo>();
    XmlElement tableWidth(QStringLiteral("w:tblW"));
    // The table's own width is auto, so the grid and cell widths set below decide its size.
    tableWidth.setAttribute(QStringLiteral("w:w"), QStringLiteral("0"));
    tableWidth.setAttribute(QStringLiteral("w:type"), QStringLiteral("auto"));
    Props::set(table->tblPr, std::move(tableWidth));
    XmlElement borders(QStringLiteral("w:tblBorders"));
    for (const char* name : kBorderNames)
        borders.children.push_back(singleBorder(name));
    Props::set(table->tblPr, std::move(borders));
    for (int c = 0; c < cols; ++c) {
        XmlElement gridCol(QStringLiteral("w:gridCol"));
        gridCol.setAttribute(QStringLiteral("w:w"), QString::number(columnWidth));
        table->tblGrid.children.push_back(std::move(gridCol));
    }
    auto row = std::make_shared<RowInfo>();
    row->table = table;

    // Cells take the paragraph formatting of the paragraph the table stands before, without its list.
    auto cellMark = std::make_shared<MarkInfo>();
    // The paragraph formatting comes from the paragraph now starting at `pos`, the one the table
    // is inserted before. w:numPr is dropped so no cell becomes a list item.
    cellMark->pPr = model.atom(model.paragraphEnd(pos)).mark->pPr;
    Props::remove(cellMark->pPr, u"w:numPr");
    setCellWidth(cellMark->tcPr, QStringLiteral("dxa"), columnWidth);

    std::vector<Atom> atoms;
    atoms.reserve(size_t(rows * (cols + 1)));
    // Each cell is only its cell-end atom, so it starts empty. All cells share one MarkInfo and
    // all rows one RowInfo and TableInfo. For example, 2 rows by 3 columns make 2 × (3 + 1) = 8
    // atoms.
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c)
            atoms.push_back(Atom::cellEnd(cellMark, format));
        atoms.push_back(Atom::rowEnd(row, format));
    }
    const int count = int(atoms.size());
    model.insert(pos, std::move(atoms));
    m_document->markDirty();
    // Only with a selection is the cursor moved, into the new table's first cell.
    if (m_selection)
        m_selection->select(pos, pos);
    return WordTable(*m_document, model.track(pos, pos + count));
}

// The selection's Tables passes the selection itself, so Add uses its typing format and moves it
// into the new table.
WordTables WordSelection::Tables() { return WordTables(document(), model().track(start(), end()), this); }

// A range's Tables shares the range's own LiveRange and has no selection to move.
WordTables WordRange::Tables() { return WordTables(*m_document, m_range, nullptr); }

// The whole document's Tables tracks the story from 0 to its size.
WordTables WordDocument::Tables() { return WordTables(*this, m_model->track(0, m_model->size()), nullptr); }

// ---------------------------------------------------------------- table styles

namespace {

// Returns an empty id when the table names no style.
QString styleNamed(const XmlElement& tblPr)
{
    const XmlElement* style = Props::get(tblPr, u"w:tblStyle");
    return style ? style->attribute(u"w:val") : QString();
}

/// The first child `name` of `element`, made as its first child when it has none.
XmlElement& firstChild(XmlElement& element, const QString& name)
{
    // The new child goes first, where w:pPr, w:rPr and w:tcPr stand in their parents by the
    // schema.
    if (XmlElement* existing = element.child(name))
        return *existing;
    return *element.children.insert(element.children.begin(), XmlElement(name));
}

/// The parts of a table a style formats, from the lowest precedence to the highest; the whole table's formatting
/// lies under them all.
enum TablePart
{
    // StyledCells::at overlays the parts in this order, so later parts win. kTableParts counts the
    // parts and sizes the arrays indexed by them.
    Band1Vert,
    Band2Vert,
    Band1Horz,
    Band2Horz,
    FirstCol,
    LastCol,
    FirstRow,
    LastRow,
    NeCell,
    NwCell,
    SeCell,
    SwCell,
    kTableParts
};
// The w:type names of the style's parts, in the order of TablePart; they are the keys looked up in
// TableStyle::parts.
const char16_t* const kPartTypes[kTableParts] = { u"band1Vert", u"band2Vert", u"band1Horz", u"band2Horz", u"firstCol",
    u"lastCol", u"firstRow", u"lastRow", u"neCell", u"nwCell", u"seCell", u"swCell" };

/// The parts of its style a table has switched on (w:tblLook) and how many rows and columns a band holds. A table
/// without a look reads as the look of no bits: bands, and no other part.
struct TableLook
{
    // The defaults are the look of no bits: bands on, every other part off.
    bool firstRow = false;
    bool lastRow = false;
    bool firstColumn = false;
    bool lastColumn = false;
    bool rowBands = true;
    bool columnBands = true;
    // Band sizes count rows or columns per band; lookOf makes them at least 1, since
    // StyledCells::at divides by them.
    int rowBand = 1;
    int columnBand = 1;
};

// Any other value, including an absent attribute, counts as off.
bool isOn(const QString& value) { return value == u"1" || value == u"true" || value == u"on"; }

/// The look of a table of properties `tblPr` (its own over its style's). Word writes the switches as attributes and,
/// for older readers, as bits of w:val; files of older writers hold the bits only.
TableLook lookOf(const XmlElement& tblPr)
{
    TableLook look;
    if (const XmlElement* given = Props::get(tblPr, u"w:tblLook")) {
        const char16_t* const names[]
            = { u"w:firstRow", u"w:lastRow", u"w:firstColumn", u"w:lastColumn", u"w:noHBand", u"w:noVBand" };
        // If any of the six attributes is present, the attributes decide and absent ones count as
        // off. w:val is then ignored.
        if (std::any_of(
                std::begin(names), std::end(names), [&](const char16_t* n) { return given->hasAttribute(n); })) {
            look.firstRow = isOn(given->attribute(u"w:firstRow"));
            look.lastRow = isOn(given->attribute(u"w:lastRow"));
            look.firstColumn = isOn(given->attribute(u"w:firstColumn"));
            look.lastColumn = isOn(given->attribute(u"w:lastColumn"));
            look.rowBands = !isOn(given->attribute(u"w:noHBand"));
            look.columnBands = !isOn(given->attribute(u"w:noVBand"));
        } else {
            // w:val is read as hex. For example, "04A0" is 0x400 | 0x80 | 0x20: first row and
            // first column on, column bands off, row bands on.
            const uint bits = given->attribute(u"w:val").toUInt(nullptr, 16);
            look.firstRow = bits & 0x20;
            look.lastRow = bits & 0x40;
            look.firstColumn = bits & 0x80;
            look.lastColumn = bits & 0x100;
            look.rowBands = !(bits & 0x200);
            look.columnBands = !(bits & 0x400);
        }
    }
    // A missing band size means 1, and a size under 1 is raised to 1.
    const auto bandSize = [&](const char16_t* name) {
        const XmlElement* size = Props::get(tblPr, name);
        return size ? std::max(1, size->attribute(u"w:val").toInt()) : 1;
    };
    look.rowBand = bandSize(u"w:tblStyleRowBandSize");
    look.columnBand = bandSize(u"w:tblStyleColBandSize");
    return look;
}

/// Which sides of a cell lie on the edge of a part of its table.
struct Edges
{
    // The defaults put a cell on every edge, as in a corner part, which is a single cell.
    bool top = true;
    bool bottom = true;
    bool left = true;
    bool right = true;
};

/// A part's cell properties for one of its cells: the borders inside the part (insideH, insideV) become the sides of
/// the cell that lie inside it, the part's own sides those on its edge.
XmlElement partCellProperties(const XmlElement& tcPr, Edges edges)
{
    // A part without w:tcBorders gives its cell properties unchanged.
    const XmlElement* borders = Props::get(tcPr, u"w:tcBorders");
    if (!borders)
        return tcPr;
    // If the part uses w:start/w:end, the sides are written under those names; otherwise under
    // w:left/w:right. The other spelling is read as an alias on the edge.
    const bool startEnd = borders->child(u"w:start") || borders->child(u"w:end");
    const QString leftName = startEnd ? QStringLiteral("w:start") : QStringLiteral("w:left");
    const QString rightName = startEnd ? QStringLiteral("w:end") : QStringLiteral("w:right");
    const auto side = [&](bool onEdge, const QString& name, QStringView alias, QStringView inside) {
        // A side on the part's edge takes the part's own border; a side inside the part takes
        // w:insideH or w:insideV, renamed to that side. For example, a middle cell of the first
        // row takes w:insideV as its left and right borders.
        const XmlElement* from = onEdge ? borders->child(name) : borders->child(inside);
        if (onEdge && !from)
            from = borders->child(alias);
        if (!from)
            return std::optional<XmlElement>();
        XmlElement border = *from;
        border.name = name;
        return std::optional(border);
    };
    XmlElement cellBorders(QStringLiteral("w:tcBorders"));
    for (const std::optional<XmlElement>& border : { side(edges.top, QStringLiteral("w:top"), u"w:top", u"w:insideH"),
             side(edges.left, leftName, startEnd ? u"w:left" : u"w:start", u"w:insideV"),
             side(edges.bottom, QStringLiteral("w:bottom"), u"w:bottom", u"w:insideH"),
             side(edges.right, rightName, startEnd ? u"w:right" : u"w:end", u"w:insideV") })
        if (border)
            cellBorders.children.push_back(*border);
    // Diagonal borders apply to each cell as they are, whatever its edges.
    for (const XmlElement& diagonal : borders->children)
        if (diagonal.name == u"w:tl2br" || diagonal.name == u"w:tr2bl")
            cellBorders.children.push_back(diagonal);
    XmlElement cell = tcPr;
    Props::set(cell, std::move(cellBorders));
    return cell;
}

/// What a table's style gives each of its cells by the parts of the table it lies in (TableStyle::parts, as the
/// table's look switches them on), over what it gives the whole table. Worked out once for each kind of place a cell
/// takes in its table.
class StyledCells
{
public:
    // The look is read once from the table's properties and applies to every cell asked for.
    StyledCells(const WordStyles::TableStyle& style, const XmlElement& tblPr)
        : m_style(&style)
        , m_look(lookOf(tblPr))
    {
    }

    /// The cell `cell` of `cells` in row `row` of `rows`.
    const WordStyles::TableStylePart& at(int row, int rows, int cell, int cells)
    {
        // For each part, `in` holds the cell's edges within that part when the cell lies in it,
        // and nothing otherwise.
        const TableLook& look = m_look;
        std::array<std::optional<Edges>, kTableParts> in;
        const Edges table { row == 0, row == rows - 1, cell == 0, cell == cells - 1 };
        const bool firstRow = look.firstRow && row == 0;
        const bool lastRow = look.lastRow && row == rows - 1;
        const bool firstCol = look.firstColumn && cell == 0;
        const bool lastCol = look.lastColumn && cell == cells - 1;
        // Banded rows skip the first and last rows when those parts are on, and count from the
        // first banded row. For example, with the first row on and bands of 1, row 1 is band 1,
        // row 2 band 2 and row 3 band 1; with bands of 2, rows 1 and 2 form band 1, with row 1 on
        // its top edge and row 2 on its bottom edge.
        if (look.rowBands && !firstRow && !lastRow) {
            const int index = row - (look.firstRow ? 1 : 0);
            const int lastBanded = rows - 1 - (look.lastRow ? 1 : 0);
            in[(index / look.rowBand) % 2 ? Band2Horz : Band1Horz] = Edges { index % look.rowBand == 0,
                index % look.rowBand == look.rowBand - 1 || row == lastBanded, table.left, table.right };
        }
        // Column bands work like row bands, across the cells of the row.
        if (look.columnBands && !firstCol && !lastCol) {
            const int index = cell - (look.firstColumn ? 1 : 0);
            const int lastBanded = cells - 1 - (look.lastColumn ? 1 : 0);
            in[(index / look.columnBand) % 2 ? Band2Vert : Band1Vert] = Edges { table.top, table.bottom,
                index % look.columnBand == 0, index % look.columnBand == look.columnBand - 1 || cell == lastBanded };
        }
        if (firstCol)
            in[FirstCol] = Edges { table.top, table.bottom, true, true };
        if (lastCol)
            in[LastCol] = Edges { table.top, table.bottom, true, true };
        if (firstRow)
            in[FirstRow] = Edges { true, true, table.left, table.right };
        if (lastRow)
            in[LastRow] = Edges { true, true, table.left, table.right };
        // A corner part applies only when both its row part and its column part are on for this
        // cell.
        if (firstRow && lastCol)
            in[NeCell] = Edges {};
        if (firstRow && firstCol)
            in[NwCell] = Edges {};
        if (lastRow && lastCol)
            in[SeCell] = Edges {};
        if (lastRow && firstCol)
            in[SwCell] = Edges {};

        // Each part takes 5 bits, a presence bit and four edge bits, so the 12 parts fit in 60
        // bits. Cells whose key is the same share one worked-out format.
        quint64 key = 0;
        for (const std::optional<Edges>& edges : in)
            key = key << 5
                | (edges ? 16u | edges->top << 3 | edges->bottom << 2 | edges->left << 1 | edges->right : 0u);
        auto found = m_formats.find(key);
        if (found != m_formats.end())
            return found->second;
        // The style's whole-table properties lie at the bottom. Each part the cell is in and the
        // style defines is overlaid in TablePart order, with its borders fitted to the cell's
        // edges.
        WordStyles::TableStylePart format { m_style->tcPr, m_style->pPr, m_style->rPr };
        for (int part = 0; part < kTableParts; ++part) {
            if (!in[size_t(part)])
                continue;
            const auto given = m_style->parts.find(QString::fromUtf16(kPartTypes[part]));
            if (given == m_style->parts.end())
                continue;
            format.tcPr = WordStyles::overlay(format.tcPr, partCellProperties(given->second.tcPr, *in[size_t(part)]));
            format.pPr = WordStyles::overlay(format.pPr, given->second.pPr);
            format.rPr = WordStyles::overlay(format.rPr, given->second.rPr);
        }
        // The result stays in the map, so the returned reference stays valid as long as this
        // StyledCells lives.
        return m_formats.emplace(key, std::move(format)).first->second;
    }

private:
    const WordStyles::TableStyle* m_style;
    TableLook m_look;
    std::map<quint64, WordStyles::TableStylePart> m_formats;
};

/// The font slots of w:rFonts, each a name and a theme font.
const std::pair<const char16_t*, const char16_t*> kFontSlots[] = { { u"w:ascii", u"w:asciiTheme" },
    { u"w:hAnsi", u"w:hAnsiTheme" }, { u"w:eastAsia", u"w:eastAsiaTheme" }, { u"w:cs", u"w:cstheme" } };

/// The run properties a table's style gives a run of its cells: a paragraph style (with the styles it is based on, up
/// to Normal) and a character style come before a table style in Word's order, so the table's give only what those
/// leave unsaid; the run's own properties come over them. Each result is worked out once, and the objects a result
/// was worked out from must outlive this.
class StyledRuns
{
public:
    explicit StyledRuns(DocModel& model)
        : m_model(&model)
    {
    }

    /// `rp` under what `table` (the style's run properties for the cell) gives it in a paragraph of style
    /// `paragraphStyle`; `rp` itself when that is nothing.
    PropsPtr apply(const XmlElement& table, const QString& paragraphStyle, const PropsPtr& rp)
    {
        // A table style that gives the cell no run properties leaves the run's own properties as
        // they are, down to the same pointer.
        if (table.children.empty())
            return rp;
        const XmlElement& given = unstyled(table, paragraphStyle, characterStyle(*rp));
        // Results are cached by the addresses of the kept table properties and the run's
        // properties, so runs that shared one property object still share one afterwards.
        auto found = m_runs.find({ &given, rp.get() });
        if (found == m_runs.end())
            found = m_runs
                        .emplace(std::pair { &given, rp.get() },
                            std::make_shared<const XmlElement>(WordStyles::overlay(given, *rp)))
                        .first;
        return found->second;
    }

    // Works like the pointer form, for run properties kept as XML, without caching the overlay.
    XmlElement apply(const XmlElement& table, const QString& paragraphStyle, const XmlElement& rPr)
    {
        return WordStyles::overlay(unstyled(table, paragraphStyle, characterStyle(rPr)), rPr);
    }

private:
    static QString characterStyle(const XmlElement& rPr)
    {
        const XmlElement* style = Props::get(rPr, u"w:rStyle");
        return style ? style->attribute(u"w:val") : QString();
    }

    /// `table` less what the styles give.
    const XmlElement& unstyled(const XmlElement& table, const QString& paragraphStyle, const QString& characterStyle)
    {
        // The kept table properties are cached per table element and pair of style ids, so each
        // combination is worked out once.
        const auto key = std::tuple { &table, paragraphStyle, characterStyle };
        auto found = m_unstyled.find(key);
        if (found != m_unstyled.end())
            return found->second;
        // The paragraph style's run properties, with the character style's over them, are what the
        // table style may not override.
        const XmlElement styled = WordStyles::overlay(WordStyles::runProperties(*m_model, paragraphStyle, u"paragraph"),
            WordStyles::runProperties(*m_model, characterStyle, u"character"));
        XmlElement left(QStringLiteral("w:rPr"));
        for (const XmlElement& property : table.children) {
            const XmlElement* said = Props::get(styled, property.name);
            if (!said) {
                // A property neither style gives stays as the table gives it.
                left.children.push_back(property);
            } else if (property.name == u"w:rFonts") {
                // Fonts are given slot by slot.
                XmlElement fonts = property;
                // For example, a table style giving w:ascii and w:eastAsia, under a paragraph
                // style giving w:eastAsia, keeps only w:ascii. A w:rFonts left with no attributes
                // is dropped.
                for (const auto& [name, theme] : kFontSlots)
                    if (said->hasAttribute(name) || said->hasAttribute(theme)) {
                        fonts.removeAttribute(name);
                        fonts.removeAttribute(theme);
                    }
                if (!fonts.attributes.empty())
                    left.children.push_back(std::move(fonts));
            }
        }
        // Any other property the styles give is dropped, so the run keeps the styles' value.
        return m_unstyled.emplace(key, std::move(left)).first->second;
    }

    DocModel* m_model;
    std::map<std::tuple<const XmlElement*, QString, QString>, XmlElement> m_unstyled;
    std::map<std::pair<const XmlElement*, const XmlElement*>, PropsPtr> m_runs;
};

// Returns an empty id when the paragraph names no style.
QString paragraphStyle(const XmlElement& pPr)
{
    const XmlElement* style = Props::get(pPr, u"w:pStyle");
    return style ? style->attribute(u"w:val") : QString();
}

/// What the styles of a stretch of the story give its tables, each style read once.
class TableStyleWriter
{
public:
    explicit TableStyleWriter(DocModel& model)
        : m_model(&model)
        , m_runs(model)
    {
    }

    // Each style id is read from the model once per writer.
    const WordStyles::TableStyle& style(const QString& styleId)
    {
        auto found = m_styles.find(styleId);
        if (found == m_styles.end())
            found = m_styles.emplace(styleId, WordStyles::tableStyle(*m_model, styleId)).first;
        return found->second;
    }

    /// The cells of a table of style `styleId` whose properties, its own over its style's, are `tblPr`. Lives as long
    /// as this writer.
    StyledCells& cells(const QString& styleId, const XmlElement& tblPr)
    {
        // A deque keeps existing elements where they are when another is added, so references
        // handed out earlier stay valid.
        return m_cells.emplace_back(style(styleId), tblPr);
    }

    StyledRuns& runs() { return m_runs; }

private:
    DocModel* m_model;
    std::map<QString, WordStyles::TableStyle> m_styles;
    std::deque<StyledCells> m_cells;
    StyledRuns m_runs;
};

/// Gives the runs of a paragraph kept as XML, and its mark, what `format` gives them. Runs of text boxes and tables
/// inside it are their own.
void writeOnRuns(XmlElement& content, StyledRuns& runs, const XmlElement& format, const QString& style)
{
    // A w:r's own children are not visited, so text boxes and pictures inside a run keep their
    // runs. Other containers, such as hyperlinks, are searched recursively.
    for (XmlElement& child : content.children) {
        if (child.name == u"w:r") {
            XmlElement& rPr = firstChild(child, QStringLiteral("w:rPr"));
            rPr = runs.apply(format, style, rPr);
        } else if (child.name == u"w:pPr") {
            // The paragraph mark's run properties get the format too. They are made only when
            // there is something to give.
            if (XmlElement* mark = child.child(u"w:rPr"))
                *mark = runs.apply(format, style, *mark);
            else if (!format.children.empty())
                Props::set(child, runs.apply(format, style, XmlElement(QStringLiteral("w:rPr"))));
        } else if (!child.isText()) {
            writeOnRuns(child, runs, format, style);
        }
    }
}

/// Writes its style on a table kept as XML (w:tbl): its properties, its cells' and those of the paragraphs and runs its
/// cells hold. Tables nested in its cells are left to their own visit.
bool writeOnXml(TableStyleWriter& writer, XmlElement& table)
{
    // A table without a named style is left alone and reports false.
    XmlElement* tblPr = table.child(u"w:tblPr");
    if (!tblPr || !Props::get(*tblPr, u"w:tblStyle"))
        return false;
    const QString styleId = styleNamed(*tblPr);
    // The style reference is removed, and the style's table properties are put under the table's
    // own, so the table keeps the same look without the style.
    Props::remove(*tblPr, u"w:tblStyle");
    *tblPr = WordStyles::overlay(writer.style(styleId).tblPr, *tblPr);
    StyledCells& styled = writer.cells(styleId, *tblPr);
    const auto count = [](const XmlElement& parent, const char16_t* name) {
        return int(std::count_if(
            parent.children.begin(), parent.children.end(), [&](const XmlElement& c) { return c.name == name; }));
    };
    // Row and column numbers count only w:tr and w:tc children, and each row counts its own cells,
    // so rows of different lengths get their own last column.
    const int rows = count(table, u"w:tr");
    int row = 0;
    for (XmlElement& tr : table.children) {
        if (tr.name != u"w:tr")
            continue;
        const int cells = count(tr, u"w:tc");
        int column = 0;
        for (XmlElement& cell : tr.children) {
            if (cell.name != u"w:tc")
                continue;
            const WordStyles::TableStylePart& format = styled.at(row, rows, column++, cells);
            XmlElement& tcPr = firstChild(cell, QStringLiteral("w:tcPr"));
            tcPr = WordStyles::overlay(format.tcPr, tcPr);
            // Only paragraphs directly in the cell are styled.
            for (XmlElement& paragraph : cell.children)
                if (paragraph.name == u"w:p") {
                    XmlElement& pPr = firstChild(paragraph, QStringLiteral("w:pPr"));
                    // The paragraph's own style is read before the overlay, so a style that the
                    // table style's paragraph properties add is not the one used.
                    const QString style = paragraphStyle(pPr);
                    pPr = WordStyles::overlay(format.pPr, pPr);
                    if (!format.rPr.children.empty())
                        writeOnRuns(paragraph, writer.runs(), format.rPr, style);
                }
        }
        ++row;
    }
    return true;
}

/// Whether an atom stands for run content whose run properties print (text, objects, fields).
bool isRunContent(AtomKind kind)
{
    // Paragraph and cell marks are not in this list; writeDirect adds each mark to its paragraph's
    // runs itself.
    return kind == AtomKind::Char || kind == AtomKind::Tab || kind == AtomKind::Break || kind == AtomKind::Object
        || kind == AtomKind::FieldBegin || kind == AtomKind::FieldSeparator || kind == AtomKind::FieldEnd;
}

} // namespace

bool WordTableStyles::writeDirect(WordDocument& document, int start, int end)
{
    // The model-level pass does the work; the document is marked dirty only if something changed.
    const bool changed = writeDirect(document.model(), start, end);
    if (changed)
        document.markDirty();
    return changed;
}

// Returns whether any table in [start, end), in the story or inside atoms kept as XML, had its
// style written onto it.
bool WordTableStyles::writeDirect(DocModel& model, int start, int end)
{
    TableStyleWriter writer(model);
    bool changed = false;
    for (const TableLayout& table : model.tables(start, end)) {
        if (table.end <= start || table.start >= end)
            continue;
        // Tables written one after the other read as one, each row keeping the properties of the table it came from
        // and taking its place among that table's rows.
        struct Written
        {
            std::shared_ptr<const TableInfo> info;
            StyledCells* cells = nullptr;
            int rows = 0;
            int row = 0;
        };
        // Rows are counted per TableInfo, so each original table's rows are numbered within that
        // table: first, last and bands follow the table a row came from.
        std::map<const TableInfo*, Written> written;
        for (const TableLayout::Row& row : table.rows)
            if (const auto& info = model.atom(row.rowEnd).row->table)
                ++written[info.get()].rows;
        for (const TableLayout::Row& row : table.rows) {
            const RowInfo& rowInfo = *model.atom(row.rowEnd).row;
            // Rows without a table or without a table style are left as they are.
            if (!rowInfo.table || !Props::get(rowInfo.table->tblPr, u"w:tblStyle"))
                continue;
            Written& known = written[rowInfo.table.get()];
            // The first row of each TableInfo makes the styled copy and its StyledCells. Later
            // rows of that table are pointed at the same copy, so they keep sharing one.
            if (!known.info) {
                const QString styleId = styleNamed(rowInfo.table->tblPr);
                auto info = std::make_shared<TableInfo>(*rowInfo.table);
                Props::remove(info->tblPr, u"w:tblStyle");
                info->tblPr = WordStyles::overlay(writer.style(styleId).tblPr, info->tblPr);
                known.cells = &writer.cells(styleId, info->tblPr);
                known.info = std::move(info);
            }
            auto edited = std::make_shared<RowInfo>(rowInfo);
            edited->table = known.info;
            model.setRow(row.rowEnd, std::move(edited));
            const int cells = int(row.cellEnds.size());
            for (int column = 0; column < cells; ++column) {
                const WordStyles::TableStylePart& format = known.cells->at(known.row, known.rows, column, cells);
                std::vector<int> runs;
                // A cell runs from the row's start, or from the position after the previous cell
                // end, through its own cell end.
                for (int pos = column == 0 ? row.start : row.cellEnds[size_t(column - 1)] + 1;
                     pos <= row.cellEnds[size_t(column)]; ++pos) {
                    const Atom& atom = model.atom(pos);
                    if (isRunContent(atom.kind))
                        runs.push_back(pos);
                    // Run content is gathered until a mark closes its paragraph. Then the whole
                    // paragraph's runs, the mark included, take the table's run properties under
                    // that paragraph's own style.
                    if (!atom.isMark())
                        continue;
                    const QString style = paragraphStyle(atom.mark->pPr);
                    auto mark = std::make_shared<MarkInfo>(*atom.mark);
                    mark->pPr = WordStyles::overlay(format.pPr, mark->pPr);
                    // Only a cell end carries the cell's properties, so only it gets the style's
                    // tcPr.
                    if (atom.kind == AtomKind::CellEnd)
                        mark->tcPr = WordStyles::overlay(format.tcPr, mark->tcPr);
                    model.setMark(pos, std::move(mark));
                    runs.push_back(pos);
                    for (int run : runs)
                        model.setRunProps(run, writer.runs().apply(format.rPr, style, model.atom(run).rp));
                    runs.clear();
                }
            }
            ++known.row;
            changed = true;
        }
    }
    // Tables kept as XML inside object, block and paragraph-object atoms are styled on a copy. The
    // atom is replaced only if some table in it changed.
    for (int pos = start; pos < end && pos < model.size(); ++pos) {
        const Atom& atom = model.atom(pos);
        if ((atom.kind != AtomKind::Object && atom.kind != AtomKind::Block && atom.kind != AtomKind::ParagraphObject)
            || !atom.xml)
            continue;
        XmlElement xml = *atom.xml;
        bool written = false;
        xml.forEach([&](XmlElement& e) {
            if (e.name == u"w:tbl")
                written = writeOnXml(writer, e) || written;
        });
        if (!written)
            continue;
        Atom edited = atom;
        edited.xml = std::make_shared<const XmlElement>(std::move(xml));
        WordSpans::replace(model, pos, pos + 1, { std::move(edited) });
        changed = true;
    }
    return changed;
}

// Copies what a run's character style gives onto the run's own properties, but only for properties
// its table style gives some cell. The run thereby keeps those values over the table style's.
// Returns whether any run changed.
bool WordTableStyles::keepCharacterStyles(WordDocument& document, int start, int end)
{
    DocModel& model = document.model();
    std::map<QString, std::set<QString>> givenByTable; // the run properties each table style gives some cell
    std::map<QString, XmlElement> givenByCharacter;
    bool changed = false;
    for (const TableLayout& table : model.tables(start, end)) {
        for (const TableLayout::Row& row : table.rows) {
            const RowInfo& rowInfo = *model.atom(row.rowEnd).row;
            if (!rowInfo.table || !Props::get(rowInfo.table->tblPr, u"w:tblStyle"))
                continue;
            const QString styleId = styleNamed(rowInfo.table->tblPr);
            auto given = givenByTable.find(styleId);
            if (given == givenByTable.end()) {
                // Each table style's set of run property names is read once, from its whole-table
                // and part run properties.
                const WordStyles::TableStyle style = WordStyles::tableStyle(model, styleId);
                std::set<QString> names;
                for (const XmlElement& property : style.rPr.children)
                    names.insert(property.name);
                for (const auto& [type, part] : style.parts)
                    for (const XmlElement& property : part.rPr.children)
                        names.insert(property.name);
                given = givenByTable.emplace(styleId, std::move(names)).first;
            }
            // A table style that gives no run properties cannot hide anything, so its rows are
            // skipped.
            if (given->second.empty())
                continue;
            // Only positions inside both the row and [start, end) are looked at; the row end
            // itself is left out.
            for (int pos = std::max(row.start, start); pos < row.rowEnd && pos < end; ++pos) {
                const Atom& atom = model.atom(pos);
                const XmlElement* rStyle
                    = isRunContent(atom.kind) && atom.rp ? Props::get(*atom.rp, u"w:rStyle") : nullptr;
                if (!rStyle)
                    continue;
                const QString characterStyle = rStyle->attribute(u"w:val");
                auto character = givenByCharacter.find(characterStyle);
                if (character == givenByCharacter.end())
                    character
                        = givenByCharacter
                              .emplace(characterStyle, WordStyles::runProperties(model, characterStyle, u"character"))
                              .first;
                XmlElement own = *atom.rp;
                // A property the run already sets itself is kept as it is.
                for (const XmlElement& property : character->second.children)
                    if (given->second.contains(property.name) && !Props::get(own, property.name))
                        Props::set(own, property);
                // A run with nothing to add is left with its own pointer.
                if (own == *atom.rp)
                    continue;
                model.setRunProps(pos, std::make_shared<const XmlElement>(std::move(own)));
                changed = true;
            }
        }
    }
    if (changed)
        document.markDirty();
    return changed;
}

// ---------------------------------------------------------------- rows, columns, cells

WordRows::WordRows(WordDocument& document, int start, int end)
    : m_document(&document)
    , m_start(start)
    , m_end(end)
{
}

// Rows are taken from the selected cells, once per row end, so a row with several selected cells
// is edited once. The document is marked dirty even when no row is selected.
void WordRows::edit(const std::function<void(XmlElement& trPr)>& change)
{
    DocModel& model = m_document->model();
    std::set<int> rowEnds;
    for (const WordTableCells::Cell& cell : WordTableCells::selected(model, m_start, m_end))
        rowEnds.insert(cell.rowEnd);
    for (int rowEnd : rowEnds) {
        auto row = std::make_shared<RowInfo>(*model.atom(rowEnd).row);
        change(row->trPr);
        model.setRow(rowEnd, std::move(row));
    }
    m_document->markDirty();
}

// w:tblHeader repeats the row at the top of each page the table runs onto.
void WordRows::HeadingFormat(bool value)
{
    edit([value](XmlElement& trPr) {
        if (value)
            Props::set(trPr, XmlElement(QStringLiteral("w:tblHeader")));
        else
            Props::remove(trPr, u"w:tblHeader");
    });
}

void WordRows::HeightRule(int value)
{
    // 0 removes the height, letting the row take its text's; 1 is atLeast and 2 is exact.
    if (value < 0 || value > 2)
        throw WordError::badValue("HeightRule", value);
    edit([&](XmlElement& trPr) {
        if (value == 0) {
            Props::remove(trPr, u"w:trHeight");
            return;
        }
        XmlElement height = Props::get(trPr, u"w:trHeight") ? *Props::get(trPr, u"w:trHeight")
                                                            : XmlElement(QStringLiteral("w:trHeight"));
        // A height element without a value gets 0, so a rule never stands without a height.
        if (!height.hasAttribute(u"w:val"))
            height.setAttribute(QStringLiteral("w:val"), QStringLiteral("0"));
        height.setAttribute(
            QStringLiteral("w:hRule"), value == 1 ? QStringLiteral("atLeast") : QStringLiteral("exact"));
        Props::set(trPr, std::move(height));
    });
}

void WordRows::Height(double points)
{
    // The height must be 0 to 1584 points. For example, 18 points is written as 360 twips; an
    // existing rule is kept, and a new height is atLeast.
    if (points < 0 || points > 1584)
        throw WordError::badValue("Height", points);
    edit([&](XmlElement& trPr) {
        XmlElement height = Props::get(trPr, u"w:trHeight") ? *Props::get(trPr, u"w:trHeight")
                                                            : XmlElement(QStringLiteral("w:trHeight"));
        height.setAttribute(QStringLiteral("w:val"), QString::number(WordUnits::pointsToTwips(points)));
        if (!height.hasAttribute(u"w:hRule"))
            height.setAttribute(QStringLiteral("w:hRule"), QStringLiteral("atLeast"));
        Props::set(trPr, std::move(height));
    });
}

WordColumns::WordColumns(WordDocument& document, int start, int end)
    : m_document(&document)
    , m_start(start)
    , m_end(end)
{
}

namespace {

/// Calls `change` with the tcPr of every cell in the selected cells' columns, table by table.
void editColumns(WordDocument& document, int start, int end, const std::function<void(XmlElement& tcPr)>& change,
    const std::function<void(const TableLayout&, const std::set<int>&)>& afterTable = {})
{
    // Columns are cell indexes within a row, not grid columns, so in a row with spans the same
    // index can fall under a different grid column. Rows too short for an index are skipped.
    DocModel& model = document.model();
    std::map<int, std::set<int>> columnsOfTable;
    for (const WordTableCells::Cell& cell : WordTableCells::selected(model, start, end))
        columnsOfTable[cell.table].insert(cell.column);
    for (const auto& [t, columns] : columnsOfTable) {
        const TableLayout table = model.tables()[size_t(t)];
        for (const TableLayout::Row& row : table.rows)
            for (int c : columns)
                if (c < int(row.cellEnds.size()))
                    editCell(document, row.cellEnds[size_t(c)], change);
        // afterTable runs once per table, after that table's cells are edited.
        if (afterTable)
            afterTable(table, columns);
    }
}

} // namespace

void WordColumns::PreferredWidthType(int value)
{
    if (value < 1 || value > 3)
        throw WordError::badValue("PreferredWidthType", value);
    // 1 is auto, 2 percent, 3 points.
    const QString type = value == 1 ? QStringLiteral("auto")
        : value == 2                ? QStringLiteral("pct")
                                    : QStringLiteral("dxa");
    editColumns(*m_document, m_start, m_end, [&](XmlElement& tcPr) {
        const XmlElement* current = Props::get(tcPr, u"w:tcW");
        // The number in w:w is kept as it stands for percent and points, whatever unit it was in;
        // auto writes 0.
        setCellWidth(tcPr, type, current && value != 1 ? current->attribute(u"w:w").toInt() : 0);
    });
}

void WordColumns::PreferredWidth(double value)
{
    if (value < 0)
        throw WordError::badValue("PreferredWidth", value);
    std::optional<int> gridTwips;
    editColumns(
        *m_document, m_start, m_end,
        [&](XmlElement& tcPr) {
            const XmlElement* current = Props::get(tcPr, u"w:tcW");
            const QString type = current ? current->attribute(u"w:type", QStringLiteral("dxa")) : QStringLiteral("dxa");
            // A cell in percent stays in percent; any other cell is set in twips.
            if (type == QLatin1String("pct")) {
                setCellWidth(tcPr, type, qRound(value * 50)); // fiftieths of a percent
            } else {
                setCellWidth(tcPr, QStringLiteral("dxa"), WordUnits::pointsToTwips(value));
                gridTwips = WordUnits::pointsToTwips(value);
            }
        },
        [&](const TableLayout& table, const std::set<int>& columns) {
            // The grid columns at those indexes get the same twips, so the grid agrees with the
            // cells.
            if (gridTwips)
                setGridWidths(*m_document, table, columns, *gridTwips);
        });
}

WordCells::WordCells(WordDocument& document, int start, int end)
    : m_document(&document)
    , m_start(start)
    , m_end(end)
{
}

void WordCells::SetWidth(double points, int rulerStyle)
{
    // The width must be greater than 0 and at most 1584 points. Only ruler style 0 is accepted.
    if (points <= 0 || points > 1584)
        throw WordError::badValue("SetWidth", points);
    if (rulerStyle != 0)
        throw WordError::badValue("RulerStyle", rulerStyle);
    DocModel& model = m_document->model();
    const int twips = WordUnits::pointsToTwips(points);
    const std::vector<WordTableCells::Cell> cells = WordTableCells::selected(model, m_start, m_end);
    std::map<int, std::set<int>> columnsOfTable;
    for (const WordTableCells::Cell& cell : cells) {
        editCell(
            *m_document, cell.cellEnd, [&](XmlElement& tcPr) { setCellWidth(tcPr, QStringLiteral("dxa"), twips); });
        // The grid columns with the selected cells' indexes take the same width, table by table.
        columnsOfTable[cell.table].insert(cell.column);
    }
    for (const auto& [t, columns] : columnsOfTable)
        setGridWidths(*m_document, model.tables()[size_t(t)], columns, twips);
}

void WordCells::Merge()
{
    DocModel& model = m_document->model();
    const std::vector<WordTableCells::Cell> cells = WordTableCells::selected(model, m_start, m_end);
    // Fewer than two selected cells is not an error; nothing happens.
    if (cells.size() < 2)
        return;
    for (size_t i = 1; i < cells.size(); ++i) {
        // The cells must lie in one column of one table, in consecutive rows. selected returns
        // them by row, so each must be the row after the previous one.
        if (cells[i].table != cells[0].table || cells[i].column != cells[0].column
            || cells[i].row != cells[i - 1].row + 1)
            throw WordError(WordError::Reason::BadValue, QStringLiteral("只能合併同一欄中相連的儲存格"));
    }
    // Bottom to top: taking a lower cell's text out leaves the cells above where they are.
    std::vector<std::vector<Atom>> moved;
    // Each lower cell's text, without its cell end, is taken out, so the cell stays as an empty
    // cell. Empty cells give nothing, and the texts are collected in top-to-bottom order.
    for (size_t i = cells.size() - 1; i >= 1; --i) {
        const int cellEnd = cells[i].cellEnd;
        const int cellStart = model.cellStart(cellEnd);
        if (cellStart < cellEnd) {
            std::vector<Atom> content(model.atoms().begin() + cellStart, model.atoms().begin() + cellEnd);
            model.erase(cellStart, cellEnd);
            moved.insert(moved.begin(), std::move(content));
        }
    }
    const int topEnd = cells[0].cellEnd;
    std::vector<Atom> joined;
    // A split mark goes before each moved text except the first when the top cell is empty. For
    // example, "A", "B" and "C" become "A¶B¶C" in the top cell.
    bool first = model.cellStart(topEnd) == topEnd;
    for (std::vector<Atom>& content : moved) {
        if (!first)
            joined.push_back(model.splitMarkFor(topEnd));
        first = false;
        std::move(content.begin(), content.end(), std::back_inserter(joined));
    }
    if (!joined.empty())
        model.insert(topEnd, std::move(joined));
    // The positions changed: find the cells again by row and column.
    const TableLayout table = model.tables()[size_t(cells[0].table)];
    for (size_t i = 0; i < cells.size(); ++i) {
        const TableLayout::Row& row = table.rows[size_t(cells[i].row)];
        editCell(*m_document, row.cellEnds[size_t(cells[i].column)], [&](XmlElement& tcPr) {
            XmlElement merge(QStringLiteral("w:vMerge"));
            // The top cell starts the merge; each cell below it gets a bare w:vMerge, which
            // continues it.
            if (i == 0)
                merge.setAttribute(QStringLiteral("w:val"), QStringLiteral("restart"));
            Props::set(tcPr, std::move(merge));
        });
    }
}

WordRows WordSelection::Rows() { return WordRows(document(), start(), end()); }

WordColumns WordSelection::Columns() { return WordColumns(document(), start(), end()); }

WordCells WordSelection::Cells() { return WordCells(document(), start(), end()); }

void WordSelection::Orientation(int value)
{
    // 0 is horizontal and 1 vertical; vertical text is written as tbRlV.
    if (value != 0 && value != 1)
        throw WordError::badValue("Orientation", value);
    const std::vector<WordTableCells::Cell> cells = WordTableCells::selected(model(), start(), end());
    // A selection that touches no cell is an error, rather than doing nothing.
    if (cells.empty())
        throw WordError(WordError::Reason::BadValue, QStringLiteral("選取範圍不在表格中"));
    for (const WordTableCells::Cell& cell : cells) {
        editCell(document(), cell.cellEnd, [&](XmlElement& tcPr) {
            if (value == 0)
                Props::remove(tcPr, u"w:textDirection");
            else
                Props::set(tcPr, Props::valElement(QStringLiteral("w:textDirection"), QStringLiteral("tbRlV")));
        });
    }
}

void WordSelection::SplitTable()
{
    DocModel& m = model();
    const int pos = start();
    for (const TableLayout& table : m.tables()) {
        for (const TableLayout::Row& row : table.rows) {
            // Only the first row holding the selection's start is used; a row covers its start
            // through its row end.
            if (pos < row.start || pos > row.rowEnd)
                continue;
            // A paragraph of the body: no cell, no list, the table's first cell's run format.
            auto mark = std::make_shared<MarkInfo>();
            // The new mark goes before that row, so the rows above form one table and this row and
            // those after it form another. The selection is put on the new paragraph.
            m.insert(row.start, { Atom::paragraphEnd(std::move(mark), m.atom(row.start).rp) });
            select(row.start, row.start);
            document().markDirty();
            return;
        }
    }
    // The selection's start lies in no row of any table.
    throw WordError(WordError::Reason::BadValue, QStringLiteral("選取範圍不在表格中"));
}
