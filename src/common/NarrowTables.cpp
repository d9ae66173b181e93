#include "common/NarrowTables.h"

#include "common/QuestionParts.h"
#include "platform/word/format/WordTables.h"
#include "platform/word/model/DocModel.h"
#include "platform/word/model/WordMeasures.h"

#include <QStringList>

#include <algorithm>

namespace NarrowTables {

namespace {

using WordMeasures::gridColumns;
using WordMeasures::twipsOf;

/// Whether a cell of properties `tcPr` runs its text down the cell (w:textDirection tbRl, btLr, ...): its lines run
/// along its row's height, which no column narrows.
bool runsDown(const XmlElement& tcPr)
{
    const XmlElement* direction = Props::get(tcPr, u"w:textDirection");
    const QString value = direction ? direction->attribute(u"w:val") : QString();
    return !value.isEmpty() && value != u"lrTb" && value != u"lrTbV" && value != u"tb" && value != u"tbV";
}

/// The text of a cell as the narrowing reads it: the width of its first character, points (0 where it holds none),
/// and whether it holds more than one. A cell of one character (a manuscript grid's) has nothing to set a letter a
/// line; it prints that character where it keeps any room for it at all.
struct CellText
{
    double character = 0;
    bool several = false;
};

/// A character's width at `halfPoints` (its run's size; the document's default where it gives none): the size, half
/// that for a narrow one.
double widthAt(char16_t c, int halfPoints)
{
    const double points = std::clamp(halfPoints, 2, 3276) / 2.0;
    return c >= 0x2E80 ? points : points / 2;
}

int runSize(const XmlElement* rPr, int halfPoints)
{
    const XmlElement* size = rPr ? rPr->child(u"w:sz") : nullptr;
    const int own = size ? size->attribute(u"w:val").toInt() : 0;
    return own > 0 ? own : halfPoints;
}

/// The text in [from, to) of the story.
CellText cellText(const DocModel& model, int from, int to, int halfPoints)
{
    CellText text;
    for (int p = from; p < to; ++p) {
        const Atom& atom = model.atom(p);
        if (atom.kind != AtomKind::Char || QChar(atom.ch).isSpace() || QChar::isLowSurrogate(atom.ch))
            continue;
        if (text.character > 0) {
            text.several = true;
            break;
        }
        text.character = widthAt(atom.ch, runSize(atom.rp.get(), halfPoints));
    }
    return text;
}

/// The text that the paragraphs of `cell` (a w:tc of a table kept whole as XML) hold themselves.
CellText cellText(const XmlElement& cell, int halfPoints)
{
    CellText text;
    for (const XmlElement& paragraph : cell.children) {
        if (paragraph.name != u"w:p")
            continue;
        paragraph.forEach([&](const XmlElement& run) {
            if (run.name != u"w:r" || text.several)
                return;
            const QString characters = run.innerText().simplified().remove(QLatin1Char(' '));
            if (characters.isEmpty())
                return;
            const qsizetype count
                = std::count_if(characters.begin(), characters.end(), [](QChar c) { return !c.isLowSurrogate(); });
            text.several = text.character > 0 || count > 1;
            if (text.character == 0)
                text.character = widthAt(characters.front().unicode(), runSize(run.child(u"w:rPr"), halfPoints));
        });
    }
    return text;
}

/// Word's 10 points where the document gives no default size, in half-points.
int defaultSize(DocModel& model)
{
    return model.styles()
        .document_element()
        .child("w:docDefaults")
        .child("w:rPrDefault")
        .child("w:rPr")
        .child("w:sz")
        .attribute("w:val")
        .as_int(20);
}

/// What a narrowed table does to its cells' text.
struct Narrowed
{
    bool narrow = false; ///< a cell's text set a letter a line
    bool lost = false; ///< a cell's text not printed at all: the cell is narrower than its margins
};

void judge(Narrowed& found, const CellText& text, double room)
{
    found.lost = found.lost || (text.character > 0 && room <= 0);
    found.narrow = found.narrow || (text.several && room < text.character);
}

/// What `tbl`, a table kept whole in a cell (a nested table), narrowed to the `room` its cell leaves it as the papers
/// narrow it, does to the text of its cells, and of the tables nested in them, into `found`.
void judgeNested(Narrowed& found, const XmlElement& tbl, double room, int halfPoints)
{
    if (!tbl.child(u"w:tblGrid"))
        return;
    const std::vector<int> columns = WordMeasures::gridWidths(tbl);
    qint64 total = 0;
    for (int column : columns)
        total += column;
    const double width = total / 20.0;
    const double factor = room > 0 && width > room ? room / width : 1;
    for (const XmlElement& tr : tbl.children) {
        if (tr.name != u"w:tr")
            continue;
        WordMeasures::forEachGridCell(tr, columns, [&](const XmlElement& tc, int twips) {
            const double cellRoom = twips / 20.0 * factor - kCellMargins;
            const XmlElement* tcPr = tc.child(u"w:tcPr");
            if (!tcPr || !runsDown(*tcPr))
                judge(found, cellText(tc, halfPoints), cellRoom);
            for (const XmlElement& content : tc.children)
                if (content.name == u"w:tbl")
                    judgeNested(found, content, cellRoom, halfPoints);
        });
    }
}

/// Each grid column of `table` with the grid column each cell of its rows starts at (after the columns its row leaves
/// out before it) and how many it spans: `visit(cellStart, cellEnd, column, span)`.
template <typename Visit> void forEachCell(const DocModel& model, const TableLayout& table, Visit&& visit)
{
    for (const TableLayout::Row& row : table.rows) {
        size_t column = gridColumns(Props::get(model.atom(row.rowEnd).row->trPr, u"w:gridBefore"), 0);
        int cellStart = row.start;
        for (int cellEnd : row.cellEnds) {
            const size_t span = gridColumns(Props::get(model.atom(cellEnd).mark->tcPr, u"w:gridSpan"), 1);
            visit(cellStart, cellEnd, column, span);
            column += span;
            cellStart = cellEnd + 1;
        }
    }
}

std::vector<double> leastColumns(const DocModel& model, const TableLayout& table, size_t columns, int halfPoints)
{
    std::vector<double> least(columns, 0);
    forEachCell(model, table, [&](int cellStart, int cellEnd, size_t column, size_t span) {
        if (span != 1 || column >= columns || runsDown(model.atom(cellEnd).mark->tcPr))
            return;
        if (const double character = cellText(model, cellStart, cellEnd, halfPoints).character; character > 0)
            least[column] = std::max(least[column], character + kCellMargins);
    });
    return least;
}

/// The tables of [from, to) that a column of `column` points narrows past their text, by their number in that span,
/// with their columns: a cell too narrow for a character of its text, which it sets a letter a line, or narrower than
/// its margins, which leave its text no room at all. A table nested in a cell counts for the table that holds it.
QStringList narrowTables(
    DocModel& model, const std::vector<std::pair<int, double>>& cells, int from, int to, double column)
{
    const int halfPoints = defaultSize(model);
    QStringList found;
    int number = 0;
    for (const TableLayout& table : model.tables(from, to)) {
        if (table.start < from || table.end > to)
            continue;
        ++number;
        const TableInfo& info = *model.atom(table.rows.front().rowEnd).row->table;
        std::vector<double> grid;
        for (const XmlElement& col : info.tblGrid.children)
            if (col.name == QLatin1String("w:gridCol"))
                grid.push_back(twipsOf(&col) / 20.0);
        // A table written without a grid counts the columns its rows span.
        const int columns = grid.empty() ? int(WordTableCells::gridWidth(model, table)) : int(grid.size());
        const double room = column - std::max(0, twipsOf(Props::get(info.tblPr, u"w:tblInd"))) / 20.0;
        const std::vector<double> narrowed
            = narrowedColumns(grid, leastColumns(model, table, grid.size(), halfPoints), room);
        double width = 0;
        for (double w : grid)
            width += w;
        const double factor = room > 0 && width > room ? room / width : 1;
        Narrowed judged;
        forEachCell(model, table, [&](int cellStart, int cellEnd, size_t first, size_t span) {
            const auto cell = std::lower_bound(cells.begin(), cells.end(), cellEnd,
                [](const std::pair<int, double>& c, int pos) { return c.first < pos; });
            if (cell == cells.end())
                return;
            // A cell the grid measures takes the columns it spans as narrowed; one that neither the grid nor its own
            // width in points measures (auto, percent) gets its share of the room, as the papers share it.
            double cellWidth = 0;
            if (cell->second > 0 && first + span <= narrowed.size()) {
                for (size_t c = first; c < first + span; ++c)
                    cellWidth += narrowed[c];
            } else {
                cellWidth = cell->second > 0 ? cell->second * factor : room * double(span) / std::max(columns, 1);
            }
            if (!runsDown(model.atom(cellEnd).mark->tcPr))
                judge(judged, cellText(model, cellStart, cellEnd, halfPoints), cellWidth - kCellMargins);
            for (int p = cellStart; p < cellEnd; ++p) {
                const Atom& atom = model.atom(p);
                if (atom.kind == AtomKind::Block && atom.xml && atom.xml->name == u"w:tbl")
                    judgeNested(judged, *atom.xml, cellWidth - kCellMargins, halfPoints);
            }
        });
        const QString named = QStringLiteral("第 %1 個表格 (%2 欄)").arg(number).arg(columns);
        if (judged.lost)
            found << named + QStringLiteral("：有儲存格比它的邊距還窄，裡面的文字印不出來");
        else if (judged.narrow)
            found << named;
    }
    return found;
}

} // namespace

std::vector<std::pair<int, double>> cellWidths(const DocModel& model)
{
    std::vector<std::pair<int, double>> widths;
    for (const TableLayout& table : model.tables()) {
        // Tables written one after the other read as one, each row keeping the grid of the table it came from.
        const TableInfo* gridOf = nullptr;
        std::vector<int> grid;
        for (const TableLayout::Row& row : table.rows) {
            const RowInfo& info = *model.atom(row.rowEnd).row;
            if (info.table.get() != gridOf) {
                gridOf = info.table.get();
                grid.clear();
                for (const XmlElement& col : gridOf->tblGrid.children)
                    if (col.name == QLatin1String("w:gridCol"))
                        grid.push_back(twipsOf(&col));
            }
            size_t column = gridColumns(Props::get(info.trPr, u"w:gridBefore"), 0);
            for (int cellEnd : row.cellEnds) {
                const XmlElement& tcPr = model.atom(cellEnd).mark->tcPr;
                const size_t columns = gridColumns(Props::get(tcPr, u"w:gridSpan"), 1);
                int twips = 0;
                for (size_t c = column; c < column + columns && c < grid.size(); ++c)
                    twips += grid[c];
                const XmlElement* own = Props::get(tcPr, u"w:tcW");
                if (twips == 0 && own && own->attribute(u"w:type") == u"dxa")
                    twips = twipsOf(own);
                widths.emplace_back(cellEnd, twips / 20.0);
                column += columns;
            }
        }
    }
    return widths;
}

std::vector<double> leastColumns(DocModel& model, const TableLayout& table)
{
    const TableInfo& info = *model.atom(table.rows.front().rowEnd).row->table;
    const size_t columns = size_t(std::count_if(info.tblGrid.children.begin(), info.tblGrid.children.end(),
        [](const XmlElement& col) { return col.name == QLatin1String("w:gridCol"); }));
    return leastColumns(model, table, columns, defaultSize(model));
}

std::vector<double> narrowedColumns(std::vector<double> widths, const std::vector<double>& least, double room)
{
    double total = 0;
    for (double width : widths)
        total += width;
    if (room <= 0 || total <= room)
        return widths;
    // A column holds what its text needs, or its width where that is less; the others share what is left in
    // proportion, until none of them falls below its own.
    std::vector<double> held(widths.size(), -1);
    for (bool settled = false; !settled;) {
        double left = room;
        double shared = 0;
        for (size_t c = 0; c < widths.size(); ++c) {
            if (held[c] >= 0)
                left -= held[c];
            else
                shared += widths[c];
        }
        if (left <= 0 || shared <= 0)
            break;
        settled = true;
        for (size_t c = 0; c < widths.size(); ++c) {
            const double need = c < least.size() ? std::min(least[c], widths[c]) : 0;
            if (held[c] < 0 && widths[c] * left / shared < need) {
                held[c] = need;
                settled = false;
            }
        }
        if (settled) {
            for (size_t c = 0; c < widths.size(); ++c)
                widths[c] = held[c] >= 0 ? held[c] : widths[c] * left / shared;
            return widths;
        }
    }
    // The columns' text needs more than the room: each narrows in proportion.
    for (double& width : widths)
        width *= room / total;
    return widths;
}

std::optional<QString> notice(
    const QString& path, const QString& quesNo, const QString& shownPath, double column, bool twoColumns)
{
    return QuestionParts::notice(path, quesNo, shownPath,
        QStringLiteral("題目檔案中的表格縮到試卷的欄寬後，有儲存格窄得放不下一個字，文字會一字一行；")
            + (twoColumns ? QStringLiteral("可換一題或改用單欄:") : QStringLiteral("可換一題:")),
        [column](DocModel& source, const LiveRange& range) {
            const ParagraphRange whole = source.paragraphRange(range.start, range.end);
            return narrowTables(source, cellWidths(source), whole.from, whole.to, column);
        });
}

} // namespace NarrowTables
