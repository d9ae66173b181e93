#include "platform/preview/PreviewCharts.h"

#include "platform/opc/OpcPackage.h"
#include "platform/opc/OpcXml.h"
#include "platform/preview/PreviewFonts.h"
#include "platform/preview/PreviewGeometry.h"
#include "platform/word/drawing/ThemeColours.h"
#include "platform/word/model/DocModel.h"
#include "platform/word/model/XmlElement.h"

#include <QAbstractBarSeries>
#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QHorizontalBarSeries>
#include <QHorizontalPercentBarSeries>
#include <QHorizontalStackedBarSeries>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPercentBarSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace PreviewCharts {

namespace {

/// The properties of a pie's slice whose label shows, and of one whose label stands outside it at the author's word,
/// not where it fits best.
constexpr const char* kLabelShown = "quellonLabelShown";
constexpr const char* kLabelOutside = "quellonLabelOutside";
/// A pie's labels outside it: the gap between the pie and a label's arm, the arm's length in parts of the radius, in
/// pixels of the chart's layout.
constexpr double kLabelGap = 4;
constexpr double kLabelArm = 0.1;
/// How large a pie is drawn at least, in parts of the room the chart leaves it, however its labels crowd it.
constexpr double kSmallestPie = 0.5;

const QString kColorStyleType
    = QStringLiteral("http://schemas.microsoft.com/office/2011/relationships/chartColorStyle");

QString val(const XmlElement* e, QStringView attribute = u"val") { return e ? e->attribute(attribute) : QString(); }

/// The values of a cache (c:strCache, c:numCache) under `holder` (c:cat, c:val, c:tx), by point index: those of the
/// points the preview draws (below kMaxPoints); `*cut`, where given, is set where the cache holds others.
std::map<int, QString> cached(const XmlElement* holder, bool* cut = nullptr)
{
    std::map<int, QString> points;
    if (!holder)
        return points;
    holder->forEach([&](const XmlElement& e) {
        if (e.name != u"c:pt")
            return;
        bool whole = false;
        const int index = e.attribute(u"idx").toInt(&whole);
        if (!whole || index < 0 || index >= kMaxPoints) {
            if (cut)
                *cut = true;
            return;
        }
        const XmlElement* v = e.child(u"c:v");
        points[index] = v ? v->innerText() : QString();
    });
    return points;
}

/// A resolved colour element (a:srgbClr, a:sysClr, a:prstClr) as a colour.
std::optional<QColor> colourOf(const XmlElement& e)
{
    QColor colour;
    if (e.name == u"a:srgbClr")
        colour = QColor::fromString(QLatin1Char('#') + e.attribute(u"val"));
    else if (e.name == u"a:sysClr")
        colour = QColor::fromString(QLatin1Char('#') + e.attribute(u"lastClr"));
    else if (e.name == u"a:prstClr")
        colour = QColor::fromString(e.attribute(u"val"));
    return colour.isValid() ? std::optional(colour) : std::nullopt;
}

/// The colour of the solid fill directly under `holder` (a c:spPr or an a:ln); nullopt for none or another kind.
std::optional<QColor> solidFill(const XmlElement* holder)
{
    const XmlElement* fill = holder ? holder->child(u"a:solidFill") : nullptr;
    if (!fill)
        return std::nullopt;
    for (const XmlElement& c : fill->children) {
        if (!c.isText())
            return colourOf(c);
    }
    return std::nullopt;
}

/// Word's colours for series (or points) in turn: the chart colour style's colours, each round after the first
/// changed by the style's next variation, from the document's theme; the theme's six accents without a style part.
class ColourCycle
{
public:
    ColourCycle(const ThemeColours& theme, const QByteArray& colorStyle)
        : m_theme(theme)
    {
        pugi::xml_document xml;
        if (!colorStyle.isEmpty() && OpcXml::load(xml, colorStyle)) {
            for (const XmlElement& c : XmlElement::fromNode(xml.document_element()).children) {
                if (c.name == u"cs:variation")
                    m_variations.push_back(c);
                else if (c.name.startsWith(u"a:") && c.name.endsWith(u"Clr"))
                    m_colours.push_back(c);
            }
        }
        if (m_colours.empty()) {
            for (int n = 1; n <= 6; ++n) {
                XmlElement accent(QStringLiteral("a:schemeClr"));
                accent.setAttribute(QStringLiteral("val"), QStringLiteral("accent%1").arg(n));
                m_colours.push_back(accent);
            }
        }
    }

