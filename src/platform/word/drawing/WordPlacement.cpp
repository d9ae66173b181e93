#include "platform/word/drawing/WordPlacement.h"

#include "platform/opc/AlternateContent.h"
#include "platform/word/WordDocument.h"
#include "platform/word/WordEnums.h"
#include "platform/word/WordRange.h"
#include "platform/word/drawing/ThemeColours.h"
#include "platform/word/format/WordFormat.h"
#include "platform/word/model/DocModel.h"
#include "platform/word/model/WordMeasures.h"
#include "platform/word/model/XmlElementBuilder.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include <pugixml.hpp>

namespace WordPlacement {

namespace {

using XmlElementBuilder::element;

/// The VML style properties that place a shape apart from the text; without them it stands in line.
const QStringList kVmlPosition = { QStringLiteral("position"), QStringLiteral("left"), QStringLiteral("top"),
    QStringLiteral("margin-left"), QStringLiteral("margin-top"), QStringLiteral("margin-right"),
    QStringLiteral("margin-bottom"), QStringLiteral("z-index"), QStringLiteral("mso-position-horizontal"),
    QStringLiteral("mso-position-horizontal-relative"), QStringLiteral("mso-position-vertical"),
    QStringLiteral("mso-position-vertical-relative"), QStringLiteral("mso-left-percent"),
    QStringLiteral("mso-top-percent"), QStringLiteral("mso-wrap-distance-left"),
    QStringLiteral("mso-wrap-distance-top"), QStringLiteral("mso-wrap-distance-right"),
    QStringLiteral("mso-wrap-distance-bottom") };

/// The attributes of wp:anchor that wp:inline also has.
const QStringList kInlineAttributes = { QStringLiteral("distT"), QStringLiteral("distB"), QStringLiteral("distL"),
    QStringLiteral("distR"), QStringLiteral("wp14:anchorId"), QStringLiteral("wp14:editId") };

/// The children of wp:anchor that wp:inline also has, in its order.
const QStringList kInlineChildren = { QStringLiteral("wp:extent"), QStringLiteral("wp:effectExtent"),
    QStringLiteral("wp:docPr"), QStringLiteral("wp:cNvGraphicFramePr"), QStringLiteral("a:graphic") };

const QString kShapeUri = QStringLiteral("http://schemas.microsoft.com/office/word/2010/wordprocessingShape");
const QString kGroupUri = QStringLiteral("http://schemas.microsoft.com/office/word/2010/wordprocessingGroup");
const QString kPictureUri = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/picture");

using Style = std::vector<std::pair<QString, QString>>;

Style parseStyle(const QString& style)
{
    Style parsed;
    for (const QString& item : style.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype colon = item.indexOf(QLatin1Char(':'));
        if (colon > 0)
            parsed.emplace_back(item.left(colon).trimmed().toLower(), item.mid(colon + 1).trimmed());
    }
    return parsed;
}

QString joinStyle(const Style& style)
{
    QStringList items;
    for (const auto& [name, value] : style)
        items << name + QLatin1Char(':') + value;
    return items.join(QLatin1Char(';'));
}

/// Style values in points, written as Word writes them: in plain decimals to the hundredth, within a drawing's
/// largest size either way ("1.1e+12pt" is no length other office software reads).
QString points(double value)
{
    const double largest = double(WordMeasures::kLargestEmu) / 12700;
    QString written = QString::number(std::clamp(value, -largest, largest), 'f', 2);
    while (written.endsWith(QLatin1Char('0')))
        written.chop(1);
    if (written.endsWith(QLatin1Char('.')))
        written.chop(1);
    return (written == u"-0" ? QStringLiteral("0") : written) + QStringLiteral("pt");
}

/// The least a side of a narrowed shape comes to, points, as a picture's: narrowed thousands of times over, it
/// would keep no height at all.
constexpr double kLeastSide = 1.0;

QString styleValue(const Style& style, const QString& name)
{
    const auto it = std::find_if(style.begin(), style.end(), [&](const auto& item) { return item.first == name; });
    return it == style.end() ? QString() : it->second;
}

/// A VML size in points; nullopt for a relative, unreadable or negative one. A bare number counts pixels.
std::optional<double> vmlLength(const QString& value)
{
    const std::optional<double> points = WordMeasures::vmlPoints(value, 0.75);
    return points && *points >= 0 ? points : std::nullopt;
}

/// The shape a w:pict or w:object draws: its first element that is not a shape type or the object's data.
XmlElement* vmlShape(XmlElement& object)
{
    for (XmlElement& c : object.children) {
        if (!c.isText() && c.name.startsWith(u"v:") && c.name != u"v:shapetype")
            return &c;
    }
    return nullptr;
}

const XmlElement* vmlShape(const XmlElement& object) { return vmlShape(const_cast<XmlElement&>(object)); }

bool isVml(const XmlElement& object) { return object.name == u"w:pict" || object.name == u"w:object"; }

/// The alternative of alternate content that a paper keeps: Word's own choice when it holds a drawing, else the
/// fallback.
const XmlElement* chosen(const XmlElement& alternate)
{
    for (const XmlElement& c : alternate.children) {
        if (c.name != u"mc:Choice" && c.name != u"mc:Fallback")
            continue;
        for (const XmlElement& content : c.children) {
            if (content.name == u"w:drawing" || isVml(content))
                return &content;
        }
    }
    return nullptr;
}

XmlElement* chosen(XmlElement& alternate) { return const_cast<XmlElement*>(chosen(std::as_const(alternate))); }

/// True when the alternative of `alternate` that a paper keeps (chosen) is a Choice that other office software reads
/// only through its Fallback (AlternateContent::readAlone), and a Fallback stands beside it: the paper keeps the two
/// together, as LibreOffice cannot load a paper holding the Choice alone.
bool needsFallback(const XmlElement& alternate)
{
    if (!alternate.child(u"mc:Fallback"))
        return false;
    const XmlElement* content = chosen(alternate);
    for (const XmlElement& c : alternate.children) {
        if (c.name != u"mc:Choice" || std::none_of(c.children.begin(), c.children.end(),
                                          [&](const XmlElement& e) { return &e == content; }))
            continue;
        return !AlternateContent::readAlone(c.attribute(u"Requires").toStdString());
    }
    return false;
}

bool vmlFloats(const XmlElement& object)
{
    const XmlElement* shape = vmlShape(object);
    if (!shape)
        return false;
    const Style style = parseStyle(shape->attribute(u"style"));
    return styleValue(style, QStringLiteral("position")).compare(u"absolute", Qt::CaseInsensitive) == 0
        || !styleValue(style, QStringLiteral("mso-position-horizontal-relative")).isEmpty()
        || !styleValue(style, QStringLiteral("mso-position-vertical-relative")).isEmpty();
}

/// True when `anchor` draws a line: a straight line or a connector, which has a length and no breadth.
bool drawsLine(const XmlElement& anchor)
{
    bool line = false;
    anchor.forEach([&](const XmlElement& e) {
        line = line || e.name == u"wps:cNvCnPr"
            || (e.name == u"a:prstGeom"
                && (e.attribute(u"prst") == u"line" || e.attribute(u"prst").contains(u"Connector")));
    });
    return line;
}

std::optional<XmlElement> drawingInLine(const XmlElement& drawing)
{
    const XmlElement* anchor = drawing.child(u"wp:anchor");
    if (!anchor)
        return drawing;
    const XmlElement* extent = anchor->child(u"wp:extent");
    if (!extent)
        return std::nullopt;
    // A line across or down the page is as high or as wide as nothing; any other shape without room holds nothing.
    const qint64 least = drawsLine(*anchor) ? 0 : 1;
    bool ok = false;
    if (extent->attribute(u"cx").toLongLong(&ok) < least || !ok || extent->attribute(u"cy").toLongLong(&ok) < least
        || !ok)
        return std::nullopt;
    XmlElement shape(QStringLiteral("wp:inline"));
    for (const auto& [name, value] : anchor->attributes) {
        if (kInlineAttributes.contains(name) || name.startsWith(u"xmlns"))
            shape.setAttribute(name, value);
    }
    for (const QString& name : kInlineChildren) {
        if (const XmlElement* c = anchor->child(name))
            shape.children.push_back(*c);
    }
    // A text box grows with its text: given the column's width, it keeps its text at its size on more lines. The
    // boxes of a group keep the frames the group gives them, which hold the group's drawing together.
    const XmlElement* graphic = shape.child(u"a:graphic");
    const XmlElement* data = graphic ? graphic->child(u"a:graphicData") : nullptr;
    if (data && data->attribute(u"uri") == kShapeUri)
        shape.forEach([](XmlElement& e) {
            if (e.name != u"wps:bodyPr")
                return;
            std::erase_if(e.children, [](const XmlElement& c) {
                return c.name == u"a:noAutofit" || c.name == u"a:normAutofit" || c.name == u"a:spAutoFit";
            });
            e.children.push_back(XmlElement(QStringLiteral("a:spAutoFit")));
        });
    XmlElement placed = drawing;
    std::replace_if(
        placed.children.begin(), placed.children.end(), [](const XmlElement& c) { return c.name == u"wp:anchor"; },
        shape);
    return placed;
}

/// Sets a VML line in line: drawn between its points as it stood, from the corner of the two that stands in the line.
/// False when its points cannot be read (VML's own are the defaults).
bool lineInLine(XmlElement& line)
{
    const std::optional<QPointF> from = WordMeasures::vmlPoint(line.attribute(u"from", QStringLiteral("0,0")));
    const std::optional<QPointF> to = WordMeasures::vmlPoint(line.attribute(u"to", QStringLiteral("10,10")));
    if (!from || !to)
        return false;
    const QPointF corner(std::min(from->x(), to->x()), std::min(from->y(), to->y()));
    const auto point = [&](const QPointF& p) {
        return points(p.x() - corner.x()) + QLatin1Char(',') + points(p.y() - corner.y());
    };
    line.setAttribute(QStringLiteral("from"), point(*from));
    line.setAttribute(QStringLiteral("to"), point(*to));
    Style style = parseStyle(line.attribute(u"style"));
    std::erase_if(style, [](const auto& item) { return kVmlPosition.contains(item.first); });
    line.setAttribute(QStringLiteral("style"), joinStyle(style));
    std::erase_if(
        line.children, [](const XmlElement& c) { return c.name == u"w10:wrap" || c.name == u"w10:anchorlock"; });
    return true;
}

std::optional<XmlElement> vmlInLine(const XmlElement& object)
{
    XmlElement placed = object;
    XmlElement* shape = vmlShape(placed);
    if (!shape)
        return placed;
    // A line gives its ends rather than a size.
    if (shape->name == u"v:line")
        return lineInLine(*shape) ? std::optional(std::move(placed)) : std::nullopt;
    Style style = parseStyle(shape->attribute(u"style"));
    if (!vmlLength(styleValue(style, QStringLiteral("width")))
        || !vmlLength(styleValue(style, QStringLiteral("height"))))
        return std::nullopt;
    std::erase_if(style, [](const auto& item) { return kVmlPosition.contains(item.first); });
    shape->setAttribute(QStringLiteral("style"), joinStyle(style));
    std::erase_if(
        shape->children, [](const XmlElement& c) { return c.name == u"w10:wrap" || c.name == u"w10:anchorlock"; });
    if (XmlElement* box = shape->child(u"v:textbox")) {
        Style boxStyle = parseStyle(box->attribute(u"style"));
        std::erase_if(boxStyle, [](const auto& item) { return item.first == u"mso-fit-shape-to-text"; });
        boxStyle.emplace_back(QStringLiteral("mso-fit-shape-to-text"), QStringLiteral("t"));
        box->setAttribute(QStringLiteral("style"), joinStyle(boxStyle));
    }
    return placed;
}

/// `value` twips scaled by `factor`, for a width attribute written in twips.
QString scaledTwips(const QString& value, double factor) { return QString::number(qRound(value.toDouble() * factor)); }

/// Narrows the tables of a text box's content by `factor`: their widths, grid columns and cell widths in twips.
void narrowTables(XmlElement& content, double factor)
{
    content.forEach([factor](XmlElement& e) {
        const bool twips = e.attribute(u"w:type", QStringLiteral("dxa")) == u"dxa";
        if ((e.name == u"w:tblW" || e.name == u"w:tcW") && twips && e.hasAttribute(u"w:w"))
            e.setAttribute(QStringLiteral("w:w"), scaledTwips(e.attribute(u"w:w"), factor));
        else if (e.name == u"w:gridCol" && e.hasAttribute(u"w:w"))
            e.setAttribute(QStringLiteral("w:w"), scaledTwips(e.attribute(u"w:w"), factor));
    });
}

/// `pPr` without a number, its own or its style's, at `left` points with no first-line indent: where the lines of
/// its paragraph's text stood, which a number's level may have set.
void unnumbered(XmlElement& pPr, double left)
{
    XmlElement numPr(QStringLiteral("w:numPr"));
    XmlElement numId(QStringLiteral("w:numId"));
    numId.setAttribute(QStringLiteral("w:val"), QStringLiteral("0"));
    numPr.children.push_back(std::move(numId));
    Props::set(pPr, std::move(numPr));
    XmlElement ind = Props::get(pPr, u"w:ind") ? *Props::get(pPr, u"w:ind") : XmlElement(QStringLiteral("w:ind"));
    for (const char16_t* name :
        { u"w:leftChars", u"w:startChars", u"w:start", u"w:hanging", u"w:hangingChars", u"w:firstLineChars" })
        ind.removeAttribute(name);
    ind.setAttribute(QStringLiteral("w:left"), QString::number(qRound(left * 20)));
    ind.setAttribute(QStringLiteral("w:firstLine"), QStringLiteral("0"));
    Props::set(pPr, std::move(ind));
}

/// The least size, half-points, that the text of a narrowed group is set at: smaller text no longer reads.
constexpr int kLeastNarrowedSize = 14;

/// The size, half-points, that a paragraph with `pPr` (or none) takes from the document's styles: its paragraph
/// style's or the default one's, through those it is based on, else the document's default, else Word's 10 points.
int styledSize(DocModel& model, const XmlElement* pPr)
{
    const pugi::xml_node root = model.styles().document_element();
    const XmlElement* named = pPr ? Props::get(*pPr, u"w:pStyle") : nullptr;
    const QByteArray id = named ? named->attribute(u"w:val").toUtf8() : QByteArray();
    pugi::xml_node style
        = id.isEmpty() ? pugi::xml_node() : root.find_child_by_attribute("w:style", "w:styleId", id.constData());
    if (!style)
        for (const pugi::xml_node s : root.children("w:style"))
            if (std::string_view(s.attribute("w:type").value()) == "paragraph"
                && (std::string_view(s.attribute("w:default").value()) == "1"
                    || std::string_view(s.attribute("w:default").value()) == "true")) {
                style = s;
                break;
            }
    for (int depth = 0; style && depth < 16; ++depth) {
        if (const int size = style.child("w:rPr").child("w:sz").attribute("w:val").as_int(); size > 0)
            return size;
        const char* basedOn = style.child("w:basedOn").attribute("w:val").value();
        style = *basedOn ? root.find_child_by_attribute("w:style", "w:styleId", basedOn) : pugi::xml_node();
    }
    const int size
        = root.child("w:docDefaults").child("w:rPrDefault").child("w:rPr").child("w:sz").attribute("w:val").as_int();
    return size > 0 ? size : 20;
}

/// The inner margins of a VML text box (v:textbox's inset, Word's 0.1 and 0.05 inch where it gives none) scaled by
/// `factor`.
QString scaledInset(const QString& inset, double factor)
{
    static const double kDefaults[] = { 7.2, 3.6, 7.2, 3.6 };
    const QStringList given = inset.split(QLatin1Char(','));
    QStringList scaled;
    for (int side = 0; side < 4; ++side) {
        const QString value = side < given.size() ? given[side].trimmed() : QString();
        const double margin = value.isEmpty() ? kDefaults[side] : vmlLength(value).value_or(kDefaults[side]);
        scaled << points(margin * factor);
    }
    return scaled.join(QLatin1Char(','));
}

/// Narrows the text of the boxes of a VML group narrowed by `factor` with it: the sizes of its characters (to no
/// less than kLeastNarrowedSize, smaller text keeping its own) and the boxes' inner margins, so that each box still
/// holds its words whole, as its group draws them.
void narrowGroupText(XmlElement& element, double factor, DocModel& model, int styled = 20)
{
    if (element.name == u"v:textbox")
        element.setAttribute(QStringLiteral("inset"), scaledInset(element.attribute(u"inset"), factor));
    else if (element.name == u"w:p")
        styled = styledSize(model, element.child(u"w:pPr"));
    if (element.name == u"w:r" || element.name == u"w:pPr") {
        XmlElement* rPr = element.child(u"w:rPr");
        if (!rPr) {
            // A run's properties come first in it, a paragraph mark's last in its paragraph's.
            const auto at = element.name == u"w:r" ? element.children.begin() : element.children.end();
            rPr = &*element.children.insert(at, XmlElement(QStringLiteral("w:rPr")));
        }
        for (const QString& name : { QStringLiteral("w:sz"), QStringLiteral("w:szCs") }) {
            const XmlElement* own = Props::get(*rPr, name);
            if (!own && name == u"w:szCs")
                continue;
            const int size = own ? own->attribute(u"w:val").toInt() : styled;
            if (size <= 0)
                continue;
            const int narrowed = std::max(std::min(size, kLeastNarrowedSize), int(std::floor(size * factor)));
            Props::set(*rPr, Props::valElement(name, QString::number(narrowed)));
        }
    }
    for (XmlElement& c : element.children)
        if (!c.isText())
            narrowGroupText(c, factor, model, styled);
}

/// A shape of a figure: where it stands over its paragraph, EMU, and what draws it.
struct Piece
{
    int pos = 0;
    qint64 x = 0;
    qint64 y = 0;
    qint64 cx = 0;
    qint64 cy = 0;
    const XmlElement* drawing = nullptr; ///< the w:drawing (Word's choice of alternate content)
    const XmlElement* fallback = nullptr; ///< the w:pict of alternate content's fallback, or null
    QString fromH; ///< what the position is taken from: relativeFrom of wp:positionH ("" in line)
    QString fromV;

