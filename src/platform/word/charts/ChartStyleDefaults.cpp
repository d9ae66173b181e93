#include "platform/word/charts/ChartStyleDefaults.h"

#include "platform/opc/OpcXml.h"

#include <algorithm>
#include <initializer_list>
#include <map>
#include <set>
#include <string_view>
#include <vector>

namespace {

using Names = std::initializer_list<std::string_view>;

std::string_view localName(const pugi::xml_node& node)
{
    const std::string_view name = node.name();
    const size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

bool oneOf(std::string_view name, Names names) { return std::find(names.begin(), names.end(), name) != names.end(); }

pugi::xml_node childNamed(const pugi::xml_node& parent, std::string_view name)
{
    for (pugi::xml_node c : parent.children())
        if (c.type() == pugi::node_element && localName(c) == name)
            return c;
    return {};
}

/// Word's own colour part, which a chart without one is drawn by: accents 1 to 6, then the six again darker,
/// lighter and so on.
const char* const kWordColours
    = "<cs:colorStyle xmlns:cs=\"http://schemas.microsoft.com/office/drawing/2012/chartStyle\" "
      "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" meth=\"cycle\" id=\"10\">"
      "<a:schemeClr val=\"accent1\"/><a:schemeClr val=\"accent2\"/><a:schemeClr val=\"accent3\"/>"
      "<a:schemeClr val=\"accent4\"/><a:schemeClr val=\"accent5\"/><a:schemeClr val=\"accent6\"/><cs:variation/>"
      "<cs:variation><a:lumMod val=\"60000\"/></cs:variation><cs:variation><a:lumMod val=\"80000\"/>"
      "<a:lumOff val=\"20000\"/></cs:variation><cs:variation><a:lumMod val=\"80000\"/></cs:variation>"
      "<cs:variation><a:lumMod val=\"60000\"/><a:lumOff val=\"40000\"/></cs:variation><cs:variation>"
      "<a:lumMod val=\"50000\"/></cs:variation><cs:variation><a:lumMod val=\"70000\"/><a:lumOff val=\"30000\"/>"
      "</cs:variation><cs:variation><a:lumMod val=\"70000\"/></cs:variation><cs:variation><a:lumMod val=\"50000\"/>"
      "<a:lumOff val=\"50000\"/></cs:variation></cs:colorStyle>";

/// How Word draws data points, lines and markers where a chart has no style part of its own.
const char* const kWordStyle
    = "<cs:chartStyle xmlns:cs=\"http://schemas.microsoft.com/office/drawing/2012/chartStyle\" "
      "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" id=\"201\"><cs:dataPoint><cs:spPr>"
      "<a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill></cs:spPr></cs:dataPoint><cs:dataPointLine>"
      "<cs:spPr><a:ln w=\"28575\" cap=\"rnd\"><a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill><a:round/>"
      "</a:ln></cs:spPr></cs:dataPointLine><cs:dataPointMarker><cs:spPr><a:solidFill><a:schemeClr val=\"phClr\"/>"
      "</a:solidFill><a:ln w=\"9525\"><a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill></a:ln></cs:spPr>"
      "</cs:dataPointMarker></cs:chartStyle>";

/// The elements of `node`'s subtree, itself included.
qint64 elementsOf(const pugi::xml_node& node)
{
    qint64 count = node.type() == pugi::node_element ? 1 : 0;
    OpcXml::walk(
        node,
        [&](const pugi::xml_node& n) {
            if (n.type() == pugi::node_element)
                ++count;
        },
        [](const pugi::xml_node&) {});
    return count;
}

/// What is left of the elements the style may write into one chart; thrown past by take().
class Budget
{
public:
    struct Spent
    {
    };

    /// Takes `elements` of what is left; throws Spent where they are more.
    void take(qint64 elements)
    {
        if (elements > m_left)
            throw Spent();
        m_left -= elements;
    }

private:
    qint64 m_left = ChartStyleDefaults::kMaxWrittenElements;
};

/// The colours a chart's series or points take in turn, as its colour part lists them.
class Palette
{
public:
    explicit Palette(const pugi::xml_node& colourStyle)
    {
        for (pugi::xml_node c : colourStyle.children()) {
            const std::string_view name = localName(c);
            if (c.type() != pugi::node_element)
                continue;
            if (name == "variation")
                m_variations.push_back(c);
            else if (name.size() > 3 && name.substr(name.size() - 3) == "Clr")
                m_colours.push_back(c);
        }
    }

    bool empty() const { return m_colours.empty(); }

    /// The elements placing the `index`th colour writes in place of one placeholder, the placeholder's own aside.
    qint64 placedElements(size_t index) const
    {
        qint64 count = elementsOf(m_colours[index % m_colours.size()]);
        if (!m_variations.empty())
            count += elementsOf(m_variations[(index / m_colours.size()) % m_variations.size()]) - 1;
        return count;
    }

    /// Puts the `index`th colour in place of every placeholder colour under `node`, the placeholder's own changes
    /// after the colour's and its variation's.
    void place(pugi::xml_node node, size_t index, Budget& budget) const
    {
        const auto isPlaceholder = [](const pugi::xml_node& n) {
            return localName(n) == "schemeClr" && std::string_view(n.attribute("val").value()) == "phClr";
        };
        std::vector<pugi::xml_node> placeholders;
        if (isPlaceholder(node))
            placeholders.push_back(node);
        OpcXml::walk(
            node,
            [&](const pugi::xml_node& n) {
                if (isPlaceholder(n))
                    placeholders.push_back(n);
            },
            [](const pugi::xml_node&) {});
        budget.take(qint64(placeholders.size()) * placedElements(index));
        const pugi::xml_node colour = m_colours[index % m_colours.size()];
        for (pugi::xml_node placeholder : placeholders) {
            pugi::xml_node parent = placeholder.parent();
            pugi::xml_node placed = parent.insert_copy_before(colour, placeholder);
            if (!m_variations.empty())
                for (pugi::xml_node change : m_variations[(index / m_colours.size()) % m_variations.size()].children())
                    placed.append_copy(change);
            for (pugi::xml_node change : placeholder.children())
                placed.append_copy(change);
            parent.remove_child(placeholder);
        }
    }

private:
    std::vector<pugi::xml_node> m_colours;
    std::vector<pugi::xml_node> m_variations;
};

bool isFill(std::string_view name)
{
    return oneOf(name, { "noFill", "solidFill", "gradFill", "blipFill", "pattFill", "grpFill" });
}

/// Where a child goes among shape properties.
int propertyRank(std::string_view name)
{
    if (name == "xfrm")
        return 0;
    if (name == "custGeom" || name == "prstGeom")
        return 1;
    if (isFill(name))
        return 2;
    if (name == "ln")
        return 3;
    if (name == "effectLst" || name == "effectDag")
        return 4;
    if (name == "scene3d")
        return 5;
    if (name == "sp3d")
        return 6;
    return 7;
}

/// Gives `spPr` each of the style's properties `from` (a style entry's cs:spPr) that it lacks (a fill, a line,
/// effects), the placeholder colour as the `index`th of `palette`. True when it gave one.
bool give(pugi::xml_node spPr, const pugi::xml_node& from, const Palette& palette, size_t index, Budget& budget)
{
    bool changed = false;
    std::set<int> held;
    for (pugi::xml_node c : spPr.children())
        if (c.type() == pugi::node_element)
            held.insert(propertyRank(localName(c)));
    for (pugi::xml_node property : from.children()) {
        const int rank = propertyRank(localName(property));
        if (property.type() != pugi::node_element || held.count(rank))
            continue;
        pugi::xml_node after;
        for (pugi::xml_node c : spPr.children())
            if (c.type() == pugi::node_element && propertyRank(localName(c)) <= rank)
                after = c;
        budget.take(elementsOf(property));
        pugi::xml_node placed = after ? spPr.insert_copy_after(property, after) : spPr.prepend_copy(property);
        palette.place(placed, index, budget);
        changed = true;
    }
    return changed;
}

/// `element`'s c:spPr; a new one after its children that `precedes` names (the schema's order) when it has none.
template <typename Precedes> pugi::xml_node propertiesOf(pugi::xml_node element, Precedes&& precedes)
{
    if (pugi::xml_node spPr = childNamed(element, "spPr"))
        return spPr;
    pugi::xml_node after;
    for (pugi::xml_node c : element.children())
        if (c.type() == pugi::node_element && precedes(localName(c)))
            after = c;
    return after ? element.insert_child_after("c:spPr", after) : element.prepend_child("c:spPr");
}

pugi::xml_node propertiesOf(pugi::xml_node element, Names precede)
{
    return propertiesOf(element, [&](std::string_view name) { return oneOf(name, precede); });
}

/// The style's properties for `entry` (a chartStyle child: "dataPoint", "gridlineMajor", ...); null without.
pugi::xml_node styleOf(const pugi::xml_node& style, std::string_view entry)
{
    return childNamed(childNamed(style, entry), "spPr");
}

/// Gives `element` the style's properties for it when it lacks them (a new c:spPr placed as `precede` says).
template <typename Precede>
bool giveTo(pugi::xml_node element, Precede&& precede, const pugi::xml_node& from, const Palette& palette, size_t index,
    Budget& budget)
{
    if (!element || !from || !from.first_child())
        return false;
    const bool had = bool(childNamed(element, "spPr"));
    pugi::xml_node spPr = propertiesOf(element, precede);
    const bool gave = give(spPr, from, palette, index, budget);
    if (!had && !gave)
        element.remove_child(spPr);
    return gave;
}

const Names kAxisBeforeProperties = { "axId", "scaling", "delete", "axPos", "majorGridlines", "minorGridlines", "title",
    "numFmt", "majorTickMark", "minorTickMark", "tickLblPos" };
const Names kSeriesBeforeProperties = { "idx", "order", "tx" };
const Names kSeriesBeforePoints
    = { "idx", "order", "tx", "spPr", "explosion", "invertIfNegative", "pictureOptions", "marker", "dPt" };
const Names kPointBeforeProperties = { "idx", "invertIfNegative", "marker", "bubble3D", "explosion" };
const Names kChartSpaceBeforeProperties = { "date1904", "lang", "roundedCorners", "AlternateContent", "style",
    "clrMapOvr", "pivotSource", "protection", "chart" };

/// Charts whose series are drawn as areas (bars, slices, areas, bubbles), and as lines.
const Names kAreaCharts = { "barChart", "bar3DChart", "pieChart", "pie3DChart", "doughnutChart", "ofPieChart",
    "areaChart", "area3DChart", "bubbleChart" };
const Names kLineCharts = { "lineChart", "line3DChart", "scatterChart", "radarChart" };
const Names kPieCharts = { "pieChart", "pie3DChart", "doughnutChart", "ofPieChart" };

/// The indexes of the points the series holds values for.
std::vector<unsigned> pointIndexes(const pugi::xml_node& series)
{
    std::vector<unsigned> indexes;
    pugi::xml_node values = childNamed(series, "val");
    if (!values)
        values = childNamed(series, "yVal");
    for (pugi::xml_node reference : values.children())
        for (pugi::xml_node cache : reference.children())
            for (pugi::xml_node point : cache.children())
                if (localName(point) == "pt")
                    indexes.push_back(point.attribute("idx").as_uint());
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    return indexes;
}

/// Gives each point of `series` without properties of its own the style's, in the colour of its index. The points
/// the series names are found once: a pie of many points is coloured in time linear in them.
bool colourPoints(pugi::xml_node series, const pugi::xml_node& from, const Palette& palette, Budget& budget)
{
    std::map<unsigned, pugi::xml_node> named; // the last c:dPt of each index, as Word reads them
    pugi::xml_node after; // where a new c:dPt goes: after the series' children that precede points
    for (pugi::xml_node c : series.children()) {
        if (c.type() != pugi::node_element)
            continue;
        const std::string_view name = localName(c);
        if (name == "dPt")
            named[childNamed(c, "idx").attribute("val").as_uint()] = c;
        if (oneOf(name, kSeriesBeforePoints))
            after = c;
    }
    bool changed = false;
    for (const unsigned index : pointIndexes(series)) {
        pugi::xml_node point = named[index];
        if (!point) {
            budget.take(2);
            point = after ? series.insert_child_after("c:dPt", after) : series.prepend_child("c:dPt");
            point.append_child("c:idx").append_attribute("val").set_value(index);
            after = point;
        }
        changed = giveTo(point, kPointBeforeProperties, from, palette, index, budget) || changed;
    }
    return changed;
}

bool isOn(const pugi::xml_node& flag) { return flag && flag.attribute("val").as_bool(true); }

/// The series of one chart group (a c:barChart, c:pieChart, ...).
bool colourGroup(pugi::xml_node group, const pugi::xml_node& style, const Palette& palette, Budget& budget)
{
    const std::string_view kind = localName(group);
    const bool lines = oneOf(kind, kLineCharts);
    if (!lines && !oneOf(kind, kAreaCharts))
        return false;
    std::vector<pugi::xml_node> series;
    for (pugi::xml_node s : group.children())
        if (localName(s) == "ser")
            series.push_back(s);
    const bool threeD = kind.find("3D") != std::string_view::npos;
    const pugi::xml_node from = lines ? styleOf(style, "dataPointLine")
        : threeD && styleOf(style, "dataPoint3D") ? styleOf(style, "dataPoint3D")
                                                  : styleOf(style, "dataPoint");
    // Word varies the colours by point in a pie, or in a chart of one series that asks for it.
    const bool byPoint
        = !lines && isOn(childNamed(group, "varyColors")) && (oneOf(kind, kPieCharts) || series.size() == 1);
    bool changed = false;
    for (size_t i = 0; i < series.size(); ++i) {
        const pugi::xml_node idx = childNamed(series[i], "idx");
        const size_t index = idx ? idx.attribute("val").as_uint() : i;
        if (byPoint)
            changed = colourPoints(series[i], from, palette, budget) || changed;
        else
            changed = giveTo(series[i], kSeriesBeforeProperties, from, palette, index, budget) || changed;
        const pugi::xml_node marker = childNamed(series[i], "marker");
        const std::string_view symbol = childNamed(marker, "symbol").attribute("val").value();
        if (lines && marker && symbol != "none")
            changed
                = giveTo(marker, Names { "symbol", "size" }, styleOf(style, "dataPointMarker"), palette, index, budget)
                || changed;
    }
    return changed;
}

/// Gives the chart's groups, axes, gridlines and areas what `style` and `palette` give them.
bool colourChart(pugi::xml_node chartSpace, const pugi::xml_node& styleRoot, const Palette& palette, Budget& budget)
{
    bool changed = false;
    pugi::xml_node chart = childNamed(chartSpace, "chart");
    pugi::xml_node plotArea = childNamed(chart, "plotArea");
    for (pugi::xml_node part : plotArea.children()) {
        const std::string_view name = localName(part);
        if (name.size() > 5 && name.substr(name.size() - 5) == "Chart") {
            changed = colourGroup(part, styleRoot, palette, budget) || changed;
            continue;
        }
        const std::string_view entry = name == "valAx" ? "valueAxis" : name == "serAx" ? "seriesAxis"
            : name == "catAx" || name == "dateAx"                                    ? "categoryAxis"
                                                                                     : "";
        if (entry.empty())
            continue;
        changed = giveTo(part, kAxisBeforeProperties, styleOf(styleRoot, entry), palette, 0, budget) || changed;
        for (const auto& [lines, lineEntry] :
            { std::pair { "majorGridlines", "gridlineMajor" }, std::pair { "minorGridlines", "gridlineMinor" } })
            if (pugi::xml_node grid = childNamed(part, lines))
                changed = giveTo(grid, Names {}, styleOf(styleRoot, lineEntry), palette, 0, budget) || changed;
    }
    changed = giveTo(
                  plotArea, [](std::string_view name) { return name != "extLst"; }, styleOf(styleRoot, "plotArea"),
                  palette, 0, budget)
        || changed;
    if (chart)
        changed = giveTo(chartSpace, kChartSpaceBeforeProperties, styleOf(styleRoot, "chartArea"), palette, 0, budget)
            || changed;
    return changed;
}

} // namespace

namespace ChartStyleDefaults {

Outcome apply(pugi::xml_node chartSpace, const pugi::xml_node& colours, const pugi::xml_node& style)
{
    pugi::xml_document wordColours, wordStyle;
    Palette palette(colours);
    if (palette.empty()) {
        wordColours.load_string(kWordColours);
        palette = Palette(wordColours.document_element());
    }
    pugi::xml_node styleRoot = style;
    if (!styleOf(styleRoot, "dataPoint") && !styleOf(styleRoot, "dataPointLine")) {
        wordStyle.load_string(kWordStyle);
        // A style part without data points gives its other entries; Word draws the data as its own style does.
        for (pugi::xml_node entry : style.children())
            wordStyle.document_element().append_copy(entry);
        styleRoot = wordStyle.document_element();
    }

    Budget budget;
    try {
        return colourChart(chartSpace, styleRoot, palette, budget) ? Outcome::Changed : Outcome::Unchanged;
    } catch (const Budget::Spent&) {
        return Outcome::TooLarge;
    }
}

} // namespace ChartStyleDefaults