    QColor at(int index) const
    {
        const size_t n = size_t(std::max(0, index));
        const size_t colourIndex = n % m_colours.size();
        const size_t variationIndex = m_variations.empty() ? 0 : (n / m_colours.size()) % m_variations.size();
        // Each colour of each variation is resolved once, however many points take it.
        const auto known = m_resolved.find({ colourIndex, variationIndex });
        if (known != m_resolved.end())
            return known->second;
        XmlElement colour = m_colours[colourIndex];
        if (!m_variations.empty()) {
            const XmlElement& variation = m_variations[variationIndex];
            colour.children.insert(colour.children.end(), variation.children.begin(), variation.children.end());
        }
        XmlElement fill(QStringLiteral("a:solidFill"));
        fill.children.push_back(std::move(colour));
        m_theme.resolve(fill);
        const QColor resolved = colourOf(fill.children.front()).value_or(QColor(Qt::gray));
        m_resolved.emplace(std::pair { colourIndex, variationIndex }, resolved);
        return resolved;
    }

private:
    const ThemeColours& m_theme;
    std::vector<XmlElement> m_colours;
    std::vector<XmlElement> m_variations;
    mutable std::map<std::pair<size_t, size_t>, QColor> m_resolved;
};

struct Series
{
    QString name;
    int index = 0; ///< c:idx: its place in the colour cycle
    std::optional<QColor> fill; ///< its own fill
    std::optional<QColor> line; ///< its own line's colour
    double lineWidth = 0; ///< points; 0 where it gives none
    std::map<int, QString> categories;
    std::map<int, double> values;
    std::map<int, QColor> pointFills; ///< c:dPt's own fills
    double explosion = 0; ///< c:explosion: how far a pie's slices stand out, in parts of its radius
    std::map<int, double> pointExplosions; ///< c:dPt's own
    const XmlElement* labels = nullptr; ///< its own data labels (c:dLbls)
};

/// A c:explosion's value (a percentage of the radius) as a part of the radius; 0 for none or one not read.
double explosionOf(const XmlElement* explosion)
{
    bool ok = false;
    const double percent = val(explosion, u"val").toDouble(&ok);
    return ok ? std::clamp(percent, 0.0, 400.0) / 100 : 0;
}

/// The series `ser` as far as the preview draws it; `*cut`, where given, is set where it has points beyond.
Series readSeries(const XmlElement& ser, bool* cut = nullptr)
{
    Series s;
    s.index = val(ser.child(u"c:idx")).toInt();
    bool nameCut = false;
    const std::map<int, QString> name = cached(ser.child(u"c:tx"), &nameCut);
    if (!name.empty())
        s.name = name.begin()->second;
    else if (const XmlElement* tx = ser.child(u"c:tx"))
        s.name = tx->innerText();
    const XmlElement* spPr = ser.child(u"c:spPr");
    s.fill = solidFill(spPr);
    const XmlElement* ln = spPr ? spPr->child(u"a:ln") : nullptr;
    s.line = solidFill(ln);
    s.lineWidth = ln ? ln->attribute(u"w").toDouble() / kEmuPerPoint : 0;
    s.categories = cached(ser.child(u"c:cat"), cut);
    s.labels = ser.child(u"c:dLbls");
    s.explosion = explosionOf(ser.child(u"c:explosion"));
    for (const auto& [i, text] : cached(ser.child(u"c:val"), cut)) {
        bool ok = false;
        const double v = text.toDouble(&ok);
        if (ok)
            s.values[i] = v;
    }
    for (const XmlElement& c : ser.children) {
        if (c.name != u"c:dPt")
            continue;
        const int point = val(c.child(u"c:idx")).toInt();
        if (point < 0 || point >= kMaxPoints)
            continue;
        if (const std::optional<QColor> fill = solidFill(c.child(u"c:spPr")))
            s.pointFills[point] = *fill;
        if (const XmlElement* explosion = c.child(u"c:explosion"))
            s.pointExplosions[point] = explosionOf(explosion);
    }
    return s;
}

/// How many points the series of a chart type have: one past the last index of their values or categories.
int pointCount(const std::vector<Series>& series)
{
    int count = 0;
    for (const Series& s : series) {
        if (!s.values.empty())
            count = std::max(count, s.values.rbegin()->first + 1);
        if (!s.categories.empty())
            count = std::max(count, s.categories.rbegin()->first + 1);
    }
    return count;
}

/// The names of `count` categories: those the first series that has categories caches, numbers for the others.
QStringList categoryNames(const std::vector<Series>& series, int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QString::number(i + 1);
    for (const Series& s : series) {
        if (s.categories.empty())
            continue;
        for (const auto& [i, text] : s.categories) {
            if (i < count)
                names[i] = text;
        }
        break;
    }
    return names;
}

double valueAt(const Series& s, int i)
{
    const auto found = s.values.find(i);
    return found == s.values.end() ? 0 : found->second;
}

/// Whether the data labels' switch `name` (c:showPercent, ...) is on. A switch left out is off, as the chart's
/// author saw it in Word, whichever version wrote it; one written without a value is on.
bool labelSwitch(const XmlElement& labels, QStringView name)
{
    const XmlElement* given = labels.child(name);
    if (!given)
        return false;
    const QString value = given->attribute(u"val");
    return value.isEmpty() || value == u"1" || value == u"true" || value == u"on";
}

/// The label of a pie's slice as Word shows it by `labels` (c:dLbls): its series' name, its category, its value and
/// its share of the pie, those switched on, in that order; empty for none.
QString sliceLabel(const XmlElement& labels, const QString& series, const QString& category, double value, double total)
{
    if (labelSwitch(labels, u"c:delete"))
        return {};
    QStringList parts;
    if (labelSwitch(labels, u"c:showSerName"))
        parts << series;
    if (labelSwitch(labels, u"c:showCatName"))
        parts << category;
    if (labelSwitch(labels, u"c:showVal"))
        parts << QString::number(value);
    if (labelSwitch(labels, u"c:showPercent") && total > 0)
        parts << QString::number(qRound(value / total * 100)) + QLatin1Char('%');
    const XmlElement* separator = labels.child(u"c:separator");
    return parts.join(separator ? separator->innerText() : QStringLiteral(", "));
}

/// The chart's text: Word's default chart text is 9 or 10 points grey, in the theme's minor font.
QFont chartFont(double points)
{
    QFont font;
    font.setFamilies({ PreviewFonts::printedLatinFamily(QStringLiteral("Calibri")), QStringLiteral("Noto Sans CJK TC"),
        QStringLiteral("AR PL UMing TW") });
    font.setPointSizeF(points);
    return font;
}

class Builder
{
public:
    Builder(QChart& chart, const ColourCycle& colours)
        : m_chart(chart)
        , m_colours(colours)
    {
    }