    bool inLine() const { return fromH.isEmpty(); }
    bool overlaps(const Piece& o) const { return x <= o.x + o.cx && o.x <= x + cx && y <= o.y + o.cy && o.y <= y + cy; }
};

/// The text box contents (w:txbxContent) of `e` in document order, DrawingML's or VML's; those nested in one are part
/// of it.
template <class Element> void textBoxContents(Element& e, std::vector<Element*>& found)
{
    if (e.name == u"w:txbxContent") {
        found.push_back(&e);
        return;
    }
    for (Element& c : e.children)
        if (!c.isText())
            textBoxContents(c, found);
}

/// The fallback of alternate content when it is VML.
const XmlElement* vmlFallback(const XmlElement& alternate)
{
    const XmlElement* fallback = alternate.child(u"mc:Fallback");
    const XmlElement* pict = fallback ? fallback->child(u"w:pict") : nullptr;
    return pict && vmlShape(*pict) ? pict : nullptr;
}

/// The fallback of alternate content when it is VML and holds as many text boxes as Word's choice, whose text a
/// figure drawn from the fallback prints (carryText).
const XmlElement* matchingVmlFallback(const XmlElement& alternate, const XmlElement& choice)
{
    const XmlElement* pict = vmlFallback(alternate);
    if (!pict)
        return nullptr;
    std::vector<const XmlElement*> drawn;
    std::vector<const XmlElement*> repeated;
    textBoxContents(choice, drawn);
    textBoxContents(*pict, repeated);
    return drawn.size() == repeated.size() ? pict : nullptr;
}

/// Leaves out of `content` the runs that their own w:vanish hides.
void leaveOutHidden(XmlElement& content)
{
    std::erase_if(content.children, [](const XmlElement& c) {
        const XmlElement* rPr = c.name == u"w:r" ? c.child(u"w:rPr") : nullptr;
        const XmlElement* vanish = rPr ? rPr->child(u"w:vanish") : nullptr;
        const QString value = vanish ? vanish->attribute(u"w:val", QStringLiteral("true")) : QString();
        return vanish && value != u"0" && value != u"false" && value != u"off";
    });
    for (XmlElement& c : content.children)
        if (!c.isText())
            leaveOutHidden(c);
}

/// Gives the text boxes of `shape` (a fallback's VML) the text of those of `choice`, in order, less what the choice
/// hides: the fallback repeats the choice's text as it likes, hidden text shown among it, and LibreOffice prints the
/// text of a group's boxes hidden or not.
void carryText(XmlElement& shape, const XmlElement& choice)
{
    std::vector<const XmlElement*> drawn;
    std::vector<XmlElement*> repeated;
    textBoxContents(choice, drawn);
    textBoxContents(shape, repeated);
    for (size_t i = 0; i < std::min(drawn.size(), repeated.size()); ++i) {
        *repeated[i] = *drawn[i];
        leaveOutHidden(*repeated[i]);
    }
}

/// The shape the graphic of a drawing holds, if a group can hold it: a shape, a picture or a group.
const XmlElement* groupable(const XmlElement& placement)
{
    const XmlElement* graphic = placement.child(u"a:graphic");
    const XmlElement* data = graphic ? graphic->child(u"a:graphicData") : nullptr;
    if (!data)
        return nullptr;
    const QString uri = data->attribute(u"uri");
    const char16_t* name = uri == kShapeUri ? u"wps:wsp"
        : uri == kGroupUri                  ? u"wpg:wgp"
        : uri == kPictureUri                ? u"pic:pic"
                                            : nullptr;
    return name ? data->child(QStringView(name)) : nullptr;
}

/// A position of wp:anchor given as an offset: what it is taken from and the offset, EMU.
std::optional<std::pair<QString, qint64>> offset(const XmlElement& anchor, QStringView name)
{
    const XmlElement* position = anchor.child(name);
    const XmlElement* value = position ? position->child(u"wp:posOffset") : nullptr;
    if (!value)
        return std::nullopt;
    bool ok = false;
    // Held within DrawingML's coordinates, so that offsets and sizes add up without overflow.
    const qint64 emu = std::clamp(
        value->innerText().trimmed().toLongLong(&ok), -WordMeasures::kLargestEmu, WordMeasures::kLargestEmu);
    return ok ? std::optional(std::pair { position->attribute(u"relativeFrom"), emu }) : std::nullopt;
}

/// The piece that the object at `pos` of a paragraph starting at `start` makes of a figure: a shape floating against
/// the column and the paragraph or line, or a shape in line at the start of a line, whose place is taken to be the
/// column's start, `lineHeight` EMU down for each line before it.
std::optional<Piece> pieceAt(const DocModel& model, int pos, int start, qint64 lineHeight)
{
    const Atom& atom = model.atom(pos);
    if (atom.kind != AtomKind::Object || !atom.xml)
        return std::nullopt;
    Piece piece;
    piece.pos = pos;
    piece.drawing = atom.xml.get();
    if (atom.xml->name == u"mc:AlternateContent") {
        piece.drawing = chosen(*atom.xml);
        piece.fallback = piece.drawing ? matchingVmlFallback(*atom.xml, *piece.drawing) : nullptr;
    }
    if (!piece.drawing || piece.drawing->name != u"w:drawing")
        return std::nullopt;
    const XmlElement* anchor = piece.drawing->child(u"wp:anchor");
    const XmlElement* placement = anchor ? anchor : piece.drawing->child(u"wp:inline");
    const XmlElement* extent = placement ? placement->child(u"wp:extent") : nullptr;
    if (!extent || !groupable(*placement))
        return std::nullopt;
    piece.cx = extent->attribute(u"cx").toLongLong();
    piece.cy = extent->attribute(u"cy").toLongLong();
    if (piece.cx < 0 || piece.cy < 0 || (piece.cx == 0 && piece.cy == 0))
        return std::nullopt;
    piece.cx = std::min(piece.cx, WordMeasures::kLargestEmu);
    piece.cy = std::min(piece.cy, WordMeasures::kLargestEmu);
    if (anchor) {
        const auto h = offset(*anchor, u"wp:positionH");
        const auto v = offset(*anchor, u"wp:positionV");
        if (!h || !v || !QStringList { QStringLiteral("column"), QStringLiteral("margin") }.contains(h->first)
            || !QStringList { QStringLiteral("paragraph"), QStringLiteral("line") }.contains(v->first))
            return std::nullopt;
        std::tie(piece.fromH, piece.x) = *h;
        std::tie(piece.fromV, piece.y) = *v;
        return piece;
    }
    // Shapes floating over the line take no room in it: the shape stands at the line's start after them.
    const auto lineBreak = [&](int p) { return model.atom(p).kind == AtomKind::Break && model.atom(p).ch == 0x0B; };
    int first = pos;
    while (first > start && model.atom(first - 1).kind == AtomKind::Object && model.atom(first - 1).xml
        && isFloating(*model.atom(first - 1).xml))
        --first;
    if (first > start && !lineBreak(first - 1))
        return std::nullopt;
    int lines = 0;
    for (int p = start; p < first; ++p)
        lines += lineBreak(p) ? 1 : 0;
    // Against the column's start: the shapes were drawn over the question document's lines, which the paper indents
    // with its numbers.
    piece.x = 0;
    piece.y = lines * lineHeight;
    return piece;
}

XmlElement textElement(const QString& name, const QString& value)
{
    XmlElement text;
    text.text = value;
    return element(name, {}, { std::move(text) });
}

const XmlElement& placementOf(const Piece& piece)
{
    const XmlElement* anchor = piece.drawing->child(u"wp:anchor");
    return anchor ? *anchor : *piece.drawing->child(u"wp:inline");
}

/// Sets the frame of a DrawingML transform to (x, y) and its size, its child frame and turns kept.
void setFrame(XmlElement& xfrm, qint64 x, qint64 y, qint64 cx, qint64 cy)
{
    std::erase_if(xfrm.children, [](const XmlElement& c) { return c.name == u"a:off" || c.name == u"a:ext"; });
    xfrm.children.insert(xfrm.children.begin(),
        { element(QStringLiteral("a:off"),
              { { QStringLiteral("x"), QString::number(x) }, { QStringLiteral("y"), QString::number(y) } }),
            element(QStringLiteral("a:ext"),
                { { QStringLiteral("cx"), QString::number(cx) }, { QStringLiteral("cy"), QString::number(cy) } }) });
}

/// The shape of `piece` as a child of a DrawingML group, at (x, y) of the group; Word names each child of a group.
XmlElement groupChild(const Piece& piece, qint64 x, qint64 y)
{
    const XmlElement& placement = placementOf(piece);
    XmlElement child = *groupable(placement);
    QString name = QStringLiteral("wps:cNvPr");
    QString properties = QStringLiteral("wps:spPr");
    if (child.name == u"wpg:wgp") {
        child.name = QStringLiteral("wpg:grpSp");
        name = QStringLiteral("wpg:cNvPr");
        properties = QStringLiteral("wpg:grpSpPr");
    } else if (child.name == u"pic:pic") {
        name.clear();
        properties = QStringLiteral("pic:spPr");
    }
    if (!name.isEmpty() && !child.child(name)) {
        XmlElement nv(name);
        if (const XmlElement* docPr = placement.child(u"wp:docPr")) {
            nv.setAttribute(QStringLiteral("id"), docPr->attribute(u"id"));
            nv.setAttribute(QStringLiteral("name"), docPr->attribute(u"name"));
        }
        child.children.insert(child.children.begin(), std::move(nv));
    }
    if (XmlElement* spPr = child.child(properties)) {
        XmlElement* xfrm = spPr->child(u"a:xfrm");
        if (!xfrm) {
            spPr->children.insert(spPr->children.begin(), XmlElement(QStringLiteral("a:xfrm")));
            xfrm = &spPr->children.front();
        }
        setFrame(*xfrm, x, y, piece.cx, piece.cy);
    }
    return child;
}

/// The figure of `pieces` as a DrawingML group floating at (x, y) of what its pieces are placed against.
XmlElement drawingFigure(
    const std::vector<Piece>& pieces, const Piece& keeper, qint64 x, qint64 y, qint64 width, qint64 height)
{
    XmlElement frame(QStringLiteral("a:xfrm"));
    setFrame(frame, 0, 0, width, height);
    frame.children.push_back(element(QStringLiteral("a:chOff"),
        { { QStringLiteral("x"), QStringLiteral("0") }, { QStringLiteral("y"), QStringLiteral("0") } }));
    frame.children.push_back(element(QStringLiteral("a:chExt"),
        { { QStringLiteral("cx"), QString::number(width) }, { QStringLiteral("cy"), QString::number(height) } }));
    XmlElement group = element(QStringLiteral("wpg:wgp"), {},
        { XmlElement(QStringLiteral("wpg:cNvGrpSpPr")),
            element(QStringLiteral("wpg:grpSpPr"), {}, { std::move(frame) }) });
    for (const Piece& piece : pieces)
        group.children.push_back(groupChild(piece, piece.x - x, piece.y - y));
    const XmlElement* docPr = placementOf(keeper).child(u"wp:docPr");
    // The group floats against what its floating shapes are placed against.
    const Piece& floating = *std::find_if(pieces.begin(), pieces.end(), [](const Piece& p) { return !p.inLine(); });
    const QString zero = QStringLiteral("0");
    XmlElement anchor = element(QStringLiteral("wp:anchor"),
        { { QStringLiteral("distT"), zero }, { QStringLiteral("distB"), zero }, { QStringLiteral("distL"), zero },
            { QStringLiteral("distR"), zero }, { QStringLiteral("simplePos"), zero },
            { QStringLiteral("relativeHeight"), placementOf(pieces.back()).attribute(u"relativeHeight", zero) },
            { QStringLiteral("behindDoc"), zero }, { QStringLiteral("locked"), zero },
            { QStringLiteral("layoutInCell"), QStringLiteral("1") },
            { QStringLiteral("allowOverlap"), QStringLiteral("1") } },
        { element(QStringLiteral("wp:simplePos"), { { QStringLiteral("x"), zero }, { QStringLiteral("y"), zero } }),
            element(QStringLiteral("wp:positionH"), { { QStringLiteral("relativeFrom"), floating.fromH } },
                { textElement(QStringLiteral("wp:posOffset"), QString::number(x)) }),
            element(QStringLiteral("wp:positionV"), { { QStringLiteral("relativeFrom"), floating.fromV } },
                { textElement(QStringLiteral("wp:posOffset"), QString::number(y)) }),
            element(QStringLiteral("wp:extent"),
                { { QStringLiteral("cx"), QString::number(width) },
                    { QStringLiteral("cy"), QString::number(height) } }),
            element(QStringLiteral("wp:effectExtent"),
                { { QStringLiteral("l"), zero }, { QStringLiteral("t"), zero }, { QStringLiteral("r"), zero },
                    { QStringLiteral("b"), zero } }),
            XmlElement(QStringLiteral("wp:wrapNone")),
            element(QStringLiteral("wp:docPr"),
                { { QStringLiteral("id"), docPr ? docPr->attribute(u"id") : zero },
                    { QStringLiteral("name"),
                        QStringLiteral("群組 %1").arg(docPr ? docPr->attribute(u"id") : zero) } }),
            XmlElement(QStringLiteral("wp:cNvGraphicFramePr")),
            element(QStringLiteral("a:graphic"), {},
                { element(QStringLiteral("a:graphicData"), { { QStringLiteral("uri"), kGroupUri } },
                    { std::move(group) }) }) });
    return element(QStringLiteral("w:drawing"), {}, { std::move(anchor) });
}

/// The attributes that place a VML shape drawn through points rather than in a box, with VML's defaults: a line's
/// ends, a curve's ends and control points, a polyline's corners (a list of its own, no default).
const std::vector<std::pair<QString, QString>>& pointAttributes(QStringView shape)
{
    static const std::vector<std::pair<QString, QString>> line
        = { { QStringLiteral("from"), QStringLiteral("0,0") }, { QStringLiteral("to"), QStringLiteral("10,10") } };
    static const std::vector<std::pair<QString, QString>> curve = { { QStringLiteral("from"), QStringLiteral("0,0") },
        { QStringLiteral("control1"), QStringLiteral("10,10") }, { QStringLiteral("control2"), QStringLiteral("20,0") },
        { QStringLiteral("to"), QStringLiteral("30,10") } };
    static const std::vector<std::pair<QString, QString>> polyline = { { QStringLiteral("points"), QString() } };
    static const std::vector<std::pair<QString, QString>> none;
    return shape == u"v:line" ? line : shape == u"v:curve" ? curve : shape == u"v:polyline" ? polyline : none;
}

/// The points a VML list ("10pt,20pt,30pt,40pt" or "10,20 30,40") gives, a bare number counting a pixel; nullopt for
/// an unreadable or unbounded one, or one of no point.
std::optional<std::vector<QPointF>> vmlPoints(const QString& list)
{
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    const QStringList values = list.trimmed().split(separators, Qt::SkipEmptyParts);
    if (values.isEmpty() || values.size() % 2 != 0)
        return std::nullopt;
    std::vector<QPointF> points;
    for (qsizetype i = 0; i < values.size(); i += 2) {
        const std::optional<double> px = WordMeasures::vmlPoints(values[i], 0.75);
        const std::optional<double> py = WordMeasures::vmlPoints(values[i + 1], 0.75);
        if (!px || !py || !std::isfinite(*px) || !std::isfinite(*py))
            return std::nullopt;
        points.emplace_back(*px, *py);
    }
    return points;
}

/// The extremes of a cubic Bézier curve from `p0` to `p3` with control points `p1` and `p2` along one axis: its ends
/// and the points where it turns.
std::pair<double, double> bezierExtent(double p0, double p1, double p2, double p3)
{
    double low = std::min(p0, p3);
    double high = std::max(p0, p3);
    const auto at = [&](double t) {
        const double u = 1 - t;
        return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
    };
    // The derivative's roots: a t^2 + b t + c = 0.
    const double a = -p0 + 3 * p1 - 3 * p2 + p3;
    const double b = 2 * (p0 - 2 * p1 + p2);
    const double c = p1 - p0;
    std::vector<double> roots;
    if (std::abs(a) < 1e-12) {
        if (std::abs(b) > 1e-12)
            roots.push_back(-c / b);
    } else if (const double d = b * b - 4 * a * c; d >= 0) {
        roots.push_back((-b + std::sqrt(d)) / (2 * a));
        roots.push_back((-b - std::sqrt(d)) / (2 * a));
    }
    for (double t : roots)
        if (t > 0 && t < 1) {
            low = std::min(low, at(t));
            high = std::max(high, at(t));
        }
    return { low, high };
}

/// Places `shape`, a VML shape drawn through points (pointAttributes), in `frame` of a group: what it draws, the box
/// its points' drawing covers, scaled and moved onto the frame. Such a shape's points are written in the coordinates
/// of what it floats against, which a group does not share. A line's ends are written in the group's coordinates; a
/// polyline or a curve becomes the shape of its path in the frame, which other office software draws where it leaves
/// a group's curve out and takes a polyline's corners in the group for pixels. False when it is to be placed in the
/// frame by its box: a shape drawn in a box, a polyline or a curve, and one whose points cannot be read.
bool placeByPoints(XmlElement& shape, const QRectF& frame)
{
    const std::vector<std::pair<QString, QString>>& attributes = pointAttributes(shape.name);
    if (attributes.empty())
        return false;
    std::vector<std::vector<QPointF>> given;
    for (const auto& [name, fallback] : attributes) {
        const std::optional<std::vector<QPointF>> points = vmlPoints(shape.attribute(name, fallback));
        if (!points || (name != u"points" && points->size() != 1))
            return false;
        given.push_back(*points);
    }
    const bool curve = shape.name == u"v:curve";
    double left = given.front().front().x(), right = left, top = given.front().front().y(), bottom = top;
    if (curve) {
        std::tie(left, right) = bezierExtent(given[0][0].x(), given[1][0].x(), given[2][0].x(), given[3][0].x());
        std::tie(top, bottom) = bezierExtent(given[0][0].y(), given[1][0].y(), given[2][0].y(), given[3][0].y());
    } else {
        for (const std::vector<QPointF>& points : given)
            for (const QPointF& p : points) {
                left = std::min(left, p.x());
                right = std::max(right, p.x());
                top = std::min(top, p.y());
                bottom = std::max(bottom, p.y());
            }
    }
    // Hundredths of a point to a point where the points cover no breadth that way, or the frame has none.
    const auto scale = [](double drawn, double room) { return drawn > 1e-6 && room > 1e-6 ? room / drawn : 100.0; };
    const double sx = scale(right - left, frame.width());
    const double sy = scale(bottom - top, frame.height());
    const auto unit = [](double value) {
        return QString::number(std::isfinite(value) ? std::llround(std::clamp(value, -1e9, 1e9)) : 0);
    };
    // A path is written in its frame, whose corner is its origin.
    const bool path = shape.name != u"v:line";
    const QPointF origin = path ? QPointF() : frame.topLeft();
    QStringList written;
    for (const std::vector<QPointF>& points : given)
        for (const QPointF& p : points)
            written << unit(origin.x() + (p.x() - left) * sx) + QLatin1Char(',')
                    + unit(origin.y() + (p.y() - top) * sy);
    if (!path) {
        for (size_t i = 0; i < attributes.size(); ++i)
            shape.setAttribute(attributes[i].first, written[qsizetype(i)]);
        return true;
    }
    const QString first = written.takeFirst();
    shape.name = QStringLiteral("v:shape");
    for (const auto& [name, fallback] : attributes)
        shape.removeAttribute(name);
    shape.setAttribute(QStringLiteral("coordsize"),
        unit(std::max(1.0, frame.width())) + QLatin1Char(',') + unit(std::max(1.0, frame.height())));
    shape.setAttribute(QStringLiteral("path"),
        QLatin1Char('m') + first + QLatin1Char(curve ? 'c' : 'l') + written.join(QLatin1Char(',')) + QLatin1Char('e'));
    return false;
}

/// The figure of `pieces` as Word's VML group of their fallbacks floating at (x, y) of what its pieces are placed
/// against, in hundredths of a point inside. The text of a fallback takes the colour its shape's style gives it,
/// from `theme`: Word writes it in the drawing's style alone.
XmlElement vmlFigure(
    const std::vector<Piece>& pieces, qint64 x, qint64 y, qint64 width, qint64 height, const ThemeColours& theme)
{
    constexpr qint64 kUnit = 127; ///< EMU in a hundredth of a point
    XmlElement pict(QStringLiteral("w:pict"));
    QStringList types;
    for (const Piece& piece : pieces) {
        for (const XmlElement& c : piece.fallback->children) {
            if (c.name == u"v:shapetype" && !types.contains(c.attribute(u"id"))) {
                types << c.attribute(u"id");
                pict.children.push_back(c);
            }
        }
    }
    XmlElement group = element(QStringLiteral("v:group"),
        { { QStringLiteral("style"),
              QStringLiteral("position:absolute;margin-left:%1;margin-top:%2;width:%3;height:%4;z-index:1;"
                             "mso-position-horizontal-relative:text;mso-position-vertical-relative:text")
                  .arg(points(x / 12700.0), points(y / 12700.0), points(width / 12700.0), points(height / 12700.0)) },
            { QStringLiteral("coordsize"),
                QStringLiteral("%1,%2")
                    .arg(std::max<qint64>(1, width / kUnit))
                    .arg(std::max<qint64>(1, height / kUnit)) } });
    for (const Piece& piece : pieces) {
        XmlElement shape = *vmlShape(*piece.fallback);
        carryText(shape, *piece.drawing);
        Style style = parseStyle(shape.attribute(u"style"));
        std::erase_if(style, [](const auto& item) {
            return kVmlPosition.contains(item.first) || item.first == u"width" || item.first == u"height";
        });
        const QRectF frame(double(piece.x - x) / kUnit, double(piece.y - y) / kUnit, double(piece.cx) / kUnit,
            double(piece.cy) / kUnit);
        if (placeByPoints(shape, frame))
            style.insert(style.begin(), { QStringLiteral("position"), QStringLiteral("absolute") });
        else
            style.insert(style.begin(),
                { { QStringLiteral("position"), QStringLiteral("absolute") },
                    { QStringLiteral("left"), QString::number((piece.x - x) / kUnit) },
                    { QStringLiteral("top"), QString::number((piece.y - y) / kUnit) },
                    { QStringLiteral("width"), QString::number(piece.cx / kUnit) },
                    { QStringLiteral("height"), QString::number(piece.cy / kUnit) } });
        shape.setAttribute(QStringLiteral("style"), joinStyle(style));
        std::erase_if(
            shape.children, [](const XmlElement& c) { return c.name == u"w10:wrap" || c.name == u"w10:anchorlock"; });
        if (const XmlElement* drawn = groupable(placementOf(piece)))
            if (XmlElement* box = shape.child(u"v:textbox"))
                theme.colourText(*box, *drawn);
        group.children.push_back(std::move(shape));
    }
    pict.children.push_back(std::move(group));
    return pict;
}

/// The pieces of `pieces` that overlap one another, each figure in drawing order: what lies behind the text, the
/// shape in line, then what floats over the text, each layer in Word's order.
std::vector<std::vector<Piece>> figuresOf(const std::vector<Piece>& pieces)
{
    std::vector<size_t> root(pieces.size());
    for (size_t i = 0; i < root.size(); ++i)
        root[i] = i;
    const auto find = [&](size_t i) {
        while (root[i] != i)
            i = root[i] = root[root[i]];
        return i;
    };
    for (size_t i = 0; i < pieces.size(); ++i) {
        for (size_t j = i + 1; j < pieces.size(); ++j) {
            const Piece& a = pieces[i];
            const Piece& b = pieces[j];
            const bool alike = a.inLine() || b.inLine() || (a.fromH == b.fromH && a.fromV == b.fromV);
            if (alike && !(a.inLine() && b.inLine()) && a.overlaps(b))
                root[find(i)] = find(j);
        }
    }
    std::vector<std::vector<Piece>> figures;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (find(i) != i)
            continue;
        std::vector<Piece> figure;
        for (size_t j = 0; j < pieces.size(); ++j)
            if (find(j) == i)
                figure.push_back(pieces[j]);
        if (figure.size() < 2)
            continue;
        const auto layer = [](const Piece& p) {
            if (p.inLine())
                return std::pair { 1, 0LL };
            const XmlElement& anchor = placementOf(p);
            return std::pair { anchor.attribute(u"behindDoc") == u"1" ? 0 : 2,
                anchor.attribute(u"relativeHeight").toLongLong() };
        };
        std::stable_sort(
            figure.begin(), figure.end(), [&](const Piece& a, const Piece& b) { return layer(a) < layer(b); });
        figures.push_back(std::move(figure));
    }
    return figures;
}

/// About the height of a single line of the fonts the papers print, for a size of one.
constexpr double kLineHeight = 1.3;

/// The figures over the paragraph whose mark is at `mark`, of its positions [from, to); its first character is
/// `fontSize` points large.
std::vector<std::vector<Piece>> paragraphFigures(const DocModel& model, int from, int to, int mark, double fontSize)
{
    const int start = model.paragraphStart(mark);
    const qint64 lineHeight = std::llround(fontSize * kLineHeight * 12700);
    std::vector<Piece> pieces;
    for (int pos = std::max(start, from); pos < std::min(mark, to); ++pos)
        if (std::optional<Piece> piece = pieceAt(model, pos, start, lineHeight))
            pieces.push_back(std::move(*piece));
    return figuresOf(pieces);
}

/// The left, top, right and bottom of what the shapes of `figure` cover, EMU over their paragraph.
std::tuple<qint64, qint64, qint64, qint64> frameOf(const std::vector<Piece>& figure)
{
    qint64 left = figure.front().x, top = figure.front().y, right = left, bottom = top;
    for (const Piece& p : figure) {
        left = std::min(left, p.x);
        top = std::min(top, p.y);
        right = std::max(right, p.x + p.cx);
        bottom = std::max(bottom, p.y + p.cy);
    }
    return { left, top, right, bottom };
}

/// The figure stands where the shape in line stood, or where its first floating shape is anchored.
std::vector<Piece>::const_iterator keeperOf(const std::vector<Piece>& figure)
{
    const auto keeper = std::find_if(figure.begin(), figure.end(), [](const Piece& p) { return p.inLine(); });
    if (keeper != figure.end())
        return keeper;
    return std::min_element(figure.begin(), figure.end(), [](const Piece& p, const Piece& q) { return p.pos < q.pos; });
}
} // namespace

