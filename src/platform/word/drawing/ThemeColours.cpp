#include "platform/word/drawing/ThemeColours.h"

#include "platform/opc/OpcPackage.h"
#include "platform/opc/OpcXml.h"
#include "platform/opc/XmlNamespaces.h"
#include "platform/word/WordError.h"
#include "platform/word/charts/ChartCaches.h"
#include "platform/word/charts/ChartLabelSwitches.h"
#include "platform/word/charts/ChartStyleDefaults.h"
#include "platform/word/model/DocModel.h"
#include "platform/word/model/XmlElement.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace {

const char* const kThemeRelationship = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme";
const char* const kSettingsRelationship
    = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings";

/// The part behind `model`'s first relationship of `type`, parsed; false when there is none or it is no XML.
bool loadRelated(const DocModel& model, const char* type, pugi::xml_document& doc)
{
    const OpcRelationship* rel = model.relationships().findByType(QLatin1String(type));
    return rel && !rel->external
        && OpcXml::load(doc, model.package().part(OpcPackage::resolveTarget(model.mainPart(), rel->target)));
}

/// The name a colour of the scheme goes by in DrawingML for one WordprocessingML names it by (w:themeColor,
/// w:clrSchemeMapping); the DrawingML name itself otherwise.
QString drawingName(const QString& name)
{
    static const QHash<QString, QString> names = {
        { QStringLiteral("dark1"), QStringLiteral("dk1") },
        { QStringLiteral("light1"), QStringLiteral("lt1") },
        { QStringLiteral("dark2"), QStringLiteral("dk2") },
        { QStringLiteral("light2"), QStringLiteral("lt2") },
        { QStringLiteral("text1"), QStringLiteral("tx1") },
        { QStringLiteral("background1"), QStringLiteral("bg1") },
        { QStringLiteral("text2"), QStringLiteral("tx2") },
        { QStringLiteral("background2"), QStringLiteral("bg2") },
        { QStringLiteral("hyperlink"), QStringLiteral("hlink") },
        { QStringLiteral("followedHyperlink"), QStringLiteral("folHlink") },
    };
    return names.value(name, name);
}

QString hex(const QColor& colour) { return colour.name(QColor::HexRgb).mid(1).toUpper(); }

/// A DrawingML percentage as a fraction: transitional documents write 100% as 100000, Strict ones as "100%".
double fraction(const XmlElement& change)
{
    const QString value = change.attribute(u"val");
    return value.endsWith(QLatin1Char('%')) ? QStringView(value).chopped(1).toDouble() / 100.0
                                            : value.toDouble() / 100000.0;
}

/// `colour` with its HSL saturation and lightness changed by `change`, each kept within 0 and 1.
template <typename Change> QColor withHsl(const QColor& colour, Change&& change)
{
    float h = 0, s = 0, l = 0, a = 1;
    colour.getHslF(&h, &s, &l, &a);
    double saturation = s, lightness = l;
    change(saturation, lightness);
    return QColor::fromHslF(std::max(h, 0.0f), float(std::clamp(saturation, 0.0, 1.0)),
        float(std::clamp(lightness, 0.0, 1.0)), a);
}

/// `colour` after one DrawingML colour change, as Word draws it; false for a change it leaves to the reader.
bool applyChange(QColor& colour, const XmlElement& change)
{
    const QString kind = change.name.mid(change.name.indexOf(QLatin1Char(':')) + 1);
    const double by = fraction(change);
    if (kind == u"lumMod")
        colour = withHsl(colour, [&](double&, double& l) { l *= by; });
    else if (kind == u"lumOff")
        colour = withHsl(colour, [&](double&, double& l) { l += by; });
    else if (kind == u"satMod")
        colour = withHsl(colour, [&](double& s, double&) { s *= by; });
    else if (kind == u"satOff")
        colour = withHsl(colour, [&](double& s, double&) { s += by; });
    else if (kind == u"shade" || kind == u"tint") {
        // Word mixes its channels with black (shade) or white (tint).
        const double f = std::clamp(by, 0.0, 1.0);
        const auto channel = [&](int c) { return int(std::lround(kind == u"shade" ? c * f : 255 - (255 - c) * f)); };
        colour = QColor(channel(colour.red()), channel(colour.green()), channel(colour.blue()));
    } else {
        return false;
    }
    return true;
}