    /// Adds the series of one chart type's element (c:barChart, c:lineChart, ...); false for a type not drawn here.
    bool add(const XmlElement& type)
    {
        std::vector<Series> series;
        for (const XmlElement& c : type.children) {
            if (c.name != u"c:ser")
                continue;
            if (series.size() == size_t(kMaxSeries)) {
                m_cut = true;
                break;
            }
            series.push_back(readSeries(c, &m_cut));
        }
        if (series.empty())
            return false;
        const QString name = type.name;
        if (name == u"c:pieChart" || name == u"c:pie3DChart" || name == u"c:doughnutChart") {
            addPie(series.front(), name == u"c:doughnutChart", val(type.child(u"c:varyColors"), u"val") != u"0",
                type.child(u"c:dLbls"));
            return true;
        }
        const int count = pointCount(series);
        m_categories = categoryNames(series, count);
        const QString grouping = val(type.child(u"c:grouping"));
        if (name == u"c:barChart" || name == u"c:bar3DChart") {
            addBars(series, val(type.child(u"c:barDir")) == u"bar", grouping);
            return true;
        }
        if (name == u"c:lineChart" || name == u"c:line3DChart") {
            addLines(series, count);
            return true;
        }
        if (name == u"c:areaChart" || name == u"c:area3DChart") {
            addAreas(series, count, grouping == u"stacked" || grouping == u"percentStacked");
            return true;
        }
        return false;
    }

