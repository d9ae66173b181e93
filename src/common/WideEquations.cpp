#include "common/WideEquations.h"

#include "common/NarrowTables.h"
#include "common/QuestionParts.h"
#include "platform/word/math/MathLines.h"
#include "platform/word/math/MathWidth.h"
#include "platform/word/model/DocModel.h"
#include "platform/word/model/WordMeasures.h"

#include <QStringList>

#include <algorithm>

namespace WideEquations {

namespace {

/// What an equation may stand out of its room, points: measures written in whole twips.
constexpr double kTolerance = 1.0;

/// The room of the cell ending at `cellEnd` of `table` once the papers narrow the table to `room` points (its grid's
/// width), less the cell's margins; `room` where the cell's width is not known.
double cellRoom(const DocModel& model, const std::vector<std::pair<int, double>>& cells, const TableLayout& table,
    int cellEnd, double room)
{
    const auto cell = std::lower_bound(
        cells.begin(), cells.end(), cellEnd, [](const std::pair<int, double>& c, int at) { return c.first < at; });
    if (cell == cells.end() || cell->first != cellEnd || cell->second <= 0)
        return room;
    double grid = 0;
    for (const XmlElement& col : model.atom(table.rows.front().rowEnd).row->table->tblGrid.children)
        if (col.name == u"w:gridCol")
            grid += WordMeasures::twipsOf(&col) / 20.0;
    const double factor = grid > room ? room / grid : 1;
    return cell->second * factor - NarrowTables::kCellMargins;
}

/// The equations of [from, to) with a piece too wide for `room` (in a cell, where lines run `across` the page, for its
/// share of it), by their number in that span.
QStringList wideEquations(const DocModel& model, int from, int to, double room, bool across)
{
    QStringList found;
    std::vector<std::pair<int, double>> cells;
    std::vector<TableLayout> tables;
    bool tablesRead = false;
    int number = 0;
    for (int p = from; p < to && p < model.size(); ++p) {
        const Atom& atom = model.atom(p);
        if (atom.kind != AtomKind::ParagraphObject || !atom.xml
            || (atom.xml->name != u"m:oMath" && atom.xml->name != u"m:oMathPara"))
            continue;
        ++number;
        double own = room;
        if (across && model.inTable(p)) {
            if (!tablesRead) {
                cells = NarrowTables::cellWidths(model);
                tables = model.tables(from, to);
                tablesRead = true;
            }
            const auto table = std::find_if(
                tables.begin(), tables.end(), [p](const TableLayout& t) { return t.start <= p && p < t.end; });
            if (table != tables.end())
                own = cellRoom(model, cells, *table, model.cellEnd(p), room);
        }
        if (MathLines::widestPiece(*atom.xml, MathWidth::kFormulaSize) > own + kTolerance)
            found << QStringLiteral("第 %1 個方程式").arg(number);
    }
    return found;
}

} // namespace

std::optional<QString> notice(
    const QString& path, const QString& quesNo, const QString& shownPath, double room, bool across)
{
    return QuestionParts::notice(path, quesNo, shownPath,
        QStringLiteral("題目檔案中有方程式比試卷的欄寬還寬，又無法在等號或運算符號處分行，"
                       "印出時會被截去一段；可換一題或改用單欄:"),
        [room, across](DocModel& source, const LiveRange& range) {
            const ParagraphRange whole = source.paragraphRange(range.start, range.end);
            return wideEquations(source, whole.from, whole.to, room, across);
        });
}

} // namespace WideEquations