bool isFloating(const XmlElement& object)
{
    if (object.name == u"w:drawing")
        return object.child(u"wp:anchor") != nullptr;
    if (isVml(object))
        return vmlFloats(object);
    if (object.name == u"mc:AlternateContent") {
        const XmlElement* content = chosen(object);
        return content && isFloating(*content);
    }
    return false;
}

std::optional<XmlElement> inLine(const XmlElement& object)
{
    if (object.name == u"mc:AlternateContent" && needsFallback(object)) {
        // Each alternative set in line, so that every reader sets the one object in line.
        XmlElement placed = object;
        for (XmlElement& alternative : placed.children)
            for (XmlElement& content : alternative.children) {
                if (content.isText() || !(content.name == u"w:drawing" || isVml(content)))
                    continue;
                std::optional<XmlElement> set = inLine(content);
                if (!set)
                    return std::nullopt;
                content = std::move(*set);
            }
        return placed;
    }
    if (object.name == u"mc:AlternateContent") {
        const XmlElement* content = chosen(object);
        return content ? inLine(*content) : std::nullopt;
    }
    if (object.name == u"w:drawing")
        return drawingInLine(object);
    if (isVml(object) && vmlFloats(object))
        return vmlInLine(object);
    return object;
}

void setInLine(WordRange range)
{
    DocModel& model = range.model();
    bool changed = false;
    // The objects set apart from one paragraph follow it in their order: each after the one before.
    int apartFrom = -1; ///< the mark of the paragraph whose objects were last set apart
    int apartEnd = -1; ///< where the paragraphs set apart from it end
    for (int pos = range.Start(); pos < range.End(); ++pos) {
        const Atom& atom = model.atom(pos);
        if (atom.kind != AtomKind::Object || !atom.xml || !isFloating(*atom.xml))
            continue;
        std::optional<XmlElement> placed = inLine(*atom.xml);
        if (!placed)
            continue;
        // In a paragraph of its own after its paragraph: other office software draws the text of a text box in line
        // with other text at the start of its paragraph, over that text. The new paragraph is its paragraph's without
        // a number; a paragraph that ends a cell or a section, or the story, keeps the object where it stands.
        const PropsPtr format = atom.rp;
        const bool besideText = (pos > model.paragraphStart(pos) && model.atom(pos - 1).kind != AtomKind::Break)
            || !model.atom(pos + 1).endsParagraph();
        const int mark = model.paragraphEnd(pos);
        const Atom& end = model.atom(mark);
        const bool followsOneSetApart = mark == apartFrom;
        if ((besideText || followsOneSetApart) && end.kind == AtomKind::ParagraphEnd && !end.mark->sectPr
            && mark < model.storyEnd()) {
            auto own = std::make_shared<MarkInfo>(*end.mark);
            unnumbered(own->pPr, range.document().Range(mark, mark).ParagraphFormat().LeftIndent());
            std::vector<Atom> atoms { Atom::object(std::move(*placed), format),
                Atom::paragraphEnd(std::move(own), end.rp) };
            const int at = followsOneSetApart ? apartEnd - 1 : mark;
            model.erase(pos, pos + 1);
            // A part (a question, an answer) that ends with the paragraph holds the object's paragraph too.
            std::vector<std::shared_ptr<LiveRange>> endingThere;
            for (const Bookmark& bookmark : model.bookmarks())
                if (bookmark.range->end == at && bookmark.range->start < at)
                    endingThere.push_back(bookmark.range);
            model.insert(at, std::move(atoms));
            for (const auto& range : endingThere)
                range->end = at + 2;
            apartFrom = mark - 1;
            apartEnd = at + 2;
            --pos;
        } else {
            std::vector<Atom> atoms { Atom::object(std::move(*placed), format) };
            WordSpans::replace(model, pos, pos + 1, std::move(atoms));
        }
        changed = true;
    }
    if (changed)
        range.document().markDirty();
}