/// `colour` with a WordprocessingML tint or shade (a byte in hex, "BF") applied to its HSL lightness.
QColor withWordTint(const QColor& colour, const QString& tint, const QString& shade)
{
    bool ok = false;
    if (const int t = tint.toInt(&ok, 16); ok && t < 255)
        return withHsl(colour, [&](double&, double& l) { l = l * t / 255.0 + (1 - t / 255.0); });
    if (const int s = shade.toInt(&ok, 16); ok && s < 255)
        return withHsl(colour, [&](double&, double& l) { l = l * s / 255.0; });
    return colour;
}

/// The ways a shape's outline or fill can be given: a shape's properties holding one of them take nothing from
/// its style.
bool isFill(const XmlElement& e)
{
    for (const char* name : { "a:noFill", "a:solidFill", "a:gradFill", "a:blipFill", "a:pattFill", "a:grpFill" })
        if (e.name == QLatin1String(name))
            return true;
    return false;
}

/// Where an element goes among a shape's properties (a:xfrm, geometry, fill, a:ln, effects, 3-D, extensions).
int shapePropertyRank(const XmlElement& e)
{
    if (e.name == u"a:xfrm")
        return 0;
    if (e.name == u"a:custGeom" || e.name == u"a:prstGeom")
        return 1;
    if (isFill(e))
        return 2;
    if (e.name == u"a:ln")
        return 3;
    return 4;
}

/// Puts `e` among `spPr`'s children in its schema place.
void insertShapeProperty(XmlElement& spPr, XmlElement e)
{
    const int rank = shapePropertyRank(e);
    auto at = std::find_if(spPr.children.begin(), spPr.children.end(),
        [&](const XmlElement& c) { return !c.isText() && shapePropertyRank(c) > rank; });
    spPr.children.insert(at, std::move(e));
}

/// The `index`th element child of `list` (from 0); null when there is none.
pugi::xml_node nthElement(const pugi::xml_node& list, int index)
{
    for (pugi::xml_node n : list.children())
        if (n.type() == pugi::node_element && index-- == 0)
            return n;
    return {};
}

/// A fill of the placeholder colour, in place of a theme's picture fill.
XmlElement placeholderFill()
{
    XmlElement colour(QStringLiteral("a:schemeClr"));
    colour.setAttribute(QStringLiteral("val"), QStringLiteral("phClr"));
    XmlElement fill(QStringLiteral("a:solidFill"));
    fill.children.push_back(std::move(colour));
    return fill;
}

bool namesRelationship(const XmlElement& e)
{
    return std::any_of(e.attributes.begin(), e.attributes.end(),
        [](const std::pair<QString, QString>& a) { return a.first.startsWith(QLatin1String("r:")); });
}

/// Makes what `e` holds (a copy of a theme's entry) name none of the theme's relationships, which no part that
/// takes the entry has: a picture fill becomes a fill of the placeholder colour; whatever else names one goes.
void dropRelationships(XmlElement& e)
{
    for (auto it = e.children.begin(); it != e.children.end();) {
        if (it->isText()) {
            ++it;
        } else if (it->name == u"a:blipFill") {
            *it++ = placeholderFill();
        } else if (namesRelationship(*it)) {
            it = e.children.erase(it);
        } else {
            dropRelationships(*it++);
        }
    }
}

/// Drops from `e` (a copy of a theme's entry) every element that is no DrawingML, as the shapes a hostile theme
/// nests in its fills: the entry goes among a shape's own properties, where nothing else may stand.
void dropForeignElements(XmlElement& e)
{
    std::erase_if(e.children, [](const XmlElement& c) { return !c.isText() && !c.name.startsWith(u"a:"); });
    for (XmlElement& c : e.children)
        if (!c.isText())
            dropForeignElements(c);
}

/// Why a chart is refused whose style and colour parts would write more into it than a chart may take.
QString styleTooLarge(const QString& chartPart)
{
    return QStringLiteral("圖表樣式套用後 XML 元素超過 %1 個: %2")
        .arg(ChartStyleDefaults::kMaxWrittenElements)
        .arg(chartPart);
}

} // namespace