    /// Category and value axes for the series added, unless the chart draws only pies; `plotArea`'s c:valAx and
    /// c:catAx say which are deleted and whether the values have gridlines.
    void addAxes(const XmlElement& plotArea)
    {
        if (m_axisSeries.empty())
            return;
        const XmlElement* valueAx = plotArea.child(u"c:valAx");
        const XmlElement* categoryAx = plotArea.child(u"c:catAx");
        auto* categories = new QBarCategoryAxis;
        categories->append(m_categories);
        auto* values = new QValueAxis;
        double low = 0, high = 0;
        for (const auto& [lo, hi] : m_ranges) {
            low = std::min(low, lo);
            high = std::max(high, hi);
        }
        values->setRange(low, high > low ? high : low + 1);
        values->applyNiceNumbers();
        values->setLabelFormat(QStringLiteral("%g"));
        values->setGridLineVisible(valueAx && valueAx->child(u"c:majorGridlines"));
        categories->setGridLineVisible(categoryAx && categoryAx->child(u"c:majorGridlines"));
        for (QAbstractAxis* axis : { static_cast<QAbstractAxis*>(categories), static_cast<QAbstractAxis*>(values) }) {
            axis->setLabelsFont(chartFont(9));
            axis->setLabelsColor(QColor(0x59, 0x59, 0x59));
            axis->setLinePenColor(QColor(0xD9, 0xD9, 0xD9));
            axis->setGridLineColor(QColor(0xD9, 0xD9, 0xD9));
        }
        values->setLineVisible(false);
        categories->setVisible(val(categoryAx ? categoryAx->child(u"c:delete") : nullptr) != u"1");
        values->setVisible(val(valueAx ? valueAx->child(u"c:delete") : nullptr) != u"1");
        m_chart.addAxis(categories, m_horizontalBars ? Qt::AlignLeft : Qt::AlignBottom);
        m_chart.addAxis(values, m_horizontalBars ? Qt::AlignBottom : Qt::AlignLeft);
        for (QAbstractSeries* s : m_axisSeries) {
            s->attachAxis(categories);
            s->attachAxis(values);
        }
    }

    /// Whether a chart type added has more series or points than the preview draws.
    bool cut() const { return m_cut; }

private:
    QColor colour(const Series& s) const { return s.fill.value_or(m_colours.at(s.index)); }

    void addBars(const std::vector<Series>& series, bool horizontal, const QString& grouping)
    {
        QAbstractBarSeries* bars = nullptr;
        if (grouping == u"stacked")
            bars = horizontal ? static_cast<QAbstractBarSeries*>(new QHorizontalStackedBarSeries)
                              : new QStackedBarSeries;
        else if (grouping == u"percentStacked")
            bars = horizontal ? static_cast<QAbstractBarSeries*>(new QHorizontalPercentBarSeries)
                              : new QPercentBarSeries;
        else
            bars = horizontal ? static_cast<QAbstractBarSeries*>(new QHorizontalBarSeries) : new QBarSeries;
        const int count = int(m_categories.size());
        std::vector<double> positive(size_t(count), 0), negative(size_t(count), 0);
        double low = 0, high = 0;
        for (const Series& s : series) {
            auto* set = new QBarSet(s.name);
            set->setColor(colour(s));
            set->setBorderColor(s.line.value_or(colour(s)));
            for (int i = 0; i < count; ++i) {
                const double v = valueAt(s, i);
                set->append(v);
                (v < 0 ? negative : positive)[size_t(i)] += v;
                low = std::min(low, v);
                high = std::max(high, v);
            }
            bars->append(set);
        }
        if (grouping == u"stacked") {
            low = *std::min_element(negative.begin(), negative.end());
            high = *std::max_element(positive.begin(), positive.end());
        } else if (grouping == u"percentStacked") {
            low = 0;
            high = 100;
        }
        bars->setBarWidth(0.8);
        m_horizontalBars = horizontal;
        addToAxes(bars, low, high);
    }

