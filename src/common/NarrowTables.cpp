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

/// The width of one character of the text in [from, to), points, 0 when it holds none or only one: the font size of
/// its first character (its run's, else `halfPoints`, the document's default), half that for a narrow one. A cell of
/// one character (a manuscript grid's) prints it however narrow it is: it has nothing to set a letter a line.
double characterWidth(const DocModel& model, int from, int to, int halfPoints)
{
    double width = 0;
    int characters = 0;
    for (int p = from; p < to && characters < 2; ++p) {
        const Atom& atom = model.atom(p);
        if (atom.kind != AtomKind::Char || QChar(atom.ch).isSpace() || QChar::isLowSurrogate(atom.ch))
            continue;
        if (++characters > 1)
            break;
        const XmlElement* size = Props::get(*atom.rp, u"w:sz");
        const int own = size ? size->attribute(u"w:val").toInt() : 0;
        const double points = std::clamp(own > 0 ? own : halfPoints, 2, 3276) / 2.0;
        width = atom.ch >= 0x2E80 ? points : points / 2;
    }
    return characters > 1 ? width : 0;
}

/// The width of the first character that the paragraphs of `cell` (a w:tc of a table kept whole as XML) hold
/// themselves, points, 0 when they hold none or only one: as characterWidth, its run's size else `halfPoints`.
double characterWidth(const XmlElement& cell, int halfPoints)
{
    double width = 0;
    qsizetype characters = 0;
    for (const XmlElement& paragraph : cell.children) {
        if (paragraph.name != u"w:p")
            continue;
        paragraph.forEach([&](const XmlElement& run) {
            if (run.name != u"w:r")
                return;
            const QString text = run.innerText().simplified().remove(QLatin1Char(' '));
            if (text.isEmpty())
                return;
            characters += std::count_if(text.begin(), text.end(), [](QChar c) { return !c.isLowSurrogate(); });
            if (width > 0)
                return;
            const XmlElement* properties = run.child(u"w:rPr");
            const XmlElement* size = properties ? properties->child(u"w:sz") : nullptr;
            const int own = size ? size->attribute(u"w:val").toInt() : 0;
            const double points = std::clamp(own > 0 ? own : halfPoints, 2, 3276) / 2.0;
            width = text.front().unicode() >= 0x2E80 ? points : points / 2;
        });
    }
    return characters > 1 ? width : 0;
}

/// Whether `tbl`, a table kept whole in a cell (a nested table), narrowed to the `room` its cell leaves it as the
/// papers narrow it, leaves one of its cells, or of the tables nested in them, less room than one character of its
/// text.
bool narrowNested(const XmlElement& tbl, double room, int halfPoints)
{
    if (!tbl.child(u"w:tblGrid"))
        return false;
    const std::vector<int> columns = WordMeasures::gridWidths(tbl);
    qint64 total = 0;
    for (int column : columns)
        total += column;
    const double width = total / 20.0;
    const double factor = room > 0 && width > room ? room / width : 1;
    bool narrow = false;
    for (const XmlElement& tr : tbl.children) {
        if (tr.name != u"w:tr")
            continue;
        WordMeasures::forEachGridCell(tr, columns, [&](const XmlElement& tc, int twips) {
            const double cellRoom = twips / 20.0 * factor - kCellMargins;
            const XmlElement* tcPr = tc.child(u"w:tcPr");
            const double character = tcPr && runsDown(*tcPr) ? 0 : characterWidth(tc, halfPoints);
            narrow = narrow || (character > 0 && cellRoom < character);
            for (const XmlElement& content : tc.children)
                narrow = narrow || (content.name == u"w:tbl" && narrowNested(content, cellRoom, halfPoints));
        });
    }
    return narrow;
}

/// The tables of [from, to) that a column of `column` points leaves a cell too narrow for its text, by their
/// number in that span, with their columns. A table nested in a cell counts for the table that holds it.
QStringList narrowTables(
    DocModel& model, const std::vector<std::pair<int, double>>& cells, int from, int to, double column)
{
    // Word's 10 points where the document gives no default size.
    const int defaultSize = model.styles()
                                .document_element()
                                .child("w:docDefaults")
                                .child("w:rPrDefault")
                                .child("w:rPr")
                                .child("w:sz")
                                .attribute("w:val")
                                .as_int(20);
    QStringList found;
    int number = 0;
    for (const TableLayout& table : model.tables(from, to)) {
        if (table.start < from || table.end > to)
            continue;
        ++number;
        const TableInfo& info = *model.atom(table.rows.front().rowEnd).row->table;
        qint64 twips = 0;
        int columns = 0;
        for (const XmlElement& col : info.tblGrid.children)
            if (col.name == QLatin1String("w:gridCol")) {
                twips += twipsOf(&col);
                ++columns;
            }
        // A table written without a grid counts the columns its rows span.
        if (columns == 0)
            columns = int(WordTableCells::gridWidth(model, table));
        const double room = column - std::max(0, twipsOf(Props::get(info.tblPr, u"w:tblInd"))) / 20.0;
        const double width = twips / 20.0;
        const double factor = room > 0 && width > room ? room / width : 1;
        bool narrow = false;
        for (const TableLayout::Row& row : table.rows) {
            int cellStart = row.start;
            for (int cellEnd : row.cellEnds) {
                const auto cell = std::lower_bound(cells.begin(), cells.end(), cellEnd,
                    [](const std::pair<int, double>& c, int pos) { return c.first < pos; });
                // A cell that neither the grid nor its own width in points measures (auto, percent) gets its share of
                // the room, as the papers share it.
                const double spanned
                    = double(gridColumns(Props::get(model.atom(cellEnd).mark->tcPr, u"w:gridSpan"), 1));
                const double cellWidth = cell == cells.end() ? 0
                    : cell->second > 0                      ? cell->second * factor
                                                            : room * spanned / std::max(columns, 1);
                const double character = runsDown(model.atom(cellEnd).mark->tcPr)
                    ? 0
                    : characterWidth(model, cellStart, cellEnd, defaultSize);
                if (cell != cells.end() && character > 0 && cellWidth - kCellMargins < character)
                    narrow = true;
                for (int p = cellStart; p < cellEnd && cell != cells.end() && !narrow; ++p) {
                    const Atom& atom = model.atom(p);
                    if (atom.kind == AtomKind::Block && atom.xml && atom.xml->name == u"w:tbl")
                        narrow = narrowNested(*atom.xml, cellWidth - kCellMargins, defaultSize);
                }
                cellStart = cellEnd + 1;
            }
        }
        if (narrow)
            found << QStringLiteral("第 %1 個表格 (%2 欄)").arg(number).arg(columns);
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