void ThemeColours::load() const
{
    m_loaded = true;
    m_mapping = { { QStringLiteral("bg1"), QStringLiteral("lt1") }, { QStringLiteral("tx1"), QStringLiteral("dk1") },
        { QStringLiteral("bg2"), QStringLiteral("lt2") }, { QStringLiteral("tx2"), QStringLiteral("dk2") } };
    pugi::xml_document settings;
    if (loadRelated(m_model, kSettingsRelationship, settings)) {
        const pugi::xml_node mapping = settings.document_element().child("w:clrSchemeMapping");
        for (const auto& [attribute, name] : { std::pair { "w:bg1", "bg1" }, std::pair { "w:t1", "tx1" },
                 std::pair { "w:bg2", "bg2" }, std::pair { "w:t2", "tx2" } })
            if (const pugi::xml_attribute a = mapping.attribute(attribute))
                m_mapping.insert(QLatin1String(name), drawingName(QString::fromUtf8(a.value())));
    }
    // A document without a theme, or a theme without these colours, draws its text and backgrounds as Word's own
    // themes do, in black and white (the other colours differ between Word's versions).
    m_colours.insert(QStringLiteral("dk1"), QColor(Qt::black));
    m_colours.insert(QStringLiteral("lt1"), QColor(Qt::white));
    if (!loadRelated(m_model, kThemeRelationship, m_theme))
        return;
    const pugi::xml_node scheme = m_theme.document_element().child("a:themeElements").child("a:clrScheme");
    for (pugi::xml_node slot : scheme.children()) {
        const QString name = QString::fromUtf8(slot.name()).section(QLatin1Char(':'), 1);
        // Word keeps system colours as the colour they last were.
        const QString value = QString::fromUtf8(slot.child("a:srgbClr")
                                                    ? slot.child("a:srgbClr").attribute("val").value()
                                                    : slot.child("a:sysClr").attribute("lastClr").value());
        const QColor colour(QLatin1Char('#') + value);
        if (value.size() == 6 && colour.isValid())
            m_colours.insert(name, colour);
    }
}

std::optional<QColor> ThemeColours::scheme(const QString& name) const
{
    if (!m_loaded)
        load();
    const QString drawing = drawingName(name);
    const auto it = m_colours.constFind(m_mapping.value(drawing, drawing));
    if (it == m_colours.cend())
        return std::nullopt;
    return *it;
}

/// An a:schemeClr becomes the a:srgbClr it stands for, its changes applied; the changes Word's reader applies
/// itself (alpha, ...) stay with it.
bool ThemeColours::resolveDrawingColour(XmlElement& colour) const
{
    const std::optional<QColor> base = scheme(colour.attribute(u"val"));
    if (!base)
        return false;
    QColor rgb = *base;
    XmlElement resolved(QStringLiteral("a:srgbClr"));
    for (const XmlElement& change : colour.children)
        if (!change.isText() && !applyChange(rgb, change))
            resolved.children.push_back(change);
    resolved.attributes.insert(resolved.attributes.begin(), { QStringLiteral("val"), hex(rgb) });
    colour = std::move(resolved);
    return true;
}

const XmlElement* ThemeColours::themeEntry(int index, bool line) const
{
    if (index <= 0)
        return nullptr;
    if (!m_loaded)
        load();
    const int key = line ? -index : index;
    if (const auto known = m_entries.find(key); known != m_entries.end())
        return known->second ? &*known->second : nullptr;
    const pugi::xml_node formats = m_theme.document_element().child("a:themeElements").child("a:fmtScheme");
    const pugi::xml_node list = formats.child(line ? "a:lnStyleLst" : index >= 1001 ? "a:bgFillStyleLst" : "a:fillStyleLst");
    const pugi::xml_node node = nthElement(list, index >= 1001 ? index - 1001 : index - 1);
    std::optional<XmlElement>& entry = m_entries[key];
    if (node) {
        entry = XmlElement::fromNode(node);
        dropForeignElements(*entry);
        if (entry->name == u"a:blipFill")
            *entry = placeholderFill();
        else if (namesRelationship(*entry))
            entry.reset();
        else
            dropRelationships(*entry);
    }
    return entry ? &*entry : nullptr;
}

