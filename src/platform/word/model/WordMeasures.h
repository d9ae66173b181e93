#pragma once

#include "platform/word/model/XmlElement.h"

#include <QPointF>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <optional>
#include <vector>

/// Measures read from a document's XML.
namespace WordMeasures {

/// Word's largest measure, twips (22 inches).
constexpr int kLargestTwips = 31680;
/// Word's most columns in a table.
constexpr int kMostColumns = 63;
/// Word's largest size of a drawing, EMU (a DrawingML positive coordinate).
constexpr qint64 kLargestEmu = 27'273'042'316'900;

/// A measure read from a file, twips, held within Word's largest either way before any arithmetic on it: a file
/// may write any number, and a sum or product of such numbers would overflow.
constexpr int boundedTwips(qint64 twips) { return int(std::clamp<qint64>(twips, -kLargestTwips, kLargestTwips)); }

/// A decimal number as a file writes it ("1304", "-1", "1503.3334350585938", "1e400"): ±infinity when it is too
/// large for a double; nullopt for what is no decimal number ("nan", "inf", "100%", a word, nothing).
std::optional<double> decimal(QStringView text);

/// A measure in twips as a file writes it, a fraction (as some libraries write widths) read as the nearest twip,
/// bounded (boundedTwips); 0 for what is no decimal number.
int twips(QStringView text);

/// A width written in percent (w:tblW w:type="pct"): fiftieths of a percent ("5000"), or a percent with its sign
/// ("100%"), as percent, 0 at least; 0 for what is no number.
double percent(QStringView text);

/// The measure `attribute` of an element (a grid column's, a cell's width...), twips, bounded; 0 without one.
inline int twipsOf(const XmlElement* element, QStringView attribute = u"w:w")
{
    return element ? twips(element->attribute(attribute)) : 0;
}

/// A size of a drawing, EMU, held within 0 and kLargestEmu; computed from a double, so a size scaled by any factor
/// is written without overflow (0 for NaN).
qint64 boundedEmu(double emu);

/// A drawing's size (an extent's cx or cy) as a file writes it, EMU, held within 0 and kLargestEmu; nullopt for
/// what is no decimal number, which Word refuses.
std::optional<qint64> emu(QStringView text);

/// How many grid columns an element counts (w:gridBefore, w:gridSpan), `fallback` without one: from `fallback` to
/// the most a table has.
inline size_t gridColumns(const XmlElement* element, int fallback)
{
    return size_t(std::clamp(element ? element->attribute(u"w:val").toInt() : fallback, fallback, kMostColumns));
}

/// The widths of the grid columns of `tbl`, a table kept whole as XML (a nested table), twips.
std::vector<int> gridWidths(const XmlElement& tbl);

/// Calls `visit(tc, twips)` for each cell (w:tc) of `tr`, a row of a table kept whole as XML, with the width of the
/// columns of `grid` (gridWidths) it spans after the columns the row leaves out before it.
template <typename Row, typename Visit> void forEachGridCell(Row& tr, const std::vector<int>& grid, Visit&& visit)
{
    const XmlElement* trPr = tr.child(u"w:trPr");
    size_t column = gridColumns(trPr ? trPr->child(u"w:gridBefore") : nullptr, 0);
    for (auto& tc : tr.children) {
        if (tc.name != u"w:tc")
            continue;
        const XmlElement* tcPr = tc.child(u"w:tcPr");
        const size_t span = gridColumns(tcPr ? tcPr->child(u"w:gridSpan") : nullptr, 1);
        int twips = 0;
        for (size_t c = column; c < column + span && c < grid.size(); ++c)
            twips += grid[c];
        column += span;
        visit(tc, twips);
    }
}

/// A VML length ("36pt", "0.5in", "2.54 cm", "12700emu", "1e3pt") in points, its unit read in any case as CSS reads
/// it; a bare number counts `bare` points (a pixel, or a unit of a group's coordinates). Held within a drawing's
/// largest size (kLargestEmu) either way. Nullopt for a relative or unreadable length.
std::optional<double> vmlPoints(const QString& value, double bare);

/// A VML point "x,y" (a line's ends) in points, a bare number counting a pixel; nullopt for an unreadable one.
std::optional<QPointF> vmlPoint(const QString& value);

/// The value of the property `name` of a VML style ("position:absolute;width:36pt"), trimmed; empty without one.
QString vmlProperty(const QString& style, QStringView name);

} // namespace WordMeasures