void gatherFigures(WordRange range)
{
    WordDocument& document = range.document();
    DocModel& model = range.model();
    const ThemeColours theme(model);
    bool changed = false;
    const std::vector<int> marks = model.paragraphMarks(range.Start(), range.End());
    // Later paragraphs first: gathering a figure leaves the positions before it in place.
    for (auto mark = marks.rbegin(); mark != marks.rend(); ++mark) {
        const int start = model.paragraphStart(*mark);
        const double fontSize = document.Range(start, start).Font().Size();
        std::vector<std::vector<Piece>> figures = paragraphFigures(model, range.Start(), range.End(), *mark, fontSize);
        for (size_t f = 0; f < figures.size(); ++f) {
            const std::vector<Piece>& figure = figures[f];
            const auto [left, top, right, bottom] = frameOf(figure);
            const auto keeper = keeperOf(figure);
            const bool fallbacks = std::all_of(figure.begin(), figure.end(), [](const Piece& p) { return p.fallback; });
            XmlElement drawn = fallbacks ? vmlFigure(figure, left, top, right - left, bottom - top, theme)
                                         : drawingFigure(figure, *keeper, left, top, right - left, bottom - top);
            const PropsPtr format = model.atom(keeper->pos).rp;
            int place = keeper->pos;
            std::vector<int> others;
            for (const Piece& p : figure)
                if (p.pos != keeper->pos)
                    others.push_back(p.pos);
            std::sort(others.rbegin(), others.rend());
            for (int pos : others) {
                model.erase(pos, pos + 1);
                place -= pos < place ? 1 : 0;
                // The figures still to gather follow the story.
                for (size_t g = f + 1; g < figures.size(); ++g)
                    for (Piece& p : figures[g])
                        p.pos -= p.pos > pos ? 1 : 0;
            }
            WordSpans::replace(model, place, place + 1, { Atom::object(std::move(drawn), format) });
            changed = true;
        }
    }
    if (changed)
        document.markDirty();
}