/// A shape whose own properties give no fill or outline takes them from its style: the theme's fill or line of
/// the style's index, drawn in the style's colour (the theme's placeholder colour).
bool ThemeColours::applyStyle(XmlElement& shape) const
{
    XmlElement* spPr = shape.child(u"wps:spPr");
    const XmlElement* style = shape.child(u"wps:style");
    if (!spPr || !style)
        return false;
    // The theme's entry for a reference, its placeholder colour replaced by the reference's (with the entry's
    // own changes after the reference's). Shapes a hostile entry holds are no part of it (themeEntry), so no entry
    // is applied within itself.
    const auto themed = [&](const XmlElement& ref, bool line) {
        const XmlElement* entry = themeEntry(ref.attribute(u"idx").toInt(), line);
        const auto colour = std::find_if(
            ref.children.begin(), ref.children.end(), [](const XmlElement& c) { return !c.isText(); });
        if (!entry || colour == ref.children.end())
            return std::optional<XmlElement>();
        XmlElement copy = *entry;
        copy.forEach([&](XmlElement& e) {
            if (e.name != u"a:schemeClr" || e.attribute(u"val") != u"phClr")
                return;
            XmlElement own = *colour;
            own.children.insert(own.children.end(), e.children.begin(), e.children.end());
            e = std::move(own);
        });
        return std::optional(std::move(copy));
    };

    bool changed = false;
    const bool filled = std::any_of(spPr->children.begin(), spPr->children.end(), isFill);
    if (const XmlElement* ref = style->child(u"a:fillRef"); ref && !filled) {
        if (std::optional<XmlElement> fill = themed(*ref, false)) {
            insertShapeProperty(*spPr, std::move(*fill));
            changed = true;
        }
    }
    // A line of the shape's own that gives no colour is drawn in the style's line's colour, at its width unless
    // the shape gives one.
    XmlElement* line = spPr->child(u"a:ln");
    const XmlElement* lineRef = style->child(u"a:lnRef");
    if (lineRef && (!line || std::none_of(line->children.begin(), line->children.end(), isFill))) {
        if (std::optional<XmlElement> themeLine = themed(*lineRef, true)) {
            if (!line) {
                insertShapeProperty(*spPr, std::move(*themeLine));
            } else {
                const auto fill = std::find_if(themeLine->children.begin(), themeLine->children.end(), isFill);
                if (fill != themeLine->children.end())
                    line->children.insert(line->children.begin(), *fill);
                if (!line->hasAttribute(u"w") && themeLine->hasAttribute(u"w"))
                    line->setAttribute(QStringLiteral("w"), themeLine->attribute(u"w"));
            }
            changed = true;
        }
    }
    return changed;
}

/// WordprocessingML colours that name the theme (w:themeColor with w:themeTint or w:themeShade, w:themeFill with
/// w:themeFillTint or w:themeFillShade) take the colour it gives in place of the one written beside them.
bool ThemeColours::resolveWordColours(XmlElement& element) const
{
    bool changed = false;
    const auto apply = [&](const char* theme, const char* tint, const char* shade, const QString& target) {
        const QString name = element.attribute(QString::fromLatin1(theme));
        if (name.isEmpty())
            return;
        if (const std::optional<QColor> colour = scheme(name)) {
            element.setAttribute(target,
                hex(withWordTint(*colour, element.attribute(QString::fromLatin1(tint)),
                    element.attribute(QString::fromLatin1(shade)))));
            for (const char* a : { theme, tint, shade })
                element.removeAttribute(QString::fromLatin1(a));
            changed = true;
        }
    };
    apply("w:themeColor", "w:themeTint", "w:themeShade",
        element.name == u"w:color" ? QStringLiteral("w:val") : QStringLiteral("w:color"));
    apply("w:themeFill", "w:themeFillTint", "w:themeFillShade", QStringLiteral("w:fill"));
    return changed;
}

/// DrawingML text naming the theme's fonts ("+mn-lt", "+mj-ea") names the fonts the theme gives.
bool ThemeColours::resolveTypeface(XmlElement& font) const
{
    const QString typeface = font.attribute(u"typeface");
    if (!typeface.startsWith(QLatin1String("+mn-")) && !typeface.startsWith(QLatin1String("+mj-")))
        return false;
    const QString script = typeface.mid(4);
    const QString slot = script == u"ea" ? QStringLiteral("EastAsia") : script == u"cs" ? QStringLiteral("Bidi")
                                                                                          : QStringLiteral("HAnsi");
    const QString theme = (typeface.startsWith(QLatin1String("+mj-")) ? QStringLiteral("major") : QStringLiteral("minor")) + slot;
    auto known = m_fonts.constFind(theme);
    if (known == m_fonts.cend())
        known = m_fonts.insert(theme, m_model.themeFontName(theme));
    const QString name = *known;
    if (name.isEmpty())
        return false;
    font.setAttribute(QStringLiteral("typeface"), name);
    return true;
}

bool ThemeColours::resolve(XmlElement& element) const
{
    bool changed = false;
    // Shapes take their style's fill and line before colours are resolved: the style names them by scheme.
    // The shapes are found first and styled from the last, innermost first: what a style brings is not walked
    // again, and styling a shape moves only what lies within it, which was styled already.
    std::vector<XmlElement*> shapes;
    element.forEach([&](XmlElement& e) {
        if (e.name == u"wps:wsp")
            shapes.push_back(&e);
    });
    for (auto shape = shapes.rbegin(); shape != shapes.rend(); ++shape)
        changed = applyStyle(**shape) || changed;
    element.forEach([&](XmlElement& e) {
        if (e.name == u"a:schemeClr")
            changed = resolveDrawingColour(e) || changed;
        else if (e.name == u"a:latin" || e.name == u"a:ea" || e.name == u"a:cs")
            changed = resolveTypeface(e) || changed;
        else if (e.name.startsWith(QLatin1String("w:")))
            changed = resolveWordColours(e) || changed;
    });
    return changed;
}