    void addLines(const std::vector<Series>& series, int count)
    {
        for (const Series& s : series) {
            auto* line = new QLineSeries;
            line->setName(s.name);
            double low = 0, high = 0;
            for (const auto& [i, v] : s.values) {
                if (i < count)
                    line->append(i, v);
                low = std::min(low, v);
                high = std::max(high, v);
            }
            // Word's default line is 2.25 points wide, in the series' colour.
            const double width = (s.lineWidth > 0 ? s.lineWidth : 2.25) * 4 / 3;
            line->setPen(QPen(s.line.value_or(m_colours.at(s.index)), width, Qt::SolidLine, Qt::RoundCap));
            addToAxes(line, low, high);
        }
    }

    void addAreas(const std::vector<Series>& series, int count, bool stacked)
    {
        std::vector<double> base(size_t(count), 0);
        for (const Series& s : series) {
            auto* upper = new QLineSeries;
            QLineSeries* lower = stacked ? new QLineSeries : nullptr;
            double low = 0, high = 0;
            for (int i = 0; i < count; ++i) {
                const double bottom = stacked ? base[size_t(i)] : 0;
                const double top = bottom + valueAt(s, i);
                upper->append(i, top);
                if (lower)
                    lower->append(i, bottom);
                base[size_t(i)] = top;
                low = std::min(low, top);
                high = std::max(high, top);
            }
            auto* area = new QAreaSeries(upper, lower);
            area->setName(s.name);
            area->setColor(colour(s));
            area->setBorderColor(s.line.value_or(colour(s)));
            addToAxes(area, low, high);
        }
    }

    /// The slices of `s`, labelled by its own data labels, else by `typeLabels` (the chart type's).
    void addPie(const Series& s, bool doughnut, bool varyColours, const XmlElement* typeLabels)
    {
        auto* pie = new QPieSeries;
        pie->setPieSize(0.9);
        if (doughnut)
            pie->setHoleSize(0.45);
        const XmlElement* labels = s.labels ? s.labels : typeLabels;
        double total = 0;
        for (const auto& [i, v] : s.values)
            total += std::max(0.0, v);
        // Labels go outside at the author's word; where it leaves the place to the chart (best fit), inside a slice
        // that holds them, else outside, as the pie's drawn size decides. They are drawn once the chart is laid out
        // (PieLabels), not by Qt Charts, which leaves out the text of a label that passes its plot area.
        const bool outside = labels && val(labels->child(u"c:dLblPos")) == u"outEnd";
        QStringList names;
        for (const auto& [i, v] : s.values) {
            const auto category = s.categories.find(i);
            names << (category == s.categories.end() ? QString::number(i + 1) : category->second);
            QPieSlice* slice = pie->append(names.back(), std::max(0.0, v));
            const auto own = s.pointFills.find(i);
            slice->setColor(own != s.pointFills.end() ? own->second : varyColours ? m_colours.at(i) : colour(s));
            slice->setBorderColor(Qt::white);
            slice->setBorderWidth(1);
            const auto pulled = s.pointExplosions.find(i);
            const double explosion = pulled != s.pointExplosions.end() ? pulled->second : s.explosion;
            if (explosion > 0) {
                slice->setExploded(true);
                slice->setExplodeDistanceFactor(explosion);
            }
            const QString label = labels ? sliceLabel(*labels, s.name, names.back(), v, total) : QString();
            if (label.isEmpty())
                continue;
            slice->setLabel(label);
            slice->setLabelVisible(false);
            slice->setLabelFont(chartFont(9));
            slice->setLabelColor(Qt::black);
            slice->setProperty(kLabelShown, true);
            slice->setProperty(kLabelOutside, outside);
        }
        m_chart.addSeries(pie);
        // The legend names the slices by their categories, whatever their labels show.
        const QList<QLegendMarker*> markers = m_chart.legend()->markers(pie);
        for (qsizetype i = 0; i < markers.size() && i < names.size(); ++i)
            markers[i]->setLabel(names[i]);
    }