namespace {

/// Replaces the object at `pos` of `range` by `object`, `range` still holding it: what is put in at a range's start
/// would stand before it.
void replaceObject(WordRange& range, int pos, XmlElement object)
{
    const int start = range.Start();
    const int end = range.End();
    DocModel& model = range.model();
    const PropsPtr format = model.atom(pos).rp;
    WordSpans::replace(model, pos, pos + 1, { Atom::object(std::move(object), format) });
    range.SetRange(start, end);
}

const QString kCanvasUri = QStringLiteral("http://schemas.microsoft.com/office/word/2010/wordprocessingCanvas");

/// The children of a drawing canvas that a group holds as they are.
const QStringList kGroupChildren = { QStringLiteral("wps:wsp"), QStringLiteral("wpg:grpSp"), QStringLiteral("pic:pic"),
    QStringLiteral("wpg:graphicFrame") };

/// The graphic data of a drawing (w:drawing) that draws a canvas, or null.
const XmlElement* canvasData(const XmlElement& drawing)
{
    const XmlElement* placement = drawing.child(u"wp:anchor");
    placement = placement ? placement : drawing.child(u"wp:inline");
    const XmlElement* graphic = placement ? placement->child(u"a:graphic") : nullptr;
    const XmlElement* data = graphic ? graphic->child(u"a:graphicData") : nullptr;
    return data && data->attribute(u"uri") == kCanvasUri && data->child(u"wpc:wpc") ? data : nullptr;
}

XmlElement* canvasData(XmlElement& drawing) { return const_cast<XmlElement*>(canvasData(std::as_const(drawing))); }

/// Whether `e` (a canvas's wpc:bg or wpc:whole, or the line of its frame) draws something: a fill other than none.
bool fills(const XmlElement* e)
{
    return e && std::any_of(e->children.begin(), e->children.end(), [](const XmlElement& c) {
        return c.name.startsWith(u"a:") && c.name.endsWith(u"Fill") && c.name != u"a:noFill";
    });
}

/// Turns `drawing`, a drawing canvas, into the DrawingML group of its shapes, each at the place the canvas gives it
/// (in EMU of the canvas's frame, which the group's child frame repeats), behind them a rectangle of the canvas's
/// background and frame where it draws them. Other office software prints a group without a Fallback, and a canvas
/// only through one. False when the canvas's size cannot be read.
bool canvasAsGroup(XmlElement& drawing)
{
    XmlElement* data = canvasData(drawing);
    XmlElement* placement = drawing.child(u"wp:anchor");
    placement = placement ? placement : drawing.child(u"wp:inline");
    const XmlElement* extent = placement->child(u"wp:extent");
    const std::optional<qint64> cx = extent ? WordMeasures::emu(extent->attribute(u"cx")) : std::nullopt;
    const std::optional<qint64> cy = extent ? WordMeasures::emu(extent->attribute(u"cy")) : std::nullopt;
    if (!data || !cx || !cy)
        return false;
    const XmlElement canvas = *data->child(u"wpc:wpc");
    const QString width = QString::number(*cx);
    const QString height = QString::number(*cy);
    const QString zero = QStringLiteral("0");
    XmlElement frame = element(QStringLiteral("a:xfrm"), {},
        { element(QStringLiteral("a:off"), { { QStringLiteral("x"), zero }, { QStringLiteral("y"), zero } }),
            element(QStringLiteral("a:ext"), { { QStringLiteral("cx"), width }, { QStringLiteral("cy"), height } }),
            element(QStringLiteral("a:chOff"), { { QStringLiteral("x"), zero }, { QStringLiteral("y"), zero } }),
            element(
                QStringLiteral("a:chExt"), { { QStringLiteral("cx"), width }, { QStringLiteral("cy"), height } }) });
    XmlElement group = element(QStringLiteral("wpg:wgp"), {},
        { XmlElement(QStringLiteral("wpg:cNvGrpSpPr")), element(QStringLiteral("wpg:grpSpPr"), {}, { frame }) });
    const XmlElement* background = canvas.child(u"wpc:bg");
    const XmlElement* whole = canvas.child(u"wpc:whole");
    const XmlElement* outline = whole ? whole->child(u"a:ln") : nullptr;
    if (fills(background) || fills(outline)) {
        frame.children.resize(2);
        XmlElement properties = element(QStringLiteral("wps:spPr"), {},
            { frame,
                element(QStringLiteral("a:prstGeom"), { { QStringLiteral("prst"), QStringLiteral("rect") } },
                    { XmlElement(QStringLiteral("a:avLst")) }) });
        if (fills(background)) {
            for (const XmlElement& fill : background->children)
                if (fill.name.endsWith(u"Fill"))
                    properties.children.push_back(fill);
        } else {
            properties.children.push_back(XmlElement(QStringLiteral("a:noFill")));
        }
        properties.children.push_back(fills(outline)
                ? *outline
                : element(QStringLiteral("a:ln"), {}, { XmlElement(QStringLiteral("a:noFill")) }));
        group.children.push_back(element(QStringLiteral("wps:wsp"), {},
            { XmlElement(QStringLiteral("wps:cNvSpPr")), std::move(properties),
                XmlElement(QStringLiteral("wps:bodyPr")) }));
    }
    for (const XmlElement& shape : canvas.children)
        if (kGroupChildren.contains(shape.name))
            group.children.push_back(shape);
    data->setAttribute(QStringLiteral("uri"), kGroupUri);
    data->children = { std::move(group) };
    return true;
}

} // namespace