bool ThemeColours::colourText(XmlElement& content, const XmlElement& shape) const
{
    const XmlElement* style = shape.child(u"wps:style");
    const XmlElement* ref = style ? style->child(u"a:fontRef") : nullptr;
    if (!ref)
        return false;
    const auto given
        = std::find_if(ref->children.begin(), ref->children.end(), [](const XmlElement& c) { return !c.isText(); });
    if (given == ref->children.end())
        return false;
    XmlElement colour = *given;
    if (colour.name == u"a:schemeClr")
        resolveDrawingColour(colour);
    if (colour.name != u"a:srgbClr" || colour.attribute(u"val").isEmpty())
        return false;
    XmlElement written(QStringLiteral("w:color"));
    written.setAttribute(QStringLiteral("w:val"), colour.attribute(u"val"));
    bool changed = false;
    // The runs and the paragraph marks (whose size and colour an empty line shows).
    const auto colourProps = [&](XmlElement& rPr) {
        if (Props::get(rPr, u"w:color"))
            return;
        Props::set(rPr, written);
        changed = true;
    };
    content.forEach([&](XmlElement& e) {
        if (e.name != u"w:r" && e.name != u"w:pPr")
            return;
        XmlElement* rPr = e.child(u"w:rPr");
        if (!rPr) {
            // A run's properties come first in it; a paragraph's mark's last in its paragraph's.
            const auto at = e.name == u"w:r" ? e.children.begin() : e.children.end();
            rPr = &*e.children.insert(at, XmlElement(QStringLiteral("w:rPr")));
        }
        colourProps(*rPr);
    });
    return changed;
}

QByteArray ThemeColours::resolvePart(const QByteArray& bytes) const
{
    pugi::xml_document doc;
    if (!OpcXml::load(doc, bytes))
        return {};
    XmlElement root = XmlElement::fromNode(doc.document_element());
    if (!resolve(root))
        return {};
    pugi::xml_document resolved;
    root.appendTo(resolved);
    return OpcXml::partBytes(resolved);
}

ChartStyleDefaults::Outcome ThemeColours::styleChart(const QString& chartPart, pugi::xml_document& chart) const
{
    const OpcPackage& package = m_model.package();
    if (!OpcXml::load(chart, package.part(chartPart)))
        return ChartStyleDefaults::Outcome::Unchanged;
    pugi::xml_document colours, style;
    const OpcRelationships rels = package.relationships(chartPart);
    for (const OpcRelationship& rel : rels.items()) {
        const QString kind = rel.type.section(QLatin1Char('/'), -1);
        pugi::xml_document* doc
            = kind == u"chartColorStyle" ? &colours : kind == u"chartStyle" ? &style : nullptr;
        if (doc && !rel.external && !doc->document_element())
            OpcXml::load(*doc, package.part(OpcPackage::resolveTarget(chartPart, rel.target)));
    }
    ChartCaches::countPoints(chart.document_element());
    // The paper names no application: a chart of Office 2007 says what it leaves out.
    if (ChartLabelSwitches::writtenByOffice2007(package))
        ChartLabelSwitches::writeOutAsOffice2007(chart.document_element());
    return ChartStyleDefaults::apply(chart.document_element(), colours.document_element(), style.document_element());
}

QString ThemeColours::chartFault(const QString& chartPart) const
{
    pugi::xml_document chart;
    return styleChart(chartPart, chart) == ChartStyleDefaults::Outcome::TooLarge ? styleTooLarge(chartPart) : QString();
}

QByteArray ThemeColours::resolveChart(const QString& chartPart) const
{
    pugi::xml_document chart;
    const ChartStyleDefaults::Outcome outcome = styleChart(chartPart, chart);
    if (!chart.document_element())
        return {};
    if (outcome == ChartStyleDefaults::Outcome::TooLarge)
        throw WordError(WordError::Reason::BadFormat, styleTooLarge(chartPart));
    if (outcome == ChartStyleDefaults::Outcome::Changed)
        XmlNamespaces::declareUsed(chart.document_element());
    XmlElement root = XmlElement::fromNode(chart.document_element());
    resolve(root);
    pugi::xml_document resolved;
    root.appendTo(resolved);
    return OpcXml::partBytes(resolved);
}