    void addToAxes(QAbstractSeries* series, double low, double high)
    {
        m_chart.addSeries(series);
        m_axisSeries.push_back(series);
        m_ranges.emplace_back(low, high);
    }

    QChart& m_chart;
    const ColourCycle& m_colours;
    QStringList m_categories;
    bool m_horizontalBars = false;
    std::vector<QAbstractSeries*> m_axisSeries;
    std::vector<std::pair<double, double>> m_ranges;
    bool m_cut = false;
};

/// The text of the chart's title: its own (written out, or the cell it names), else, for a title that gives no text
/// of its own over a chart of one series, the series' name, as Word shows it; empty where it has none.
QString titleText(const XmlElement& chart, const XmlElement& plotArea)
{
    const XmlElement* title = chart.child(u"c:title");
    if (!title || val(chart.child(u"c:autoTitleDeleted")) == u"1")
        return {};
    if (const XmlElement* tx = title->child(u"c:tx")) {
        QString text;
        tx->forEach([&](const XmlElement& e) {
            if (e.name == u"a:t")
                text += e.innerText();
        });
        const std::map<int, QString> cell = cached(tx);
        return text.isEmpty() && !cell.empty() ? cell.begin()->second : text;
    }
    std::vector<const XmlElement*> series;
    for (const XmlElement& type : plotArea.children)
        if (type.name.endsWith(u"Chart"))
            for (const XmlElement& c : type.children)
                if (c.name == u"c:ser")
                    series.push_back(&c);
    return series.size() == 1 ? readSeries(*series.front()).name : QString();
}

/// A point `length` out from `centre` at `angle` degrees clockwise from twelve o'clock, as Qt Charts measures a pie.
QPointF outFrom(const QPointF& centre, double angle, double length)
{
    const double radians = qDegreesToRadians(angle);
    return centre + QPointF(std::sin(radians), -std::cos(radians)) * length;
}

/// The labels of a laid-out chart's pies, each inside its slice where it fits (centred 0.6 of the radius out), else
/// outside on an arm; the pies no larger than leaves the labels outside them in the plot area, down to kSmallestPie
/// (smaller still, a label may stand past the plot area, but never past the chart).
class PieLabels
{
public:
    /// Sets the size of every pie of `chart` to its labels, and lays their labels out.
    explicit PieLabels(QChart& chart)
        : m_frame(chart.rect())
    {
        const QRectF plot = chart.plotArea();
        const double room = std::min(plot.width(), plot.height()) / 2;
        if (room <= 0)
            return;
        for (QAbstractSeries* series : chart.series()) {
            if (auto* pie = qobject_cast<QPieSeries*>(series))
                fit(*pie, plot, room);
        }
    }

    void paint(QPainter& painter) const
    {
        for (const Label& label : m_labels) {
            painter.setFont(label.font);
            painter.setPen(label.colour);
            if (!label.arm.isEmpty())
                painter.drawPolyline(label.arm);
            painter.drawText(label.rect, Qt::AlignCenter, label.text);
        }
    }

private:
    struct Label
    {
        QString text;
        QFont font;
        QColor colour;
        QRectF rect;
        QPolygonF arm; ///< empty for a label inside its slice
    };

    struct Slice
    {
        QPieSlice* slice;
        QSizeF text;
        bool outside;
        double pulled; ///< explosion, in parts of the radius
    };

    /// Whether a label of `size` centred 0.6 of the radius out lies within its slice.
    static bool holds(const Slice& s, const QPointF& pieCentre, double radius)
    {
        const double start = s.slice->startAngle();
        const double span = s.slice->angleSpan();
        const QPointF centre = outFrom(pieCentre, start + span / 2, radius * s.pulled);
        const QRectF label(
            outFrom(centre, start + span / 2, radius * 0.6) - QPointF(s.text.width(), s.text.height()) / 2, s.text);
        for (const QPointF& corner : { label.topLeft(), label.topRight(), label.bottomLeft(), label.bottomRight() }) {
            const QPointF d = corner - centre;
            if (std::hypot(d.x(), d.y()) > radius)
                return false;
            double angle = qRadiansToDegrees(std::atan2(d.x(), -d.y())) - start;
            while (angle < 0)
                angle += 360;
            if (span < 360 && angle > span)
                return false;
        }
        return true;
    }

