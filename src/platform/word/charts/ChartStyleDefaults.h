#pragma once

#include <QtGlobal>

#include <pugixml.hpp>

/// What Word draws a chart's parts in where the chart gives them no properties of their own: each series (each
/// point, where the chart varies its colours by point) in the next colour of the chart's colour part
/// (chartColorStyle; without one, Word's accents 1 to 6, then darker and lighter), drawn as the chart's style part
/// (chartStyle) draws a data point or a line; gridlines, axes and the chart's areas as the style part draws them.
/// Other readers leave such parts to the theme, which a paper does not hold (LibreOffice prints no bars at all).
namespace ChartStyleDefaults {

/// The most elements the style and colour parts write into one chart: what each point takes is copied onto it, so
/// an entry of thousands of effects (or a colour of thousands of changes) over thousands of points would grow a
/// chart of kilobytes by gigabytes. A chart Word draws by default takes a few elements a point.
constexpr qint64 kMaxWrittenElements = 250'000;

enum class Outcome
{
    Unchanged,
    Changed,
    /// What the parts give comes to more than kMaxWrittenElements: the chart is left partly written, for the caller
    /// to refuse.
    TooLarge,
};

/// Writes into `chartSpace` (a chart part's root) the properties its `colours` and `style` give (the roots of the
/// chart's colour and style parts; either may be null) to the series, points, gridlines, axes and areas that have
/// none of their own, in scheme colours as the parts name them.
Outcome apply(pugi::xml_node chartSpace, const pugi::xml_node& colours, const pugi::xml_node& style);

} // namespace ChartStyleDefaults
