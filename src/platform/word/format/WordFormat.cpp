/*
 * Maps automation-style font, border, paragraph, frame, style, section, column and page properties
 * onto WordprocessingML property XML in the document model. Setters check their value, then edit
 * through a callback: font and border edits go through an Apply callback the owner supplies, while
 * paragraph and section edits loop over the marks in the range, copying each mark's info, changing
 * it, setting it back and marking the document dirty. Getters read the first paragraph or section
 * in the range. Inherited values are resolved with styleChain, which follows w:basedOn through the
 * styles part parsed by pugixml; laidOutIndent and laidOutFlag layer the defaults, styles, list
 * level and direct properties. Table styles are flattened by overlaying each level of the chain,
 * and WordSpans::replace swaps atoms while keeping bookmarks that start at the replaced span.
 */
#include "platform/word/format/WordFormat.h"

#include "platform/word/WordDocument.h"
#include "platform/word/WordError.h"
#include "platform/word/WordRange.h"
#include "platform/word/WordSelection.h"
#include "platform/word/model/DocModel.h"
#include "platform/word/model/WordMeasures.h"

#include <QStringList>
#include <QtMath>

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <optional>
#include <span>

namespace {

QString number(int value) { return QString::number(value); }

/// The child `name` of `props`, or a new element of that name.
XmlElement childOrNew(const XmlElement& props, const QString& name)
{
    // Returns a copy, so changes reach props only when the caller sets it back, as editChild does.
    const XmlElement* existing = Props::get(props, name);
    return existing ? *existing : XmlElement(name);
}

void editChild(XmlElement& props, const QString& name, const std::function<void(XmlElement&)>& change)
{
    // Read, change, write: a child that did not exist is created by Props::set even when change
    // leaves it empty.
    XmlElement child = childOrNew(props, name);
    change(child);
    Props::set(props, std::move(child));
}

/// A run property that is on when present without w:val or with a true value.
bool flagOn(const XmlElement& rPr, const QString& name)
{
    const XmlElement* e = Props::get(rPr, name);
    if (!e)
        return false;
    // A missing w:val counts as 1, so <w:b/> is on. Only 0, false and off count as off; any other
    // value counts as on.
    const QString v = e->attribute(u"w:val", QStringLiteral("1"));
    return v != QLatin1String("0") && v != QLatin1String("false") && v != QLatin1String("off");
}

// Word's colour indexes in index order, from wdAuto (0) to wdGray25 (16).
const std::array<const char*, 17> kColors = { "auto", "000000", "0000FF", "00FFFF", "00FF00", "FF00FF", "FF0000",
    "FFFF00", "FFFFFF", "000080", "008080", "008000", "800080", "800000", "808000", "808080", "C0C0C0" };

// pugixml gives UTF-8 text, and an empty string for an absent attribute, so an absent value
// becomes an empty QString.
QString utf8(const char* value) { return QString::fromUtf8(value); }

/// Whether a section's lines run down the page (East Asian vertical text).
bool isVertical(const XmlElement& sectPr)
{
    const XmlElement* direction = Props::get(sectPr, u"w:textDirection");
    // A section without w:textDirection gives an empty value and so reads as horizontal.
    const QString value = direction ? direction->attribute(u"w:val") : QString();
    // Transitional names, then Strict's.
    return value == u"tbRl" || value == u"tbRlV" || value == u"tbLrV" || value == u"rl" || value == u"rlV"
        || value == u"lrV";
}

pugi::xml_node childWithAttribute(pugi::xml_node parent, const char* name, const char* attribute, const QString& value)
{
    // Compares UTF-8 bytes and returns the first matching child, or a null node. A null parent has
    // no children, so it also yields null.
    const QByteArray wanted = value.toUtf8();
    for (pugi::xml_node n : parent.children(name))
        if (wanted == n.attribute(attribute).value())
            return n;
    return {};
}

/// The styles a paragraph (or a table) of style `styleId` takes its properties from, the one it is based on first:
/// its own, or the document's default style of the type when it names none (or one the document lacks, or one of
/// another type). A loop of w:basedOn ends where it comes back.
std::vector<pugi::xml_node> styleChain(DocModel& model, const QString& styleId, QStringView type = u"paragraph")
{
    // Styles are looked up among the w:style children of the styles part's root element.
    const pugi::xml_node root = model.styles().document_element();
    // A style of another type gives nothing: a table naming a paragraph style takes the default table style, and a
    // style based on one of another type ends there.
    const auto ofType = [type](const pugi::xml_node& s) {
        const char* given = s.attribute("w:type").value();
        // A style with no w:type counts as a paragraph style, so it matches only when paragraph
        // styles are wanted.
        return *given ? utf8(given) == type : type == u"paragraph";
    };
    const auto named = [&](const QString& id) {
        // An empty id, a missing id or a style of another type gives a null node. This ends the
        // basedOn walk and sends the first lookup to the default style.
        const pugi::xml_node s = id.isEmpty() ? pugi::xml_node() : childWithAttribute(root, "w:style", "w:styleId", id);
        return s && ofType(s) ? s : pugi::xml_node();
    };
    pugi::xml_node style = named(styleId);
    // The fallback is the first w:style of the type whose w:default is 1 or true. If there is
    // none, style stays null and the chain is empty.
    if (!style) {
        for (pugi::xml_node s : root.children("w:style")) {
            const QString isDefault = utf8(s.attribute("w:default").value());
            if (utf8(s.attribute("w:type").value()) == type && (isDefault == u"1" || isDefault == u"true")) {
                style = s;
                break;
            }
        }
    }
    std::vector<pugi::xml_node> chain;
    // Stops on a null style, on a style already in the chain, or after 16 levels. Each style is
    // put at the front: Heading1 based on Normal gives {Normal, Heading1}.
    while (style && chain.size() < 16 && std::find(chain.begin(), chain.end(), style) == chain.end()) {
        chain.insert(chain.begin(), style);
        style = named(utf8(style.child("w:basedOn").attribute("w:val").value()));
    }
    return chain;
}

/// Merges one level's w:ind into the indent laid out so far, attribute by attribute; a first-line indent and a
/// hanging one stand for each other, so the later level's replaces the earlier's.
void mergeIndent(XmlElement& into, const std::vector<std::pair<QString, QString>>& from)
{
    const auto has = [&from](QStringView name) {
        return std::any_of(from.begin(), from.end(), [name](const auto& a) { return a.first == name; });
    };
    // When from has w:hanging 360 and into has w:firstLine 720, the firstLine is dropped, so only
    // the later level's first-line form is kept.
    if (has(u"w:firstLine") || has(u"w:firstLineChars")) {
        into.removeAttribute(u"w:hanging");
        into.removeAttribute(u"w:hangingChars");
    }
    if (has(u"w:hanging") || has(u"w:hangingChars")) {
        into.removeAttribute(u"w:firstLine");
        into.removeAttribute(u"w:firstLineChars");
    }
    // Attributes the level states override one by one; attributes it lacks keep their earlier
    // values.
    for (const auto& [name, value] : from)
        into.setAttribute(name, value);
}

void mergeIndent(XmlElement& into, pugi::xml_node from)
{
    // A null node has no attributes, so merging a missing w:ind changes nothing.
    std::vector<std::pair<QString, QString>> attributes;
    for (pugi::xml_attribute a : from.attributes())
        attributes.emplace_back(utf8(a.name()), utf8(a.value()));
    mergeIndent(into, attributes);
}

/// The w:pPr of the list level a paragraph's w:numPr names (a level the list overrides first), or null.
pugi::xml_node listLevelProps(DocModel& model, const QString& numId, const QString& ilvl)
{
    // No list when the numId is empty or 0 (0 turns numbering off), or when the document has no
    // numbering part.
    if (numId.isEmpty() || numId == u"0" || !model.hasNumbering())
        return {};
    const DocModel::ListIndex& lists = model.listIndex();
    const pugi::xml_node num = lists.nums.value(numId);
    if (!num)
        return {};
    // An override of this level that holds its own w:lvl wins. An override without one falls
    // through to the abstract definition.
    const pugi::xml_node override = childWithAttribute(num, "w:lvlOverride", "w:ilvl", ilvl);
    if (const pugi::xml_node props = override.child("w:lvl").child("w:pPr"))
        return props;
    // A missing abstract numbering or level gives a null node, which callers treat as having no
    // properties.
    const pugi::xml_node abstract
        = lists.abstractNums.value(utf8(num.child("w:abstractNumId").attribute("w:val").value()));
    return childWithAttribute(abstract, "w:lvl", "w:ilvl", ilvl).child("w:pPr");
}

/// The indent (w:ind) and the font size (half-points) of a paragraph as Word lays it out: the document's defaults,
/// its styles, its list level and its own properties, w:ind attribute by attribute.
std::pair<XmlElement, int> laidOutIndent(DocModel& model, const XmlElement& pPr, const XmlElement* markProps)
{
    XmlElement ind(QStringLiteral("w:ind"));
    // Starts at 20 half-points (10 pt) for when no source states a size.
    int halfPoints = 20;
    // Only a positive integer replaces the size, so an empty or malformed w:sz at one level keeps
    // the earlier size.
    const auto takeSize = [&halfPoints](const QString& value) {
        bool ok = false;
        const int size = value.toInt(&ok);
        if (ok && size > 0)
            halfPoints = size;
    };
    const pugi::xml_node defaults = model.styles().document_element().child("w:docDefaults");
    // The sources are layered in order: document defaults, then the style chain from root to the
    // named style, then the list level, then the paragraph's own w:ind.
    mergeIndent(ind, defaults.child("w:pPrDefault").child("w:pPr").child("w:ind"));
    takeSize(utf8(defaults.child("w:rPrDefault").child("w:rPr").child("w:sz").attribute("w:val").value()));

    const XmlElement* style = Props::get(pPr, u"w:pStyle");
    QString numId;
    // The list may come from a style's w:numPr, at level 0 when none is stated. The paragraph's
    // own w:numPr then overrides each part it states.
    QString ilvl = QStringLiteral("0");
    for (const pugi::xml_node s : styleChain(model, style ? style->attribute(u"w:val") : QString())) {
        mergeIndent(ind, s.child("w:pPr").child("w:ind"));
        takeSize(utf8(s.child("w:rPr").child("w:sz").attribute("w:val").value()));
        if (const pugi::xml_node numPr = s.child("w:pPr").child("w:numPr")) {
            if (const pugi::xml_attribute id = numPr.child("w:numId").attribute("w:val"))
                numId = utf8(id.value());
            if (const pugi::xml_attribute level = numPr.child("w:ilvl").attribute("w:val"))
                ilvl = utf8(level.value());
        }
    }
    if (const XmlElement* numPr = Props::get(pPr, u"w:numPr")) {
        if (const XmlElement* id = numPr->child(u"w:numId"))
            numId = id->attribute(u"w:val");
        if (const XmlElement* level = numPr->child(u"w:ilvl"))
            ilvl = level->attribute(u"w:val");
    }
    // The list level is merged after the styles and before the paragraph's own w:ind, so direct
    // indents still win over it.
    mergeIndent(ind, listLevelProps(model, numId, ilvl).child("w:ind"));
    if (const XmlElement* own = Props::get(pPr, u"w:ind"))
        mergeIndent(ind, own->attributes);
    // The paragraph mark's run size is taken last. It sets the character width that character-unit
    // indents are measured in.
    if (markProps)
        if (const XmlElement* size = Props::get(*markProps, u"w:sz"))
            takeSize(size->attribute(u"w:val"));
    return { ind, halfPoints };
}

/// Whether the on/off paragraph property `name` holds for a paragraph with `pPr` as Word lays it out: its own value,
/// else its styles', the last of the chain deciding, else the document's default.
bool laidOutFlag(DocModel& model, const XmlElement& pPr, const QString& name)
{
    // A direct property decides on its own, even when it is set off.
    if (Props::get(pPr, name))
        return flagOn(pPr, name);
    const QByteArray element = name.toUtf8();
    const auto on = [](const pugi::xml_node e) {
        const pugi::xml_attribute val = e.attribute("w:val");
        const QString v = val ? utf8(val.value()) : QStringLiteral("1");
        return v != QLatin1String("0") && v != QLatin1String("false") && v != QLatin1String("off");
    };
    const pugi::xml_node defaults = model.styles().document_element().child("w:docDefaults");
    const pugi::xml_node byDefault = defaults.child("w:pPrDefault").child("w:pPr").child(element.constData());
    // With nothing stated anywhere the result is false. List levels play no part here.
    bool value = byDefault && on(byDefault);
    const XmlElement* style = Props::get(pPr, u"w:pStyle");
    for (const pugi::xml_node s : styleChain(model, style ? style->attribute(u"w:val") : QString()))
        if (const pugi::xml_node own = s.child("w:pPr").child(element.constData()))
            value = on(own);
    return value;
}

/// Whether a paragraph with `pPr` takes any of these character-unit indents, not 0, from its style or list.
bool inheritedIndent(DocModel& model, const XmlElement& pPr, std::initializer_list<QStringView> names)
{
    // Drops the paragraph's own w:ind before laying out, so only defaults, styles and the list
    // level count. A style with leftChars 200 gives true for {leftChars, startChars}.
    XmlElement inherited = pPr;
    Props::remove(inherited, u"w:ind");
    const XmlElement ind = laidOutIndent(model, inherited, nullptr).first;
    return std::any_of(
        names.begin(), names.end(), [&ind](QStringView name) { return ind.attribute(name).toInt() != 0; });
}

} // namespace