    /// The largest radius at which the labels outside stay in the plot area.
    static double fitting(const std::vector<Slice>& slices, const QRectF& plot, double largest)
    {
        double radius = largest;
        for (const Slice& s : slices) {
            if (!s.outside)
                continue;
            const double middle = qDegreesToRadians(s.slice->startAngle() + s.slice->angleSpan() / 2);
            const double reach = 1 + s.pulled + kLabelArm;
            const double up = std::cos(middle);
            const double across = std::abs(std::sin(middle));
            if (up > 0.01)
                radius = std::min(radius, (plot.height() / 2 - s.text.height() - kLabelGap * up) / (reach * up));
            else if (up < -0.01)
                radius = std::min(radius, (plot.height() / 2 - kLabelGap * -up) / (reach * -up));
            if (across > 0.01)
                radius = std::min(radius, (plot.width() / 2 - s.text.width() - kLabelGap * across) / (reach * across));
        }
        return radius;
    }

    void fit(QPieSeries& pie, const QRectF& plot, double room)
    {
        std::vector<Slice> slices;
        double pulled = 0;
        for (QPieSlice* slice : pie.slices()) {
            const double out = slice->isExploded() ? slice->explodeDistanceFactor() : 0.0;
            pulled = std::max(pulled, out);
            if (!slice->property(kLabelShown).toBool())
                continue;
            const QSizeF text = QFontMetricsF(slice->labelFont()).boundingRect(slice->label()).size() + QSizeF(2, 0);
            slices.push_back({ slice, text, slice->property(kLabelOutside).toBool(), out });
        }
        // The labels that fit inside the pie at its largest stay there; the pie shrinks for those outside it.
        const double largest = room * std::min(pie.pieSize(), 0.9 / (1 + pulled));
        for (Slice& s : slices) {
            if (!s.slice->property(kLabelOutside).toBool())
                s.outside = !holds(s, plot.center(), largest);
        }
        double radius = std::max(fitting(slices, plot, largest), room * kSmallestPie / (1 + pulled));
        radius = std::min(radius, largest);
        // A label that fitted inside the larger pie may not fit the smaller one: it goes outside too.
        for (Slice& s : slices) {
            if (!s.outside && !s.slice->property(kLabelOutside).toBool() && !holds(s, plot.center(), radius)) {
                s.outside = true;
                radius = std::clamp(fitting(slices, plot, radius), room * kSmallestPie / (1 + pulled), radius);
            }
        }
        pie.setPieSize(radius / room);
        for (const Slice& s : slices) {
            const double middle = s.slice->startAngle() + s.slice->angleSpan() / 2;
            const QPointF centre = outFrom(plot.center(), middle, radius * s.pulled);
            Label label { s.slice->label(), s.slice->labelFont(), s.slice->labelColor(), {}, {} };
            if (!s.outside) {
                label.rect = QRectF(
                    outFrom(centre, middle, radius * 0.6) - QPointF(s.text.width(), s.text.height()) / 2, s.text);
            } else {
                // An arm out from the slice, then along the label's foot, the text above it on its outer side.
                const QPointF start = outFrom(centre, middle, radius + kLabelGap);
                const QPointF bend = outFrom(start, middle, radius * kLabelArm);
                const bool right = std::sin(qDegreesToRadians(middle)) >= 0;
                const QPointF end = bend + QPointF(right ? s.text.width() : -s.text.width(), 0);
                label.arm = QPolygonF({ start, bend, end });
                label.rect = QRectF(QPointF(std::min(bend.x(), end.x()), bend.y() - s.text.height()), s.text);
                // Never past the chart: a crowded label moves in, its arm with it.
                const QPointF shift(
                    std::clamp(label.rect.left(), m_frame.left(), m_frame.right() - s.text.width()) - label.rect.left(),
                    std::clamp(label.rect.top(), m_frame.top(), m_frame.bottom() - s.text.height()) - label.rect.top());
                label.rect.translate(shift);
                label.arm[1] += shift;
                label.arm[2] += shift;
            }
            m_labels.push_back(std::move(label));
        }
    }