void showCanvasChoices(WordRange range)
{
    DocModel& model = range.model();
    bool changed = false;
    for (int pos = range.Start(); pos < range.End(); ++pos) {
        const Atom& atom = model.atom(pos);
        if (atom.kind != AtomKind::Object || !atom.xml)
            continue;
        const bool alternate = atom.xml->name == u"mc:AlternateContent";
        const XmlElement* shown = alternate ? chosen(*atom.xml) : atom.xml.get();
        if (!shown || shown->name != u"w:drawing" || !canvasData(*shown))
            continue;
        XmlElement object = *atom.xml;
        XmlElement* drawing = alternate ? chosen(object) : &object;
        if (alternate && matchingVmlFallback(object, *drawing)) {
            // The Fallback shows the canvas's text boxes: with the text Word shows in them.
            XmlElement* shape = vmlShape(*object.child(u"mc:Fallback")->child(u"w:pict"));
            const XmlElement before = *shape;
            carryText(*shape, *drawing);
            if (*shape == before)
                continue;
        } else {
            XmlElement group = *drawing;
            if (!canvasAsGroup(group))
                continue;
            object = std::move(group);
        }
        replaceObject(range, pos, std::move(object));
        changed = true;
    }
    if (changed)
        range.document().markDirty();
}

void chooseTextBoxes(WordRange range)
{
    DocModel& model = range.model();
    bool changed = false;
    for (int pos = range.Start(); pos < range.End(); ++pos) {
        const Atom& atom = model.atom(pos);
        if (atom.kind != AtomKind::Object || !atom.xml || atom.xml->name != u"mc:AlternateContent"
            || needsFallback(*atom.xml))
            continue;
        const XmlElement* content = chosen(*atom.xml);
        if (!content || content->name != u"w:drawing" || !content->child(u"wp:inline"))
            continue;
        bool textBox = false;
        content->forEach([&](const XmlElement& e) { textBox = textBox || e.name == u"wps:txbx"; });
        if (!textBox)
            continue;
        WordSpans::replace(model, pos, pos + 1, { Atom::object(*content, atom.rp) });
        changed = true;
    }
    if (changed)
        range.document().markDirty();
}

