#include "paper/fit/VerticalCells.h"

#include "common/QuestionParts.h"
#include "platform/word/WordDocument.h"
#include "platform/word/model/DocModel.h"
#include "platform/word/model/WordMeasures.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace VerticalCells {

namespace {

using WordMeasures::twipsOf;

/// Whether a cell of properties `tcPr` runs its text down the page, each line from the top and the lines from the
/// right (tbRl; tbRlV; rl and rlV as ISO's strict form writes them).
bool runsDown(const XmlElement& tcPr)
{
    const XmlElement* direction = Props::get(tcPr, u"w:textDirection");
    const QString value = direction ? direction->attribute(u"w:val") : QString();
    return value == u"tbRl" || value == u"tbRlV" || value == u"rl" || value == u"rlV";
}

/// The count `properties` (a w:trPr or a w:tcPr) writes as `name` (w:gridBefore, w:gridSpan), `fallback` without one.
int count(const XmlElement& properties, QStringView name, int fallback)
{
    const XmlElement* element = Props::get(properties, name);
    return element ? element->attribute(u"w:val").toInt() : fallback;
}

/// A measure element `name` (w:tcW, w:tblW) of `twips`.
XmlElement width(const QString& name, int twips)
{
    XmlElement measure(name);
    measure.setAttribute(QStringLiteral("w:w"), QString::number(twips));
    measure.setAttribute(QStringLiteral("w:type"), QStringLiteral("dxa"));
    return measure;
}

/// The atoms of `table` turned (see turnGrids), or nullopt where it is no grid of vertical cells.
std::optional<std::vector<Atom>> turned(const DocModel& model, const TableLayout& table)
{
    const Atom& firstEnd = model.atom(table.rows.front().rowEnd);
    const RowInfo& firstRow = *firstEnd.row;
    const std::shared_ptr<const TableInfo>& info = firstRow.table;
    if (!info || Props::get(info->tblPr, u"w:tblpPr"))
        return std::nullopt;
    std::vector<int> widths;
    for (const XmlElement& col : info->tblGrid.children)
        if (col.name == u"w:gridCol")
            widths.push_back(twipsOf(&col));
    if (widths.empty())
        return std::nullopt;
    // Each cell, by row and column: its first position and its mark's.
    std::vector<std::vector<std::pair<int, int>>> cells;
    std::vector<int> heights;
    for (const TableLayout::Row& row : table.rows) {
        const RowInfo& rowInfo = *model.atom(row.rowEnd).row;
        if (rowInfo.table != info || row.cellEnds.size() != widths.size() || count(rowInfo.trPr, u"w:gridBefore", 0)
            || count(rowInfo.trPr, u"w:gridAfter", 0))
            return std::nullopt;
        std::vector<std::pair<int, int>> rowCells;
        int start = row.start;
        for (int cellEnd : row.cellEnds) {
            const XmlElement& tcPr = model.atom(cellEnd).mark->tcPr;
            if (!runsDown(tcPr) || count(tcPr, u"w:gridSpan", 1) != 1 || Props::get(tcPr, u"w:vMerge")
                || Props::get(tcPr, u"w:hMerge"))
                return std::nullopt;
            rowCells.emplace_back(start, cellEnd);
            start = cellEnd + 1;
        }
        cells.push_back(std::move(rowCells));
        heights.push_back(std::max(0, twipsOf(Props::get(rowInfo.trPr, u"w:trHeight"), u"w:val")));
    }
    const int narrowest = *std::min_element(widths.begin(), widths.end());
    for (int& height : heights)
        height = height > 0 ? height : narrowest;

    auto grid = std::make_shared<TableInfo>(*info);
    grid->tblGrid.children.clear();
    int total = 0;
    for (int height : heights) {
        XmlElement col(QStringLiteral("w:gridCol"));
        col.setAttribute(QStringLiteral("w:w"), QString::number(height));
        grid->tblGrid.children.push_back(std::move(col));
        total += height;
    }
    if (const XmlElement* own = Props::get(grid->tblPr, u"w:tblW"); own && own->attribute(u"w:type") == u"dxa")
        Props::set(grid->tblPr, width(QStringLiteral("w:tblW"), total));
    const std::shared_ptr<const TableInfo> shared = grid;

    std::vector<Atom> atoms;
    for (size_t column = widths.size(); column-- > 0;) {
        for (size_t row = 0; row < cells.size(); ++row) {
            const auto [from, mark] = cells[row][column];
            for (int pos = from; pos < mark; ++pos)
                atoms.push_back(model.atom(pos));
            Atom cellEnd = model.atom(mark);
            auto info = std::make_shared<MarkInfo>(*cellEnd.mark);
            Props::set(info->tcPr, width(QStringLiteral("w:tcW"), heights[row]));
            cellEnd.mark = std::move(info);
            atoms.push_back(std::move(cellEnd));
        }
        // A column as wide as it was written stands as a row at least that high: its cells' text never cut.
        auto rowInfo = std::make_shared<RowInfo>(firstRow);
        rowInfo->table = shared;
        Props::remove(rowInfo->trPr, u"w:tblHeader");
        XmlElement height(QStringLiteral("w:trHeight"));
        height.setAttribute(QStringLiteral("w:val"), QString::number(widths[column]));
        height.setAttribute(QStringLiteral("w:hRule"), QStringLiteral("atLeast"));
        Props::set(rowInfo->trPr, std::move(height));
        Atom rowEnd = firstEnd;
        rowEnd.row = std::move(rowInfo);
        atoms.push_back(std::move(rowEnd));
    }
    return atoms;
}

} // namespace

void turnGrids(WordDocument& document, const QStringList& quesNos)
{
    DocModel& model = document.model();
    std::vector<std::pair<int, int>> spans;
    for (const auto& part : QuestionParts::ranges(model, quesNos))
        for (const TableLayout& table : model.tables(part->start, part->end))
            if (table.start >= part->start && table.end <= part->end)
                spans.emplace_back(table.start, table.end);
    // From the last, so that a table turned leaves the places of those before it as they are.
    std::sort(spans.begin(), spans.end(), std::greater<>());
    bool changed = false;
    for (const auto& [start, end] : spans) {
        const std::vector<TableLayout> tables = model.tables(start, end);
        const auto table = std::find_if(tables.begin(), tables.end(),
            [start = start, end = end](const TableLayout& t) { return t.start == start && t.end == end; });
        if (table == tables.end())
            continue;
        if (std::optional<std::vector<Atom>> atoms = turned(model, *table)) {
            // A part that begins with the table begins with it turned.
            std::vector<std::shared_ptr<LiveRange>> startingHere;
            for (const Bookmark& bookmark : model.bookmarks())
                if (bookmark.range->start == start && bookmark.range->end > start)
                    startingHere.push_back(bookmark.range);
            const int count = int(atoms->size());
            model.insert(start, std::move(*atoms));
            for (const auto& range : startingHere)
                range->start = start;
            model.eraseRows(start + count, end + count);
            changed = true;
        }
    }
    if (changed)
        document.markDirty();
}

} // namespace VerticalCells