// ---------------------------------------------------------------- units

int WordUnits::pointsToTwips(double points) { return qRound(points * 20.0); }

// 20 twips to the point: 250 twips read as 12.5 pt, and 12.5 pt writes as 250 twips.
double WordUnits::twipsToPoints(int twips) { return twips / 20.0; }

QString WordUnits::colorForIndex(int index)
{
    // An index out of range gives an empty string, which the setters reject as a bad value.
    if (index < 0 || index >= int(kColors.size()))
        return {};
    return QString::fromLatin1(kColors[size_t(index)]);
}

int WordUnits::indexForColor(const QString& value)
{
    // The match ignores case, so ff0000 matches. Any value not among the 17 entries gives -1.
    for (size_t i = 0; i < kColors.size(); ++i)
        if (value.compare(QLatin1String(kColors[i]), Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

QString WordUnits::borderStyle(int lineStyle)
{
    // Out of range gives an empty string. Index 0 maps to nil, which is the no-border style.
    static const std::array<const char*, 8> styles
        = { "nil", "single", "dotted", "dashSmallGap", "dashed", "dotDash", "dotDotDash", "double" };
    if (lineStyle < 0 || lineStyle >= int(styles.size()))
        return {};
    return QString::fromLatin1(styles[size_t(lineStyle)]);
}

// ---------------------------------------------------------------- borders

void WordBorder::LineStyle(int value)
{
    const QString style = WordUnits::borderStyle(value);
    if (style.isEmpty())
        throw WordError::badValue("LineStyle", value);
    m_apply([=](XmlElement& border) {
        border.setAttribute(QStringLiteral("w:val"), style);
        // Style 0 removes the width and spacing, so no stale measure is left on a border that is
        // not drawn.
        if (value == 0) {
            border.removeAttribute(u"w:sz");
            border.removeAttribute(u"w:space");
            return;
        }
        // A visible style gets defaults only where they are absent: width 4 (eighths of a point),
        // spacing 0, automatic colour. Existing values stay.
        if (!border.hasAttribute(u"w:sz"))
            border.setAttribute(QStringLiteral("w:sz"), QStringLiteral("4"));
        if (!border.hasAttribute(u"w:space"))
            border.setAttribute(QStringLiteral("w:space"), QStringLiteral("0"));
        if (!border.hasAttribute(u"w:color"))
            border.setAttribute(QStringLiteral("w:color"), QStringLiteral("auto"));
    });
}

void WordBorder::ColorIndex(int value)
{
    const QString color = WordUnits::colorForIndex(value);
    if (color.isEmpty())
        throw WordError::badValue("ColorIndex", value);
    m_apply([=](XmlElement& border) {
        // A border given only a colour also gets w:val nil, so the element still carries a style.
        if (!border.hasAttribute(u"w:val"))
            border.setAttribute(QStringLiteral("w:val"), QStringLiteral("nil"));
        border.setAttribute(QStringLiteral("w:color"), color);
        // Theme attributes are removed so the explicit colour is the one that applies.
        border.removeAttribute(u"w:themeColor");
        border.removeAttribute(u"w:themeShade");
        border.removeAttribute(u"w:themeTint");
    });
}

// ---------------------------------------------------------------- font

WordFont::WordFont(Apply apply, Read read)
    : m_apply(std::move(apply))
    , m_read(std::move(read))
{
}

void WordFont::Name(const QString& value)
{
    m_apply([=](XmlElement& rPr) {
        editChild(rPr, QStringLiteral("w:rFonts"), [&](XmlElement& fonts) {
            // Theme font attributes are removed first, since they would take precedence over
            // explicit names; then all four script slots get the new name.
            for (const char16_t* theme : { u"w:asciiTheme", u"w:hAnsiTheme", u"w:eastAsiaTheme", u"w:cstheme" })
                fonts.removeAttribute(QStringView(theme));
            for (const char* slot : { "w:ascii", "w:hAnsi", "w:eastAsia", "w:cs" })
                fonts.setAttribute(QString::fromLatin1(slot), value);
        });
    });
}

QString WordFont::Name() const
{
    const XmlElement rPr = m_read();
    const XmlElement* fonts = Props::get(rPr, u"w:rFonts");
    if (!fonts)
        return {};
    // Reads the ascii slot, falling back to eastAsia. An empty result means the run has no
    // w:rFonts.
    return fonts->attribute(u"w:ascii", fonts->attribute(u"w:eastAsia"));
}

void WordFont::toggle(const QString& name, bool value)
{
    m_apply([=](XmlElement& rPr) {
        // The element is written whole, so any other attributes it had are dropped. Off is written
        // as w:val 0, not removed, so it overrides a style that turns the property on.
        XmlElement e(name);
        if (!value)
            e.setAttribute(QStringLiteral("w:val"), QStringLiteral("0"));
        Props::set(rPr, std::move(e));
    });
}

void WordFont::Bold(bool value)
{
    // Sets both the plain and the complex-script variants; the getter reads only w:b.
    toggle(QStringLiteral("w:b"), value);
    toggle(QStringLiteral("w:bCs"), value);
}

bool WordFont::Bold() const { return flagOn(m_read(), QStringLiteral("w:b")); }

void WordFont::Italic(bool value)
{
    toggle(QStringLiteral("w:i"), value);
    toggle(QStringLiteral("w:iCs"), value);
}

bool WordFont::Italic() const { return flagOn(m_read(), QStringLiteral("w:i")); }

void WordFont::Size(double points)
{
    // Allows 1 to 1638 points, stored as half-points: 10.25 pt gives 20.5, which rounds to 21.
    if (points < 1 || points > 1638)
        throw WordError::badValue("Size", points);
    const QString halfPoints = number(qRound(points * 2));
    m_apply([=](XmlElement& rPr) {
        Props::set(rPr, Props::valElement(QStringLiteral("w:sz"), halfPoints));
        Props::set(rPr, Props::valElement(QStringLiteral("w:szCs"), halfPoints));
    });
}

double WordFont::Size() const
{
    const XmlElement rPr = m_read();
    const XmlElement* sz = Props::get(rPr, u"w:sz");
    // Gives 0 when the run states no size itself; inherited sizes are not looked up.
    return sz ? sz->attribute(u"w:val").toInt() / 2.0 : 0.0;
}

void WordFont::Spacing(double points)
{
    // Character spacing in twips: 1.5 pt is written as 30.
    const QString twips = number(WordUnits::pointsToTwips(points));
    m_apply([=](XmlElement& rPr) { Props::set(rPr, Props::valElement(QStringLiteral("w:spacing"), twips)); });
}

void WordFont::Position(double points)
{
    // Raises or lowers the text in half-points: -3 pt is written as -6.
    const QString halfPoints = number(qRound(points * 2));
    m_apply([=](XmlElement& rPr) { Props::set(rPr, Props::valElement(QStringLiteral("w:position"), halfPoints)); });
}

void WordFont::Underline(int value)
{
    static const std::array<const char*, 7> kinds = { "none", "single", "words", "double", "dotted", nullptr, "thick" };
    // Index 5 has no mapping and is rejected like an index out of range; index 6 writes thick.
    if (value < 0 || value >= int(kinds.size()) || !kinds[size_t(value)])
        throw WordError::badValue("Underline", value);
    const QString kind = QString::fromLatin1(kinds[size_t(value)]);
    m_apply([=](XmlElement& rPr) { Props::set(rPr, Props::valElement(QStringLiteral("w:u"), kind)); });
}

void WordFont::ColorIndex(int value)
{
    // Index 0 writes auto; any other valid index writes its colour value.
    const QString color = WordUnits::colorForIndex(value);
    if (color.isEmpty())
        throw WordError::badValue("ColorIndex", value);
    m_apply([=](XmlElement& rPr) { Props::set(rPr, Props::valElement(QStringLiteral("w:color"), color)); });
}

int WordFont::ColorIndex() const
{
    const XmlElement rPr = m_read();
    const XmlElement* color = Props::get(rPr, u"w:color");
    // Gives 0 (auto) when no colour is set, and -1 for a colour not among the indexes.
    return color ? WordUnits::indexForColor(color->attribute(u"w:val")) : 0;
}

void WordFont::Strikethrough(bool value) { toggle(QStringLiteral("w:strike"), value); }

void WordFont::DoubleStrikeThrough(bool value) { toggle(QStringLiteral("w:dstrike"), value); }

void WordFont::Subscript(bool value)
{
    m_apply([=](XmlElement& rPr) {
        // Setting subscript on replaces any superscript. Setting it off removes w:vertAlign only
        // when it holds subscript, so superscript text is left alone.
        const XmlElement* current = Props::get(rPr, u"w:vertAlign");
        if (value)
            Props::set(rPr, Props::valElement(QStringLiteral("w:vertAlign"), QStringLiteral("subscript")));
        else if (current && current->attribute(u"w:val") == QLatin1String("subscript"))
            Props::remove(rPr, u"w:vertAlign");
    });
}

void WordFont::Superscript(bool value)
{
    m_apply([=](XmlElement& rPr) {
        // The mirror of Subscript: turning superscript off removes w:vertAlign only when it holds
        // superscript.
        const XmlElement* current = Props::get(rPr, u"w:vertAlign");
        if (value)
            Props::set(rPr, Props::valElement(QStringLiteral("w:vertAlign"), QStringLiteral("superscript")));
        else if (current && current->attribute(u"w:val") == QLatin1String("superscript"))
            Props::remove(rPr, u"w:vertAlign");
    });
}

void WordFont::Shadow(bool value) { toggle(QStringLiteral("w:shadow"), value); }

void WordFont::Outline(bool value) { toggle(QStringLiteral("w:outline"), value); }

void WordFont::Emboss(bool value) { toggle(QStringLiteral("w:emboss"), value); }

void WordFont::Engrave(bool value) { toggle(QStringLiteral("w:imprint"), value); }

void WordFont::AllCaps(bool value) { toggle(QStringLiteral("w:caps"), value); }

void WordFont::Hidden(bool value) { toggle(QStringLiteral("w:vanish"), value); }

void WordFont::Animation(int value)
{
    static const std::array<const char*, 7> effects
        = { "none", "lights", "blinkBackground", "sparkle", "antsBlack", "antsRed", "shimmer" };
    if (value < 0 || value >= int(effects.size()))
        throw WordError::badValue("Animation", value);
    const QString effect = QString::fromLatin1(effects[size_t(value)]);
    m_apply([=](XmlElement& rPr) {
        // Index 0 removes w:effect instead of writing none.
        if (value == 0)
            Props::remove(rPr, u"w:effect");
        else
            Props::set(rPr, Props::valElement(QStringLiteral("w:effect"), effect));
    });
}

WordBorder WordFont::Borders(int index)
{
    // Only index 1 exists: the one character border, w:bdr.
    if (index != 1)
        throw WordError(WordError::Reason::NoSuchItem, QStringLiteral("框線索引不存在: %1").arg(index));
    Apply apply = m_apply;
    return WordBorder([apply](const WordBorder::Edit& edit) {
        apply([=](XmlElement& rPr) {
            editChild(rPr, QStringLiteral("w:bdr"), edit);
            const XmlElement* bdr = Props::get(rPr, u"w:bdr");
            // A border left at nil with no colour carries nothing, so it is removed rather than
            // written empty. A nil border that has a colour stays.
            if (bdr->attribute(u"w:val") == QLatin1String("nil") && !bdr->hasAttribute(u"w:color"))
                Props::remove(rPr, u"w:bdr");
        });
    });
}

WordFont WordSelection::Font()
{
    WordSelection* self = this;
    return WordFont(
        [self](const WordFont::Edit& edit) {
            // A collapsed selection edits the pending typing format instead of any text, so the
            // next typed characters take the change.
            if (self->isCollapsed()) {
                XmlElement rPr = *self->typingFormat();
                edit(rPr);
                self->setPendingFormat(std::make_shared<const XmlElement>(std::move(rPr)));
                return;
            }
            // Otherwise every run in the range is rewritten through transformRunProps.
            self->model().transformRunProps(self->start(), self->end(), [&](const XmlElement& old) {
                XmlElement rPr = old;
                edit(rPr);
                return rPr;
            });
            self->document().markDirty();
        },
        [self] { return self->isCollapsed() ? *self->typingFormat() : *self->model().atom(self->start()).rp; });
}

WordFont WordRange::Font()
{
    WordDocument* document = m_document;
    std::shared_ptr<LiveRange> range = m_range;
    return WordFont(
        [document, range](const WordFont::Edit& edit) {
            // An empty range changes nothing; unlike a selection, a range has no typing format to
            // fall back on.
            if (range->start == range->end)
                return;
            document->model().transformRunProps(range->start, range->end, [&](const XmlElement& old) {
                XmlElement rPr = old;
                edit(rPr);
                return rPr;
            });
            document->markDirty();
        },
        [document, range] { return *document->model().atom(range->start).rp; });
}

void WordRange::HorizontalInVertical(int value)
{
    // 0 removes the layout; 1 and 2 both set it, and only 1 compresses the characters to the line.
    if (value < 0 || value > 2)
        throw WordError::badValue("HorizontalInVertical", value);
    if (m_range->start == m_range->end)
        return;
    // Characters set horizontal together share one layout id; ids only need to differ between groups.
    static int nextLayoutId = 1;
    // Each call takes a new id, so each call's characters form their own group. The counter is a
    // function static shared by all documents.
    const QString id = number(nextLayoutId++);
    model().transformRunProps(m_range->start, m_range->end, [&](const XmlElement& old) {
        XmlElement rPr = old;
        if (value == 0) {
            Props::remove(rPr, u"w:eastAsianLayout");
            return rPr;
        }
        XmlElement layout(QStringLiteral("w:eastAsianLayout"));
        layout.setAttribute(QStringLiteral("w:id"), id);
        layout.setAttribute(QStringLiteral("w:vert"), QStringLiteral("1"));
        if (value == 1)
            layout.setAttribute(QStringLiteral("w:vertCompress"), QStringLiteral("1"));
        Props::set(rPr, std::move(layout));
        return rPr;
    });
    m_document->markDirty();
}

void WordRange::Orientation(int value)
{
    if (value != 0 && value != 1)
        throw WordError::badValue("Orientation", value);
    // Applies to every section mark in the range: 1 writes the vertical tbRl direction and 0
    // removes the direction.
    for (int mark : model().sectionMarks(m_range->start, m_range->end)) {
        WordSections::edit(*m_document, mark, [&](XmlElement& sectPr) {
            if (value == 0)
                Props::remove(sectPr, u"w:textDirection");
            else
                Props::set(sectPr, Props::valElement(QStringLiteral("w:textDirection"), QStringLiteral("tbRl")));
        });
    }
}

int WordRange::Orientation() const
{
    const std::vector<int> sections = model().sectionMarks(m_range->start, m_range->end);
    if (sections.empty())
        return 0;
    // Reads only the first section in the range, and gives 0 when the range holds no section mark.
    return isVertical(WordSections::properties(*m_document, sections.front())) ? 1 : 0;
}

// ---------------------------------------------------------------- paragraphs

WordParagraphFormat::WordParagraphFormat(WordDocument& document, int start, int end)
    : m_document(&document)
    , m_start(start)
    , m_end(end)
{
}

void WordParagraphFormat::edit(const std::function<void(XmlElement& pPr)>& change)
{
    DocModel& model = m_document->model();
    for (int pos : model.paragraphMarks(m_start, m_end)) {
        // The mark info is copied, changed and set back through setMark, never changed in place.
        auto mark = std::make_shared<MarkInfo>(*model.atom(pos).mark);
        change(mark->pPr);
        model.setMark(pos, std::move(mark));
    }
    m_document->markDirty();
}

XmlElement WordParagraphFormat::firstProps() const
{
    const DocModel& model = m_document->model();
    const std::vector<int> marks = model.paragraphMarks(m_start, m_end);
    // Gives an empty w:pPr when the range holds no paragraph mark, so the getters read as if no
    // property were set.
    return marks.empty() ? XmlElement(QStringLiteral("w:pPr")) : model.atom(marks.front()).mark->pPr;
}

void WordParagraphFormat::Alignment(int value)
{
    // The value indexes this list: 3 writes both (justified) and 4 writes distribute.
    static const std::array<const char*, 5> kinds = { "left", "center", "right", "both", "distribute" };
    if (value < 0 || value >= int(kinds.size()))
        throw WordError::badValue("Alignment", value);
    const QString kind = QString::fromLatin1(kinds[size_t(value)]);
    edit([&](XmlElement& pPr) { Props::set(pPr, Props::valElement(QStringLiteral("w:jc"), kind)); });
}

int WordParagraphFormat::Alignment() const
{
    const XmlElement pPr = firstProps();
    const XmlElement* jc = Props::get(pPr, u"w:jc");
    const QString v = jc ? jc->attribute(u"w:val") : QString();
    if (v == QLatin1String("center"))
        return 1;
    // end also reads as right. start, left and anything unknown read as 0.
    if (v == QLatin1String("right") || v == QLatin1String("end"))
        return 2;
    if (v == QLatin1String("both"))
        return 3;
    if (v == QLatin1String("distribute"))
        return 4;
    return 0;
}

void WordParagraphFormat::LineSpacingRule(int value)
{
    if (value < 0 || value > 5)
        throw WordError::badValue("LineSpacingRule", value);
    edit([&](XmlElement& pPr) {
        editChild(pPr, QStringLiteral("w:spacing"), [&](XmlElement& spacing) {
            // The current line value, 240 when absent, is kept by the rules that do not set their
            // own.
            const QString line = spacing.attribute(u"w:line", QStringLiteral("240"));
            switch (value) {
            case 0:
            case 1:
            case 2:
                // Single, one-and-a-half and double lines are 240, 360 and 480 240ths; value 1
                // writes 360.
                spacing.setAttribute(QStringLiteral("w:line"), number(240 + 120 * value));
                spacing.setAttribute(QStringLiteral("w:lineRule"), QStringLiteral("auto"));
                break;
            case 3:
                spacing.setAttribute(QStringLiteral("w:line"), line);
                spacing.setAttribute(QStringLiteral("w:lineRule"), QStringLiteral("atLeast"));
                break;
            case 4:
                spacing.setAttribute(QStringLiteral("w:line"), line);
                spacing.setAttribute(QStringLiteral("w:lineRule"), QStringLiteral("exact"));
                break;
            // Rule 5 (multiple) keeps the current line value under the auto rule.
            default:
                spacing.setAttribute(QStringLiteral("w:line"), line);
                spacing.setAttribute(QStringLiteral("w:lineRule"), QStringLiteral("auto"));
                break;
            }
        });
    });
}

int WordParagraphFormat::LineSpacingRule() const
{
    const XmlElement pPr = firstProps();
    const XmlElement* spacing = Props::get(pPr, u"w:spacing");
    if (!spacing || !spacing->hasAttribute(u"w:line"))
        return 0;
    const QString rule = spacing->attribute(u"w:lineRule", QStringLiteral("auto"));
    if (rule == QLatin1String("atLeast"))
        return 3;
    if (rule == QLatin1String("exact"))
        return 4;
    const int line = WordMeasures::twips(spacing->attribute(u"w:line"));
    // Auto spacing of 240, 360 or 480 reads as rules 0 to 2. Any other auto value, such as 276,
    // reads as 5.
    return line == 240 ? 0 : line == 360 ? 1 : line == 480 ? 2 : 5;
}

void WordParagraphFormat::LineSpacing(double points)
{
    // Allows more than 0 and at most 1584 points.
    if (points <= 0 || points > 1584)
        throw WordError::badValue("LineSpacing", points);
    // The multiple rules count 240ths of a 12-point line, the others twips: both are points times 20.
    const QString line = number(WordUnits::pointsToTwips(points));
    edit([&](XmlElement& pPr) {
        editChild(pPr, QStringLiteral("w:spacing"), [&](XmlElement& spacing) {
            spacing.setAttribute(QStringLiteral("w:line"), line);
            // An existing rule is kept, so 18 pt written as 360 means one and a half lines under
            // auto and 18 pt under exact.
            if (!spacing.hasAttribute(u"w:lineRule"))
                spacing.setAttribute(QStringLiteral("w:lineRule"), QStringLiteral("auto"));
        });
    });
}

double WordParagraphFormat::LineSpacing() const
{
    const XmlElement pPr = firstProps();
    const XmlElement* spacing = Props::get(pPr, u"w:spacing");
    // Reads w:line as twips whatever the rule is, and 240 (12 pt) when it is unstated.
    return WordUnits::twipsToPoints(
        spacing ? WordMeasures::twips(spacing->attribute(u"w:line", QStringLiteral("240"))) : 240);
}

void WordParagraphFormat::DisableLineHeightGrid(bool value)
{
    edit([&](XmlElement& pPr) {
        // True writes snapToGrid 0; false removes the element, leaving the style's value in force.
        if (value)
            Props::set(pPr, Props::valElement(QStringLiteral("w:snapToGrid"), QStringLiteral("0")));
        else
            Props::remove(pPr, u"w:snapToGrid");
    });
}

void WordParagraphFormat::AutoAdjustRightIndent(bool value)
{
    edit([&](XmlElement& pPr) {
        // True removes the element so the style or default decides; false writes 0.
        if (value)
            Props::remove(pPr, u"w:adjustRightInd");
        else
            Props::set(pPr, Props::valElement(QStringLiteral("w:adjustRightInd"), QStringLiteral("0")));
    });
}

void WordParagraphFormat::LeftIndent(double points)
{
    const QString twips = number(WordUnits::pointsToTwips(points));
    DocModel& model = m_document->model();
    edit([&](XmlElement& pPr) {
        // Checked against the paragraph without its own w:ind, before the indent is edited.
        const bool inheritsChars = inheritedIndent(model, pPr, { u"w:leftChars", u"w:startChars" });
        editChild(pPr, QStringLiteral("w:ind"), [&](XmlElement& ind) {
            // Character-unit indents override the twips ones; the new value replaces both, and one the paragraph
            // would take from its style or list is set to nothing.
            ind.removeAttribute(u"w:start");
            ind.removeAttribute(u"w:leftChars");
            ind.removeAttribute(u"w:startChars");
            if (inheritsChars)
                ind.setAttribute(QStringLiteral("w:leftChars"), QStringLiteral("0"));
            ind.setAttribute(QStringLiteral("w:left"), twips);
        });
    });
}

void WordParagraphFormat::FirstLineIndent(double points)
{
    const int twips = WordUnits::pointsToTwips(points);
    DocModel& model = m_document->model();
    edit([&](XmlElement& pPr) {
        const bool inheritsChars = inheritedIndent(model, pPr, { u"w:firstLineChars", u"w:hangingChars" });
        editChild(pPr, QStringLiteral("w:ind"), [&](XmlElement& ind) {
            // All four first-line attributes are cleared first, because a first-line indent and a
            // hanging one exclude each other.
            for (const char16_t* a : { u"w:firstLine", u"w:hanging", u"w:firstLineChars", u"w:hangingChars" })
                ind.removeAttribute(QStringView(a));
            // A negative value becomes a hanging indent: -18 pt writes hanging 360. Zero or more
            // writes firstLine.
            if (twips < 0) {
                if (inheritsChars)
                    ind.setAttribute(QStringLiteral("w:hangingChars"), QStringLiteral("0"));
                ind.setAttribute(QStringLiteral("w:hanging"), number(-twips));
            } else {
                if (inheritsChars)
                    ind.setAttribute(QStringLiteral("w:firstLineChars"), QStringLiteral("0"));
                ind.setAttribute(QStringLiteral("w:firstLine"), number(twips));
            }
        });
    });
}

void WordParagraphFormat::RightIndent(double points)
{
    const QString twips = number(WordUnits::pointsToTwips(points));
    DocModel& model = m_document->model();
    edit([&](XmlElement& pPr) {
        // Same scheme as LeftIndent, for the right and end attributes.
        const bool inheritsChars = inheritedIndent(model, pPr, { u"w:rightChars", u"w:endChars" });
        editChild(pPr, QStringLiteral("w:ind"), [&](XmlElement& ind) {
            ind.removeAttribute(u"w:end");
            ind.removeAttribute(u"w:rightChars");
            ind.removeAttribute(u"w:endChars");
            if (inheritsChars)
                ind.setAttribute(QStringLiteral("w:rightChars"), QStringLiteral("0"));
            ind.setAttribute(QStringLiteral("w:right"), twips);
        });
    });
}

WordParagraphFormat::Indent WordParagraphFormat::firstIndent() const
{
    DocModel& model = m_document->model();
    const std::vector<int> marks = model.paragraphMarks(m_start, m_end);
    if (marks.empty())
        return {};
    const Atom& mark = model.atom(marks.front());
    // Resolves the full inheritance, using the mark's run properties for the font size that
    // character units depend on.
    const auto [ind, halfPoints] = laidOutIndent(model, mark.mark->pPr, mark.rp.get());
    // An indent in hundredths of a character stands for the one in twips when it is not 0, as Word reads them.
    const auto length = [&ind = ind, halfPoints = halfPoints](
                            std::initializer_list<QStringView> chars, std::initializer_list<QStringView> plain) {
        for (QStringView name : chars)
            if (const int hundredths = ind.attribute(name).toInt(); hundredths != 0)
                return WordMeasures::boundedTwips(qRound64(hundredths / 100.0 * halfPoints * 10));
        for (QStringView name : plain)
            if (ind.hasAttribute(name))
                return WordMeasures::twips(ind.attribute(name));
        // Gives 0 when neither kind of attribute is set.
        return 0;
    };
    Indent indent;
    indent.left = length({ u"w:leftChars", u"w:startChars" }, { u"w:left", u"w:start" });
    indent.right = length({ u"w:rightChars", u"w:endChars" }, { u"w:right", u"w:end" });
    // A hanging indent in twips, or a non-zero one in characters, makes the first-line value
    // negative.
    if (ind.hasAttribute(u"w:hanging") || ind.attribute(u"w:hangingChars").toInt() != 0)
        indent.firstLine = -length({ u"w:hangingChars" }, { u"w:hanging" });
    else
        indent.firstLine = length({ u"w:firstLineChars" }, { u"w:firstLine" });
    return indent;
}

std::vector<XmlElement> WordParagraphFormat::styleTabStops() const
{
    DocModel& model = m_document->model();
    const std::vector<int> marks = model.paragraphMarks(m_start, m_end);
    if (marks.empty())
        return {};
    const XmlElement* style = Props::get(model.atom(marks.front()).mark->pPr, u"w:pStyle");
    std::vector<XmlElement> stops;
    // Stops build up from the root style first. A later style's stop at the same position replaces
    // the earlier one, and a clear stop removes it without adding anything.
    for (const pugi::xml_node s : styleChain(model, style ? style->attribute(u"w:val") : QString()))
        for (const pugi::xml_node tab : s.child("w:pPr").child("w:tabs").children("w:tab")) {
            const int pos = WordMeasures::twips(utf8(tab.attribute("w:pos").value()));
            std::erase_if(stops, [pos](const XmlElement& stop) { return WordMeasures::twipsOf(&stop, u"w:pos") == pos; });
            if (std::string_view(tab.attribute("w:val").value()) != "clear")
                stops.push_back(XmlElement::fromNode(tab));
        }
    return stops;
}

double WordParagraphFormat::LeftIndent() const { return WordUnits::twipsToPoints(firstIndent().left); }

double WordParagraphFormat::FirstLineIndent() const { return WordUnits::twipsToPoints(firstIndent().firstLine); }

double WordParagraphFormat::RightIndent() const { return WordUnits::twipsToPoints(firstIndent().right); }

WordParagraphFormat::Indents WordParagraphFormat::indents() const
{
    const Indent indent = firstIndent();
    return { WordUnits::twipsToPoints(indent.left), WordUnits::twipsToPoints(indent.firstLine),
        WordUnits::twipsToPoints(indent.right) };
}

void WordParagraphFormat::setSwitch(const QString& name, bool value)
{
    DocModel& model = m_document->model();
    edit([&](XmlElement& pPr) {
        // Removes the direct value, then asks what the styles give, and writes the element only
        // when that differs. If the style already keeps with next, setting true leaves no direct
        // w:keepNext.
        Props::remove(pPr, name);
        if (laidOutFlag(model, pPr, name) != value)
            Props::set(pPr, value ? XmlElement(name) : Props::valElement(name, QStringLiteral("0")));
    });
}

bool WordParagraphFormat::laidOutSwitch(const QString& name) const
{
    // Reads the first paragraph in the range, resolved through its styles.
    return laidOutFlag(m_document->model(), firstProps(), name);
}

void WordParagraphFormat::PageBreakBefore(bool value) { setSwitch(QStringLiteral("w:pageBreakBefore"), value); }

bool WordParagraphFormat::PageBreakBefore() const { return laidOutSwitch(QStringLiteral("w:pageBreakBefore")); }

void WordParagraphFormat::KeepWithNext(bool value) { setSwitch(QStringLiteral("w:keepNext"), value); }

bool WordParagraphFormat::KeepWithNext() const { return laidOutSwitch(QStringLiteral("w:keepNext")); }

void WordParagraphFormat::KeepTogether(bool value) { setSwitch(QStringLiteral("w:keepLines"), value); }

bool WordParagraphFormat::KeepTogether() const { return laidOutSwitch(QStringLiteral("w:keepLines")); }

WordParagraphFormat WordSelection::ParagraphFormat() { return WordParagraphFormat(document(), start(), end()); }

WordParagraphFormat WordRange::ParagraphFormat()
{
    return WordParagraphFormat(*m_document, m_range->start, m_range->end);
}

// ---------------------------------------------------------------- paragraphs and frames

WordParagraph::WordParagraph(WordDocument& document, std::shared_ptr<LiveRange> span)
    : m_document(&document)
    , m_span(std::move(span))
{
}

WordRange WordParagraph::Range() const { return WordRange(*m_document, m_span); }

WordParagraphFormat WordParagraph::Format() const
{
    return WordParagraphFormat(*m_document, m_span->start, m_span->end);
}

WordParagraphs::WordParagraphs(WordDocument& document, std::shared_ptr<LiveRange> span)
    : m_document(&document)
    , m_span(std::move(span))
{
}

int WordParagraphs::Count() const { return int(m_document->model().paragraphMarks(m_span->start, m_span->end).size()); }

const std::vector<int>& WordParagraphs::marks()
{
    const DocModel& model = m_document->model();
    const std::pair<int, int> span { m_span->start, m_span->end };
    // The cache is keyed on the model's edit counter and the span, so repeated Item calls reuse
    // one scan until the text changes or the span moves.
    if (m_marksEdits != model.edits() || m_marksSpan != span) {
        m_marks = model.paragraphMarks(span.first, span.second);
        m_marksEdits = model.edits();
        m_marksSpan = span;
    }
    return m_marks;
}

WordParagraph WordParagraphs::Item(int index)
{
    DocModel& model = m_document->model();
    const std::vector<int>& marks = this->marks();
    if (index < 1 || index > int(marks.size()))
        throw WordError(WordError::Reason::NoSuchItem, QStringLiteral("段落索引不存在: %1").arg(index));
    const int mark = marks[size_t(index - 1)];
    // The paragraph runs from its start through its mark, with the mark included.
    return WordParagraph(*m_document, model.track(model.paragraphStart(mark), mark + 1));
}

WordParagraphs WordRange::Paragraphs() { return WordParagraphs(*m_document, m_range); }

WordFrame::WordFrame(WordDocument& document, std::shared_ptr<LiveRange> span)
    : m_document(&document)
    , m_span(std::move(span))
{
}

void WordFrame::Delete()
{
    DocModel& model = m_document->model();
    for (int pos : model.paragraphMarks(m_span->start, m_span->end)) {
        // Only paragraphs that carry w:framePr are rewritten; the others keep their mark info as
        // it was.
        if (!Props::get(model.atom(pos).mark->pPr, u"w:framePr"))
            continue;
        auto mark = std::make_shared<MarkInfo>(*model.atom(pos).mark);
        Props::remove(mark->pPr, u"w:framePr");
        model.setMark(pos, std::move(mark));
    }
    m_document->markDirty();
}

WordFrames::WordFrames(WordDocument& document, std::shared_ptr<LiveRange> span)
    : m_document(&document)
    , m_span(std::move(span))
{
}

std::vector<std::pair<int, int>> WordFrames::frames() const
{
    const DocModel& model = m_document->model();
    std::vector<std::pair<int, int>> found;
    const XmlElement* previous = nullptr;
    for (int pos : model.paragraphMarks(m_span->start, m_span->end)) {
        const XmlElement* frame = Props::get(model.atom(pos).mark->pPr, u"w:framePr");
        // Consecutive marks with equal w:framePr form one frame, and a paragraph without one
        // breaks the run. Marks A and B with one framePr and C with another give (A,B) and (C,C).
        if (frame && previous && *frame == *previous)
            found.back().second = pos;
        else if (frame)
            found.emplace_back(pos, pos);
        previous = frame;
    }
    return found;
}

int WordFrames::Count() const { return int(frames().size()); }

WordFrame WordFrames::Item(int index)
{
    const std::vector<std::pair<int, int>> found = frames();
    if (index < 1 || index > int(found.size()))
        throw WordError(WordError::Reason::NoSuchItem, QStringLiteral("框架索引不存在: %1").arg(index));
    DocModel& model = m_document->model();
    const auto [first, last] = found[size_t(index - 1)];
    // The frame runs from the first paragraph's start through the last paragraph's mark.
    return WordFrame(*m_document, model.track(model.paragraphStart(first), last + 1));
}

WordFrames WordRange::Frames() { return WordFrames(*m_document, m_range); }

// ---------------------------------------------------------------- styles

std::optional<XmlElement> WordStyles::tableProperty(WordDocument& document, const QString& styleId, const QString& name)
{
    std::optional<XmlElement> found;
    const QByteArray wanted = name.toUtf8();
    // Walks the table style chain from the root, so the last style that states the property wins
    // whole, with no merging; none gives nullopt.
    for (const pugi::xml_node style : styleChain(document.model(), styleId, u"table"))
        if (const pugi::xml_node property = style.child("w:tblPr").child(wanted.constData()))
            found = XmlElement::fromNode(property);
    return found;
}

namespace {

/// Where a side stands among the parts of borders and margins (w:tcBorders, w:tblCellMar, ...), as the schema orders
/// them; other parts after them.
int sideOrder(const QString& name)
{
    static const QStringList kSides { QStringLiteral("w:top"), QStringLiteral("w:left"), QStringLiteral("w:start"),
        QStringLiteral("w:bottom"), QStringLiteral("w:right"), QStringLiteral("w:end"), QStringLiteral("w:insideH"),
        QStringLiteral("w:insideV"), QStringLiteral("w:tl2br"), QStringLiteral("w:tr2bl"), QStringLiteral("w:between"),
        QStringLiteral("w:bar") };
    // Names not in the list sort after every side, and the stable sort keeps their relative order.
    const qsizetype at = kSides.indexOf(name);
    return at < 0 ? int(kSides.size()) : int(at);
}

} // namespace

XmlElement WordStyles::overlay(const XmlElement& base, const XmlElement& own)
{
    XmlElement result = base;
    // Starts from base and takes own's element name.
    result.name = own.name;
    // A property of one value (an on/off property in any of its spellings, a size) is replaced whole: <w:b/> over
    // <w:b w:val="0"/> is on.
    const auto oneValue = [](const XmlElement& e) {
        return e.children.empty()
            && std::all_of(e.attributes.begin(), e.attributes.end(), [](const auto& a) { return a.first == u"w:val"; });
    };
    for (const XmlElement& property : own.children) {
        const XmlElement* under = Props::get(result, property.name);
        // Shading, colour and underline are always replaced whole, so a base attribute such as a
        // theme colour cannot survive under a new value.
        if (!under || property.name == u"w:shd" || property.name == u"w:color" || property.name == u"w:u"
            || (oneValue(property) && oneValue(*under))) {
            Props::set(result, property);
            continue;
        }
        XmlElement merged = *under;
        // An explicit font slot in own drops the base's theme for that slot, which would otherwise
        // win. A theme that own states itself stays.
        if (property.name == u"w:rFonts")
            for (const auto& [name, theme] :
                { std::pair { u"w:ascii", u"w:asciiTheme" }, std::pair { u"w:hAnsi", u"w:hAnsiTheme" },
                    std::pair { u"w:eastAsia", u"w:eastAsiaTheme" }, std::pair { u"w:cs", u"w:cstheme" } })
                if (property.hasAttribute(name) && !property.hasAttribute(theme))
                    merged.removeAttribute(theme);
        // Other properties merge attribute by attribute, then child by child, as borders and
        // margins do.
        for (const auto& [name, value] : property.attributes)
            merged.setAttribute(name, value);
        bool added = false;
        for (const XmlElement& part : property.children) {
            if (XmlElement* same = merged.child(part.name)) {
                *same = part;
            } else {
                merged.children.push_back(part);
                added = true;
            }
        }
        // Sorted only when a child was added, putting the sides in schema order; otherwise the
        // existing order is left alone.
        if (added)
            std::stable_sort(merged.children.begin(), merged.children.end(),
                [](const XmlElement& a, const XmlElement& b) { return sideOrder(a.name) < sideOrder(b.name); });
        Props::set(result, std::move(merged));
    }
    return result;
}

namespace {

/// Leaves out of run properties a style gives the measures and font names past any Word writes: a size or kerning past
/// 1638 points, a raise or spacing past 1584 points either way, a scale past 600 per cent, a font name past 31
/// characters. LibreOffice ignores such a property of a run's own; a table style's, written on every run of its cells
/// and on their marks, would carry the table's text, and the question's number before it, off the page.
XmlElement withinWord(XmlElement rPr)
{
    struct Range
    {
        const char16_t* name;
        double least;
        double most;
    };
    // Limits are in each property's own unit: w:sz, w:szCs, w:kern and w:position in half-points
    // (3276 is 1638 pt, 3168 is 1584 pt), w:spacing in twips (31680 is 1584 pt), w:w in per cent.
    static const Range kRanges[] = { { u"w:sz", 1, 3276 }, { u"w:szCs", 1, 3276 }, { u"w:kern", 0, 3276 },
        { u"w:position", -3168, 3168 }, { u"w:spacing", -31680, 31680 }, { u"w:w", 1, 600 } };
    std::erase_if(rPr.children, [](const XmlElement& property) {
        for (const Range& range : kRanges) {
            if (property.name != range.name)
                continue;
            const std::optional<double> value = WordMeasures::decimal(property.attribute(u"w:val"));
            // A value that does not parse is kept.
            return value && (*value < range.least || *value > range.most);
        }
        return false;
    });
    for (XmlElement& property : rPr.children)
        if (property.name == u"w:rFonts")
            std::erase_if(property.attributes, [](const auto& a) { return a.second.size() > 31; });
    return rPr;
}

} // namespace

WordStyles::TableStyle WordStyles::tableStyle(DocModel& model, const QString& styleId)
{
    TableStyle style;
    // Each level present is overlaid on what has been gathered so far, so the more specific level
    // wins.
    const auto take = [](XmlElement& into, const pugi::xml_node& level, const char* name) {
        if (const pugi::xml_node node = level.child(name))
            into = overlay(into, XmlElement::fromNode(node));
    };
    // Goes root first through the chain. Conditional formats (w:tblStylePr) are gathered per
    // w:type, so the same type from several levels merges into one part.
    for (const pugi::xml_node level : styleChain(model, styleId, u"table")) {
        take(style.tblPr, level, "w:tblPr");
        take(style.tcPr, level, "w:tcPr");
        take(style.pPr, level, "w:pPr");
        take(style.rPr, level, "w:rPr");
        for (const pugi::xml_node format : level.children("w:tblStylePr")) {
            TableStylePart& part = style.parts[utf8(format.attribute("w:type").value())];
            take(part.tcPr, format, "w:tcPr");
            take(part.pPr, format, "w:pPr");
            take(part.rPr, format, "w:rPr");
        }
    }
    // A w:tblStyle inside a style's w:tblPr is dropped, so the flattened properties name no style.
    Props::remove(style.tblPr, u"w:tblStyle");
    // A table floats by its own position alone: a style's would float every table of the style where the paper set
    // it in the flow of the text.
    Props::remove(style.tblPr, u"w:tblpPr");
    Props::remove(style.tblPr, u"w:tblOverlap");
    style.rPr = withinWord(std::move(style.rPr));
    for (auto& [type, part] : style.parts)
        part.rPr = withinWord(std::move(part.rPr));
    return style;
}

XmlElement WordStyles::runProperties(DocModel& model, const QString& styleId, QStringView type)
{
    XmlElement rPr(QStringLiteral("w:rPr"));
    // Overlays each level's w:rPr from the root down. An unknown style with no default of its type
    // gives an empty w:rPr.
    for (const pugi::xml_node level : styleChain(model, styleId, type))
        if (const pugi::xml_node node = level.child("w:rPr"))
            rPr = overlay(rPr, XmlElement::fromNode(node));
    return rPr;
}

// ---------------------------------------------------------------- sections

void WordSections::edit(WordDocument& document, int markPos, const std::function<void(XmlElement& sectPr)>& change)
{
    DocModel& model = document.model();
    auto mark = std::make_shared<MarkInfo>(*model.atom(markPos).mark);
    // A mark without section properties starts from an empty w:sectPr, so an edit creates them.
    XmlElement sectPr = mark->sectPr ? *mark->sectPr : XmlElement(QStringLiteral("w:sectPr"));
    change(sectPr);
    mark->sectPr = std::make_shared<const XmlElement>(std::move(sectPr));
    model.setMark(markPos, std::move(mark));
    document.markDirty();
}

XmlElement WordSections::properties(const WordDocument& document, int markPos)
{
    const auto& mark = document.model().atom(markPos).mark;
    // Gives an empty w:sectPr when the atom has no mark or its mark has no section properties.
    return mark && mark->sectPr ? *mark->sectPr : XmlElement(QStringLiteral("w:sectPr"));
}

WordTextColumns::WordTextColumns(WordDocument& document, std::vector<int> sectionMarks)
    : m_document(&document)
    , m_sections(std::move(sectionMarks))
{
}

void WordTextColumns::edit(const std::function<void(XmlElement& cols)>& change)
{
    for (int mark : m_sections) {
        WordSections::edit(*m_document, mark, [&](XmlElement& sectPr) {
            editChild(sectPr, QStringLiteral("w:cols"), [&](XmlElement& cols) {
                // Spacing of 425 twips is written only when none is stated, and before change
                // runs, so change can still override it.
                if (!cols.hasAttribute(u"w:space"))
                    cols.setAttribute(QStringLiteral("w:space"), QStringLiteral("425"));
                change(cols);
            });
        });
    }
}

void WordTextColumns::SetCount(int count)
{
    // Allows 1 to 45 columns.
    if (count < 1 || count > 45)
        throw WordError::badValue("TextColumns.SetCount", count);
    edit([&](XmlElement& cols) {
        cols.setAttribute(QStringLiteral("w:num"), number(count));
        // Evenly spaced columns carry no per-column widths.
        std::erase_if(cols.children, [](const XmlElement& c) { return c.name == QLatin1String("w:col"); });
        cols.setAttribute(QStringLiteral("w:equalWidth"), QStringLiteral("1"));
    });
}

int WordTextColumns::Count() const
{
    if (m_sections.empty())
        return 1;
    const XmlElement sectPr = WordSections::properties(*m_document, m_sections.front());
    const XmlElement* cols = Props::get(sectPr, u"w:cols");
    // Reads the first section, and gives 1 when there is no w:cols or no w:num.
    return cols ? cols->attribute(u"w:num", QStringLiteral("1")).toInt() : 1;
}

void WordTextColumns::EvenlySpaced(bool value)
{
    edit([&](XmlElement& cols) {
        cols.setAttribute(QStringLiteral("w:equalWidth"), value ? QStringLiteral("1") : QStringLiteral("0"));
        // Turning even spacing off keeps any per-column widths; turning it on drops them.
        if (value)
            std::erase_if(cols.children, [](const XmlElement& c) { return c.name == QLatin1String("w:col"); });
    });
}

void WordTextColumns::LineBetween(bool value)
{
    edit([&](XmlElement& cols) {
        cols.setAttribute(QStringLiteral("w:sep"), value ? QStringLiteral("1") : QStringLiteral("0"));
    });
}

double WordTextColumns::Spacing() const
{
    if (m_sections.empty())
        return WordUnits::twipsToPoints(425);
    const XmlElement sectPr = WordSections::properties(*m_document, m_sections.front());
    const XmlElement* cols = Props::get(sectPr, u"w:cols");
    return WordUnits::twipsToPoints(cols ? cols->attribute(u"w:space", QStringLiteral("425")).toInt() : 425);
}

double WordTextColumns::Width() const
{
    WordPageSetup page(*m_document, m_sections);
    const XmlElement sectPr = m_sections.empty() ? XmlElement(QStringLiteral("w:sectPr"))
                                                 : WordSections::properties(*m_document, m_sections.front());
    // The width across the columns: page height minus top and bottom margins in vertical sections,
    // page width minus left and right margins otherwise.
    const double text = isVertical(sectPr) ? page.PageHeight() - page.TopMargin() - page.BottomMargin()
                                           : page.PageWidth() - page.LeftMargin() - page.RightMargin();
    const XmlElement* cols = Props::get(sectPr, u"w:cols");
    double narrowest = 0;
    // Unequal columns report the narrowest stated w:w. Equal columns, or unequal ones with no
    // widths, fall through to the even split.
    if (cols && cols->attribute(u"w:equalWidth") != u"1") {
        for (const XmlElement& col : cols->children) {
            if (col.name != QLatin1String("w:col") || !col.hasAttribute(u"w:w"))
                continue;
            const double width = WordUnits::twipsToPoints(WordMeasures::twipsOf(&col));
            narrowest = narrowest > 0 ? std::min(narrowest, width) : width;
        }
    }
    if (narrowest > 0)
        return narrowest;
    const int count = std::max(1, Count());
    // Letter width 612 pt minus two 90 pt margins leaves 432 pt; two columns spaced 21.25 pt give
    // (432 - 21.25) / 2 = 205.375 pt each.
    return (text - (count - 1) * Spacing()) / count;
}

// ---------------------------------------------------------------- page set-up

namespace {

// What Word assumes for a section that states no page size or margins (Letter, Word's margins).
const std::pair<const char*, int> kPageDefaults[] = { { "w:w", 12240 }, { "w:h", 15840 } };
const std::pair<const char*, int> kMarginDefaults[] = { { "w:top", 1440 }, { "w:right", 1800 }, { "w:bottom", 1440 },
    { "w:left", 1800 }, { "w:header", 851 }, { "w:footer", 992 }, { "w:gutter", 0 } };

std::span<const std::pair<const char*, int>> defaultsOf(bool page)
{
    // Page-size defaults serve w:pgSz; margin defaults serve any other element.
    if (page)
        return kPageDefaults;
    return kMarginDefaults;
}

// Gives 0 for an attribute that neither table lists.
int defaultFor(const QString& element, const QString& attribute)
{
    const bool page = element == QLatin1String("w:pgSz");
    for (const auto& [name, value] : defaultsOf(page))
        if (attribute == QLatin1String(name))
            return value;
    return 0;
}

XmlElement withDefaults(const XmlElement& sectPr, const QString& element)
{
    // Fills in every default the element lacks, so setting one margin in a section that had none
    // also states the other assumed margins.
    XmlElement e = childOrNew(sectPr, element);
    const bool page = element == QLatin1String("w:pgSz");
    for (const auto& [name, value] : defaultsOf(page))
        if (!e.hasAttribute(QString::fromLatin1(name)))
            e.setAttribute(QString::fromLatin1(name), number(value));
    return e;
}

} // namespace

WordPageSetup::WordPageSetup(WordDocument& document, std::vector<int> sectionMarks)
    : m_document(&document)
    , m_sections(std::move(sectionMarks))
{
}

void WordPageSetup::setAttribute(const QString& element, const QString& attribute, int value)
{
    // The same value is written into each section of the set.
    for (int mark : m_sections) {
        WordSections::edit(*m_document, mark, [&](XmlElement& sectPr) {
            XmlElement e = withDefaults(sectPr, element);
            e.setAttribute(attribute, number(value));
            Props::set(sectPr, std::move(e));
        });
    }
}

double WordPageSetup::length(const QString& element, const QString& name) const
{
    // Twips to points, with the default when unstated: a top margin of 1440 reads as 72 pt.
    return WordUnits::twipsToPoints(attribute(element, name, defaultFor(element, name)));
}

int WordPageSetup::attribute(const QString& element, const QString& attribute, int fallback) const
{
    // The first section decides. The fallback applies when there is no section or the attribute is
    // absent.
    if (m_sections.empty())
        return fallback;
    const XmlElement sectPr = WordSections::properties(*m_document, m_sections.front());
    const XmlElement* e = Props::get(sectPr, element);
    return e && e->hasAttribute(attribute) ? WordMeasures::twips(e->attribute(attribute)) : fallback;
}

void WordPageSetup::Orientation(int value)
{
    if (value != 0 && value != 1)
        throw WordError::badValue("Orientation", value);
    for (int mark : m_sections) {
        WordSections::edit(*m_document, mark, [&](XmlElement& sectPr) {
            XmlElement size = withDefaults(sectPr, QStringLiteral("w:pgSz"));
            const QString w = size.attribute(u"w:w");
            const QString h = size.attribute(u"w:h");
            // Swaps width and height when the shape disagrees with the request: Letter 12240 ×
            // 15840 set to landscape becomes 15840 × 12240.
            if ((value == 1) == (w.toInt() < h.toInt())) {
                size.setAttribute(QStringLiteral("w:w"), h);
                size.setAttribute(QStringLiteral("w:h"), w);
            }
            if (value == 1)
                size.setAttribute(QStringLiteral("w:orient"), QStringLiteral("landscape"));
            else
                size.removeAttribute(u"w:orient");
            Props::set(sectPr, std::move(size));
        });
    }
}

int WordPageSetup::Orientation() const
{
    if (m_sections.empty())
        return 0;
    const XmlElement sectPr = WordSections::properties(*m_document, m_sections.front());
    const XmlElement* size = Props::get(sectPr, u"w:pgSz");
    // Reads only w:orient, not the page's dimensions.
    return size && size->attribute(u"w:orient") == QLatin1String("landscape") ? 1 : 0;
}

void WordPageSetup::PageWidth(double points)
{
    setAttribute(QStringLiteral("w:pgSz"), QStringLiteral("w:w"), WordUnits::pointsToTwips(points));
}

double WordPageSetup::PageWidth() const { return length(QStringLiteral("w:pgSz"), QStringLiteral("w:w")); }

void WordPageSetup::PageHeight(double points)
{
    setAttribute(QStringLiteral("w:pgSz"), QStringLiteral("w:h"), WordUnits::pointsToTwips(points));
}

double WordPageSetup::PageHeight() const { return length(QStringLiteral("w:pgSz"), QStringLiteral("w:h")); }

void WordPageSetup::TopMargin(double points)
{
    setAttribute(QStringLiteral("w:pgMar"), QStringLiteral("w:top"), WordUnits::pointsToTwips(points));
}

double WordPageSetup::TopMargin() const { return length(QStringLiteral("w:pgMar"), QStringLiteral("w:top")); }

void WordPageSetup::BottomMargin(double points)
{
    setAttribute(QStringLiteral("w:pgMar"), QStringLiteral("w:bottom"), WordUnits::pointsToTwips(points));
}

double WordPageSetup::BottomMargin() const { return length(QStringLiteral("w:pgMar"), QStringLiteral("w:bottom")); }

void WordPageSetup::LeftMargin(double points)
{
    setAttribute(QStringLiteral("w:pgMar"), QStringLiteral("w:left"), WordUnits::pointsToTwips(points));
}

double WordPageSetup::LeftMargin() const { return length(QStringLiteral("w:pgMar"), QStringLiteral("w:left")); }

void WordPageSetup::RightMargin(double points)
{
    setAttribute(QStringLiteral("w:pgMar"), QStringLiteral("w:right"), WordUnits::pointsToTwips(points));
}

double WordPageSetup::RightMargin() const { return length(QStringLiteral("w:pgMar"), QStringLiteral("w:right")); }

void WordPageSetup::HeaderDistance(double points)
{
    setAttribute(QStringLiteral("w:pgMar"), QStringLiteral("w:header"), WordUnits::pointsToTwips(points));
}

double WordPageSetup::HeaderDistance() const { return length(QStringLiteral("w:pgMar"), QStringLiteral("w:header")); }

void WordPageSetup::FooterDistance(double points)
{
    setAttribute(QStringLiteral("w:pgMar"), QStringLiteral("w:footer"), WordUnits::pointsToTwips(points));
}

double WordPageSetup::FooterDistance() const { return length(QStringLiteral("w:pgMar"), QStringLiteral("w:footer")); }

WordTextColumns WordPageSetup::TextColumns() { return WordTextColumns(*m_document, m_sections); }

// Covers every section from position 0 to the story's end.
WordPageSetup WordDocument::PageSetup() { return WordPageSetup(*this, m_model->sectionMarks(0, m_model->storyEnd())); }

WordPageSetup WordSelection::PageSetup() { return WordPageSetup(document(), model().sectionMarks(start(), end())); }

WordPageSetup WordRange::PageSetup()
{
    return WordPageSetup(*m_document, model().sectionMarks(m_range->start, m_range->end));
}

// ---------------------------------------------------------------- spans

void WordSpans::replace(DocModel& model, int from, int to, std::vector<Atom> atoms)
{
    // Collects bookmarks that start exactly at from and are not empty.
    std::vector<std::shared_ptr<LiveRange>> startingHere;
    for (const Bookmark& bookmark : model.bookmarks())
        if (bookmark.range->start == from && bookmark.range->end > from)
            startingHere.push_back(bookmark.range);
    // Insert first and delete after, so a bookmark made only of the old atoms is not deleted with them.
    const int count = int(atoms.size());
    if (count > 0) {
        model.insert(from, std::move(atoms));
        // Their starts are set back to from, so these bookmarks also cover the new atoms.
        for (const auto& range : startingHere)
            range->start = from;
    }
    // The old atoms now sit count places later. With no new atoms this is a plain erase, and with
    // to equal to from a plain insert.
    if (to > from)
        model.erase(from + count, to + count);
}