void setTablesInLine(WordRange range)
{
    DocModel& model = range.model();
    bool changed = false;
    for (const TableLayout& table : model.tables(range.Start(), range.End())) {
        const auto& info = model.atom(table.rows.front().rowEnd).row->table;
        if (!info || !Props::get(info->tblPr, u"w:tblpPr"))
            continue;
        auto placed = std::make_shared<TableInfo>(*info);
        Props::remove(placed->tblPr, u"w:tblpPr");
        Props::remove(placed->tblPr, u"w:tblOverlap");
        for (const TableLayout::Row& row : table.rows) {
            auto rowInfo = std::make_shared<RowInfo>(*model.atom(row.rowEnd).row);
            rowInfo->table = placed;
            model.setRow(row.rowEnd, std::move(rowInfo));
        }
        changed = true;
    }
    // The tables nested in their cells, kept whole as XML, alike: floating in a cell, a vertical page prints none.
    for (int pos = range.Start(); pos < range.End(); ++pos) {
        const Atom& atom = model.atom(pos);
        if (atom.kind != AtomKind::Block || !atom.xml)
            continue;
        bool floats = false;
        atom.xml->forEach([&floats](const XmlElement& e) { floats = floats || e.name == u"w:tblpPr"; });
        if (!floats)
            continue;
        XmlElement placed = *atom.xml;
        placed.forEach([](XmlElement& e) {
            if (e.name == u"w:tblPr") {
                Props::remove(e, u"w:tblpPr");
                Props::remove(e, u"w:tblOverlap");
            }
        });
        Atom inLine = atom;
        inLine.xml = std::make_shared<const XmlElement>(std::move(placed));
        WordSpans::replace(model, pos, pos + 1, { std::move(inLine) });
        changed = true;
    }
    if (changed)
        range.document().markDirty();
}

std::vector<std::pair<int, double>> inLineVmlWidths(WordRange range)
{
    const DocModel& model = range.model();
    std::vector<std::pair<int, double>> found;
    for (int pos = range.Start(); pos < range.End(); ++pos) {
        const Atom& atom = model.atom(pos);
        if (atom.kind != AtomKind::Object || !atom.xml)
            continue;
        // Of a drawing canvas, the Fallback is what other office software prints. It stands where the canvas stands:
        // Word writes the Fallback of a canvas in line placed against the character and the line.
        const XmlElement* object = atom.xml.get();
        const bool canvas = object->name == u"mc:AlternateContent" && needsFallback(*object);
        if (canvas && isFloating(*object))
            continue;
        if (canvas)
            object = vmlFallback(*object);
        if (!object || !isVml(*object) || (!canvas && vmlFloats(*object)))
            continue;
        const XmlElement* shape = vmlShape(*object);
        if (!shape)
            continue;
        if (const std::optional<double> width
            = vmlLength(styleValue(parseStyle(shape->attribute(u"style")), QStringLiteral("width"))))
            found.emplace_back(pos, *width);
    }
    return found;
}

namespace {

/// Narrows the VML shape of `object` (a w:pict or w:object) to `width` points as narrowVml says; the factor it was
/// narrowed by, nullopt when it was no wider.
std::optional<double> narrowVmlShape(
    XmlElement& object, double width, DocModel& model, std::optional<double> tallest = std::nullopt)
{
    XmlElement* shape = vmlShape(object);
    if (!shape)
        return std::nullopt;
    Style style = parseStyle(shape->attribute(u"style"));
    const std::optional<double> oldWidth = vmlLength(styleValue(style, QStringLiteral("width")));
    const std::optional<double> oldHeight = vmlLength(styleValue(style, QStringLiteral("height")));
    XmlElement* box = shape->child(u"v:textbox");
    if (!oldWidth || !oldHeight || (*oldWidth <= width && !(box && tallest && *oldHeight > *tallest)))
        return std::nullopt;
    const double factor = *oldWidth > 0 ? std::min(width, *oldWidth) / *oldWidth : 1;
    const double narrowed = std::max(std::min(*oldWidth, kLeastSide), *oldWidth * factor);
    for (auto& [name, value] : style) {
        if (name == u"width")
            value = points(narrowed);
        else if (name == u"height" && !box)
            value = points(std::max(std::min(*oldHeight, kLeastSide), *oldHeight * factor));
        else if (name == u"height" && tallest)
            value = points(std::min(std::max(*oldHeight, *oldHeight / factor), *tallest));
    }
    shape->setAttribute(QStringLiteral("style"), joinStyle(style));
    if (shape->name == u"v:group")
        narrowGroupText(*shape, factor, model);
    if (box) {
        Style boxStyle = parseStyle(box->attribute(u"style"));
        std::erase_if(boxStyle, [](const auto& item) { return item.first == u"mso-fit-shape-to-text"; });
        boxStyle.emplace_back(QStringLiteral("mso-fit-shape-to-text"), QStringLiteral("t"));
        box->setAttribute(QStringLiteral("style"), joinStyle(boxStyle));
        narrowTables(*box, factor);
    }
    return factor;
}

/// Scales the EMU of the attributes `names` of `e` (if any) by `factor`.
void scaleEmu(XmlElement* e, std::initializer_list<const char16_t*> names, double factor)
{
    if (!e)
        return;
    for (const char16_t* name : names)
        if (e->hasAttribute(name))
            e->setAttribute(QString::fromUtf16(name),
                QString::number(WordMeasures::boundedEmu(e->attribute(name).toDouble() * factor)));
}

/// The insets of a DrawingML text box's body by default, EMU: Word's 0.1 and 0.05 inch.
const std::pair<const char16_t*, qint64> kBodyInsets[]
    = { { u"lIns", 91440 }, { u"tIns", 45720 }, { u"rIns", 91440 }, { u"bIns", 45720 } };

/// Scales a DrawingML drawing (floating or in line) by `factor`: its frame, the frame of the shape, picture or group it
/// holds (a group's shapes scale with its child frame), the frames of a canvas's shapes (a canvas places them in EMU
/// of its own, which do not scale with it), and the size of their text and their boxes' inner margins, as a VML shape
/// is narrowed.
void scaleDrawing(XmlElement& drawing, double factor, DocModel& model)
{
    XmlElement* placement = drawing.child(u"wp:anchor");
    placement = placement ? placement : drawing.child(u"wp:inline");
    if (!placement)
        return;
    scaleEmu(placement->child(u"wp:extent"), { u"cx", u"cy" }, factor);
    XmlElement* graphic = placement->child(u"a:graphic");
    XmlElement* data = graphic ? graphic->child(u"a:graphicData") : nullptr;
    if (!data)
        return;
    XmlElement* canvas = data->child(u"wpc:wpc");
    for (XmlElement& shape : canvas ? canvas->children : data->children) {
        for (const char16_t* properties : { u"wps:spPr", u"wpg:grpSpPr", u"pic:spPr" }) {
            XmlElement* props = shape.isText() ? nullptr : shape.child(QStringView(properties));
            XmlElement* xfrm = props ? props->child(u"a:xfrm") : nullptr;
            if (!xfrm)
                continue;
            if (canvas)
                scaleEmu(xfrm->child(u"a:off"), { u"x", u"y" }, factor);
            scaleEmu(xfrm->child(u"a:ext"), { u"cx", u"cy" }, factor);
        }
    }
    data->forEach([factor](XmlElement& e) {
        XmlElement* body = e.name == u"wps:wsp" && e.child(u"wps:txbx") ? e.child(u"wps:bodyPr") : nullptr;
        if (!body)
            return;
        for (const auto& [name, inset] : kBodyInsets) {
            const double given = body->hasAttribute(name) ? body->attribute(name).toDouble() : double(inset);
            body->setAttribute(QString::fromUtf16(name), QString::number(WordMeasures::boundedEmu(given * factor)));
        }
    });
    narrowGroupText(*data, factor, model);
}

/// Scales the VML shape of `object` (a w:pict or w:object) by `factor`: its size, a line's ends from the corner of
/// the two, and the text of its boxes with their inner margins (narrowGroupText).
void scaleVml(XmlElement& object, double factor, DocModel& model)
{
    XmlElement* shape = vmlShape(object);
    if (!shape)
        return;
    if (shape->name == u"v:line") {
        const std::optional<QPointF> from = WordMeasures::vmlPoint(shape->attribute(u"from", QStringLiteral("0,0")));
        const std::optional<QPointF> to = WordMeasures::vmlPoint(shape->attribute(u"to", QStringLiteral("10,10")));
        if (from && to) {
            const QPointF corner(std::min(from->x(), to->x()), std::min(from->y(), to->y()));
            for (const auto& [name, p] :
                { std::pair { QStringLiteral("from"), *from }, std::pair { QStringLiteral("to"), *to } })
                shape->setAttribute(name,
                    points(corner.x() + (p.x() - corner.x()) * factor) + QLatin1Char(',')
                        + points(corner.y() + (p.y() - corner.y()) * factor));
        }
    } else {
        Style style = parseStyle(shape->attribute(u"style"));
        for (auto& [name, value] : style)
            if (name == u"width" || name == u"height")
                if (const std::optional<double> length = vmlLength(value))
                    value = points(*length * factor);
        shape->setAttribute(QStringLiteral("style"), joinStyle(style));
    }
    narrowGroupText(*shape, factor, model);
}

/// What a DrawingML anchor's positions and a VML shape's style name for the page or its margins, which a shape drawn
/// down the margin (a binding strip) or around the page is placed against.
const QStringList kPageFrames = { QStringLiteral("page"), QStringLiteral("margin"), QStringLiteral("leftMargin"),
    QStringLiteral("rightMargin"), QStringLiteral("topMargin"), QStringLiteral("bottomMargin"),
    QStringLiteral("insideMargin"), QStringLiteral("outsideMargin"), QStringLiteral("left-margin-area"),
    QStringLiteral("right-margin-area"), QStringLiteral("top-margin-area"), QStringLiteral("bottom-margin-area"),
    QStringLiteral("inner-margin-area"), QStringLiteral("outer-margin-area") };

/// The height in points of `content` (a w:drawing or VML w:pict or w:object) floating against the page or its
/// margin, across or down; nullopt for one placed otherwise or in line, or whose height cannot be read.
std::optional<double> heightOnPage(const XmlElement& content)
{
    if (content.name == u"w:drawing") {
        const XmlElement* anchor = content.child(u"wp:anchor");
        const XmlElement* across = anchor ? anchor->child(u"wp:positionH") : nullptr;
        const XmlElement* down = anchor ? anchor->child(u"wp:positionV") : nullptr;
        const XmlElement* extent = anchor ? anchor->child(u"wp:extent") : nullptr;
        if (!extent
            || !((across && kPageFrames.contains(across->attribute(u"relativeFrom")))
                || (down && kPageFrames.contains(down->attribute(u"relativeFrom")))))
            return std::nullopt;
        const std::optional<qint64> height = WordMeasures::emu(extent->attribute(u"cy"));
        return height ? std::optional(*height / 12700.0) : std::nullopt;
    }
    const XmlElement* shape = isVml(content) && vmlFloats(content) ? vmlShape(content) : nullptr;
    if (!shape)
        return std::nullopt;
    const Style style = parseStyle(shape->attribute(u"style"));
    if (!kPageFrames.contains(styleValue(style, QStringLiteral("mso-position-horizontal-relative")))
        && !kPageFrames.contains(styleValue(style, QStringLiteral("mso-position-vertical-relative"))))
        return std::nullopt;
    if (shape->name == u"v:line") {
        const std::optional<QPointF> from = WordMeasures::vmlPoint(shape->attribute(u"from", QStringLiteral("0,0")));
        const std::optional<QPointF> to = WordMeasures::vmlPoint(shape->attribute(u"to", QStringLiteral("10,10")));
        return from && to ? std::optional(std::abs(to->y() - from->y())) : std::nullopt;
    }
    return vmlLength(styleValue(style, QStringLiteral("height")));
}

} // namespace