    QRectF m_frame;
    std::vector<Label> m_labels;
};

} // namespace

std::unique_ptr<QChart> chart(const DocModel& model, const QString& part)
{
    const QByteArray bytes = model.package().part(part);
    const ThemeColours theme(model);
    const QByteArray resolved = theme.resolvePart(bytes);
    pugi::xml_document xml;
    if (!OpcXml::load(xml, resolved.isEmpty() ? bytes : resolved))
        return nullptr;
    const XmlElement space = XmlElement::fromNode(xml.document_element());
    const XmlElement* chartElement = space.child(u"c:chart");
    const XmlElement* plotArea = chartElement ? chartElement->child(u"c:plotArea") : nullptr;
    if (!plotArea)
        return nullptr;
    const OpcRelationships relationships = model.package().relationships(part);
    const OpcRelationship* colorStyle = relationships.findByType(kColorStyleType);
    const ColourCycle colours(theme,
        colorStyle && !colorStyle->external ? model.package().part(OpcPackage::resolveTarget(part, colorStyle->target))
                                            : QByteArray());

    auto chart = std::make_unique<QChart>();
    Builder builder(*chart, colours);
    bool any = false;
    for (const XmlElement& c : plotArea->children)
        any = (c.name.endsWith(u"Chart") && builder.add(c)) || any;
    if (!any)
        return nullptr;
    builder.addAxes(*plotArea);

    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    chart->setBackgroundPen(Qt::NoPen);
    chart->setBackgroundBrush(solidFill(space.child(u"c:spPr")).value_or(QColor(Qt::white)));
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->setTitleFont(chartFont(14));
    // The title is drawn as rich text: the chart's own is escaped, the notice of a chart drawn in part follows it.
    QStringList title;
    if (const QString own = titleText(*chartElement, *plotArea); !own.isEmpty())
        title << own.toHtmlEscaped();
    if (builder.cut())
        title << QStringLiteral("<small>%1</small>").arg(cutNotice());
    chart->setTitle(title.join(QStringLiteral("<br>")));
    const XmlElement* legend = chartElement->child(u"c:legend");
    chart->legend()->setVisible(legend);
    if (legend) {
        const QString position = val(legend->child(u"c:legendPos"));
        chart->legend()->setAlignment(position == u"t"  ? Qt::AlignTop
                : position == u"l"                      ? Qt::AlignLeft
                : position == u"r" || position == u"tr" ? Qt::AlignRight
                                                        : Qt::AlignBottom);
        chart->legend()->setFont(chartFont(9));
        chart->legend()->setLabelColor(QColor(0x59, 0x59, 0x59));
    }
    return chart;
}

QString cutNotice()
{
    return QStringLiteral("圖表資料過多，預覽只畫出前 %1 個類別與前 %2 個數列").arg(kMaxPoints).arg(kMaxSeries);
}

bool paint(QPainter& painter, const DocModel& model, const QString& part, const QSizeF& size, const QRectF& target)
{
    if (size.isEmpty())
        return false;
    std::unique_ptr<QChart> built = chart(model, part);
    if (!built)
        return false;
    QGraphicsScene scene;
    QChart* drawn = built.release(); // the scene's from here
    scene.addItem(drawn);
    // Laid out in the pixels of the screen (96 to the inch), drawn into the target.
    const QRectF frame(QPointF(), size * 4 / 3);
    drawn->setGeometry(frame);
    if (drawn->layout())
        drawn->layout()->activate();
    const PieLabels labels(*drawn);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    scene.render(&painter, target, frame);
    painter.translate(target.topLeft());
    painter.scale(target.width() / frame.width(), target.height() / frame.height());
    labels.paint(painter);
    painter.restore();
    return true;
}

QImage render(const DocModel& model, const QString& part, const QSizeF& size, double pixelsPerPoint)
{
    if (size.isEmpty())
        return {};
    QImage image((size * pixelsPerPoint).toSize(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.fill(Qt::white);
    QPainter painter(&image);
    if (!paint(painter, model, part, size, QRectF(image.rect())))
        return {};
    return image;
}

} // namespace PreviewCharts