void narrowVml(WordDocument& document, int pos, double width, std::optional<double> tallest)
{
    DocModel& model = document.model();
    const Atom& atom = model.atom(pos);
    XmlElement object = *atom.xml;
    std::optional<double> factor;
    if (object.name == u"mc:AlternateContent") {
        // A drawing canvas: its Fallback, and its Choice with it, so that every reader prints it narrowed.
        for (XmlElement& alternative : object.children)
            if (XmlElement* pict = alternative.name == u"mc:Fallback" ? alternative.child(u"w:pict") : nullptr)
                factor = narrowVmlShape(*pict, width, model);
        for (XmlElement& alternative : object.children) {
            XmlElement* drawing = alternative.name == u"mc:Choice" ? alternative.child(u"w:drawing") : nullptr;
            if (drawing && factor)
                scaleDrawing(*drawing, *factor, model);
        }
    } else {
        factor = narrowVmlShape(object, width, model, tallest);
    }
    if (!factor)
        return;
    std::vector<Atom> atoms { Atom::object(std::move(object), atom.rp) };
    WordSpans::replace(model, pos, pos + 1, std::move(atoms));
    document.markDirty();
}

void shrinkPageShapes(WordRange range, double tallest)
{
    DocModel& model = range.model();
    bool changed = false;
    for (int pos = range.Start(); pos < range.End(); ++pos) {
        const Atom& atom = model.atom(pos);
        if (atom.kind != AtomKind::Object || !atom.xml || !isFloating(*atom.xml))
            continue;
        const XmlElement* shown = atom.xml->name == u"mc:AlternateContent" ? chosen(*atom.xml) : atom.xml.get();
        const std::optional<double> height = shown ? heightOnPage(*shown) : std::nullopt;
        if (!height || !std::isfinite(*height) || *height <= tallest || tallest <= 0)
            continue;
        const double factor = tallest / *height;
        const auto scale = [&](XmlElement& content) {
            if (content.name == u"w:drawing")
                scaleDrawing(content, factor, model);
            else if (isVml(content))
                scaleVml(content, factor, model);
        };
        XmlElement object = *atom.xml;
        // Each alternative with the others: whichever a reader takes prints at that size.
        if (object.name == u"mc:AlternateContent") {
            for (XmlElement& alternative : object.children)
                for (XmlElement& content : alternative.children)
                    scale(content);
        } else {
            scale(object);
        }
        replaceObject(range, pos, std::move(object));
        changed = true;
    }
    if (changed)
        range.document().markDirty();
}

void sizeLike(WordFont& font, WordRange beside)
{
    if (const double size = beside.Font().Size(); size > 0)
        font.Size(size);
    else
        font.apply([](XmlElement& rPr) {
            Props::remove(rPr, u"w:sz");
            Props::remove(rPr, u"w:szCs");
        });
}

/// Sets the drop cap whose paragraph ends at `mark` at the size of the text before it in `range` (where it has
/// any), on the line: a paragraph of its own, no longer raised over three lines.
void setDropCapAtTextSize(WordRange range, int mark)
{
    WordDocument& document = range.document();
    const int start = std::max(range.Start(), document.Range(mark, mark).Paragraphs().Item(1).Range().Start());
    WordFont cap = document.Range(start, mark).Font();
    if (start > range.Start())
        sizeLike(cap, document.Range(start - 1, start));
    cap.Position(0);
}

void removeFrames(WordRange range)
{
    DocModel& model = range.model();
    bool changed = false;
    for (int pos : model.paragraphMarks(range.Start(), range.End())) {
        const XmlElement* frame = Props::get(model.atom(pos).mark->pPr, u"w:framePr");
        if (!frame)
            continue;
        const QString dropCap = frame->attribute(u"w:dropCap");
        if (dropCap == u"drop" || dropCap == u"margin") {
            // A drop cap opens the paragraph after it: one that opens none of the range would open what follows
            // the range, another question's text or the answer's line.
            const bool opens = pos + 1 < range.End() && !model.inTable(pos + 1)
                && model.paragraphEnd(pos + 1) < range.End();
            if (opens)
                continue;
            setDropCapAtTextSize(range, pos);
        }
        auto mark = std::make_shared<MarkInfo>(*model.atom(pos).mark);
        Props::remove(mark->pPr, u"w:framePr");
        model.setMark(pos, std::move(mark));
        changed = true;
    }
    if (changed)
        range.document().markDirty();
}

QStringList unplaceable(const DocModel& model, int from, int to)
{
    QStringList found;
    int floating = 0;
    for (int pos = from; pos < to; ++pos) {
        const Atom& atom = model.atom(pos);
        if (atom.kind != AtomKind::Object || !atom.xml || !isFloating(*atom.xml))
            continue;
        ++floating;
        if (!inLine(*atom.xml))
            found << QStringLiteral("第 %1 個浮動物件的大小無法讀取").arg(floating);
    }
    return found;
}

std::vector<Figure> figures(const DocModel& model, int from, int to, int mark, double fontSize)
{
    std::vector<Figure> found;
    for (const std::vector<Piece>& figure : paragraphFigures(model, from, to, mark, fontSize)) {
        const auto [left, top, right, bottom] = frameOf(figure);
        Figure drawn { keeperOf(figure)->pos, QSizeF(double(right - left) / 12700, double(bottom - top) / 12700), {} };
        for (const Piece& p : figure)
            drawn.shapes.push_back({ p.pos, QRectF(double(p.x - left) / 12700, double(p.y - top) / 12700,
                                                double(p.cx) / 12700, double(p.cy) / 12700) });
        found.push_back(std::move(drawn));
    }
    return found;
}

} // namespace WordPlacement
