/*
 * Reads Word drawings for the preview. It picks which alternative of an mc:AlternateContent to
 * show, finds the group, text box or drawn shape inside an object, and reads a shape's outline,
 * text inset and vertical text anchor. For groups and canvases it chains Placement mappings from
 * each nested group's child coordinates down to the drawing's own frame in points. This yields
 * every member shape with its rectangle there. Member pointers refer into the given XmlElement
 * tree and stay valid only as long as it does.
 */
#include "platform/preview/PreviewShapes.h"

#include "platform/preview/PreviewGeometry.h"
#include "platform/preview/VmlShapes.h"
#include "platform/word/model/WordMeasures.h"
#include "platform/word/model/XmlElement.h"

namespace PreviewShapes {

namespace {

bool isVml(const XmlElement& e) { return e.name == u"w:pict" || e.name == u"w:object"; }

/// A VML length in points, 0 when it cannot be read.
double vmlPoints(const QString& value, double bare) { return WordMeasures::vmlPoints(value, bare).value_or(0); }

/// Two numbers written "x,y" (a VML coordinate size or origin); `fallback` for either that is missing.
QPointF vmlPair(const QString& value, double fallback)
{
    // Each half is parsed on its own, so "500" alone keeps x and gives y the fallback. `first` is
    // taken before `ok` is reused for y.
    const QStringList parts = value.split(QLatin1Char(','));
    bool ok = false;
    const double x = parts.value(0).toDouble(&ok);
    const double first = ok ? x : fallback;
    const double y = parts.value(1).toDouble(&ok);
    return QPointF(first, ok ? y : fallback);
}

QColor vmlColor(const QString& value)
{
    // Only the first space-separated word is kept as the colour. A name or value QColor cannot
    // read gives black.
    const QString name = value.section(QLatin1Char(' '), 0, 0).trimmed();
    const QColor color = QColor::fromString(name);
    return color.isValid() ? color : QColor(Qt::black);
}

/// A DrawingML colour (a:srgbClr); black for a theme's colour or none.
QColor drawingColor(const XmlElement* fill)
{
    const XmlElement* rgb = fill ? fill->child(u"a:srgbClr") : nullptr;
    // Only an sRGB hex value is read; a scheme colour or a missing element gives black.
    const QColor color = rgb ? QColor::fromString(QLatin1Char('#') + rgb->attribute(u"val")) : QColor();
    return color.isValid() ? color : QColor(Qt::black);
}

/// Maps a point of a group's coordinates to the frame of the drawing.
struct Placement
{
    QPointF scale { 1, 1 };
    QPointF shift;

    QRectF map(const QRectF& r) const
    {
        // Scales first, then shifts. With scale (0.1, 0.1) and shift (50, 0), (100, 0, 200, 100)
        // maps to (60, 0, 20, 10).
        return QRectF(r.x() * scale.x() + shift.x(), r.y() * scale.y() + shift.y(), r.width() * scale.x(),
            r.height() * scale.y());
    }
    /// The placement of a group's coordinates whose origin `origin` and size `extent` fill `frame` of this one.
    Placement inside(const QRectF& frame, const QPointF& origin, const QSizeF& extent) const
    {
        const QRectF at = map(frame);
        Placement inner;
        // The scale divides the frame, as mapped by this placement, by the child extent. An extent
        // of zero on an axis keeps this placement's scale. For example, a frame 100 wide holding
        // an extent of 1000 gives 0.1, and origin x 500 gives a shift that puts child x 500 at the
        // frame's left edge.
        inner.scale = QPointF(extent.width() > 0 ? at.width() / extent.width() : scale.x(),
            extent.height() > 0 ? at.height() / extent.height() : scale.y());
        inner.shift = QPointF(at.x() - origin.x() * inner.scale.x(), at.y() - origin.y() * inner.scale.y());
        return inner;
    }
};

/// A DrawingML a:xfrm: its offset and size, and the origin and size of its children's coordinates.
struct Transform
{
    QRectF frame;
    QPointF childOrigin;
    QSizeF childExtent;
};

Transform transform(const XmlElement* properties)
{
    Transform t;
    const XmlElement* xfrm = properties ? properties->child(u"a:xfrm") : nullptr;
    // With no a:xfrm, or with any of its elements missing, the corresponding values are zero.
    if (!xfrm)
        return t;
    const auto point = [&](QStringView name, QStringView x, QStringView y) {
        const XmlElement* e = xfrm->child(name);
        return e ? QPointF(e->attribute(x).toDouble(), e->attribute(y).toDouble()) : QPointF();
    };
    const QPointF off = point(u"a:off", u"x", u"y");
    const QPointF ext = point(u"a:ext", u"cx", u"cy");
    t.frame = QRectF(off, QSizeF(ext.x(), ext.y()));
    t.childOrigin = point(u"a:chOff", u"x", u"y");
    const QPointF childExt = point(u"a:chExt", u"cx", u"cy");
    t.childExtent = QSizeF(childExt.x(), childExt.y());
    return t;
}

void drawingMembers(const XmlElement& group, const Placement& placement, std::vector<Member>& found)
{
    for (const XmlElement& c : group.children) {
        // A nested group composes its own child coordinate system onto the current placement
        // before its members are collected.
        if (c.name == u"wpg:grpSp" || c.name == u"wpg:wgp") {
            const Transform t = transform(c.child(u"wpg:grpSpPr"));
            drawingMembers(c, placement.inside(t.frame, t.childOrigin, t.childExtent), found);
        } else if (c.name == u"wps:wsp" || c.name == u"pic:pic") {
            const Transform t = transform(c.child(c.name == u"wps:wsp" ? u"wps:spPr" : u"pic:spPr"));
            // Shapes and pictures read their a:xfrm from differently named properties elements.
            found.push_back({ &c, placement.map(t.frame) });
        }
    }
}

void vmlMembers(const XmlElement& group, const Placement& placement, std::vector<Member>& found)
{
    for (const XmlElement& c : group.children) {
        // Text nodes, non-VML elements and shape type definitions are skipped.
        if (c.isText() || !c.name.startsWith(u"v:") || c.name == u"v:shapetype")
            continue;
        if (c.name == u"v:group") {
            // A VML group without coordsize is taken as 1000 by 1000 units, starting at origin
            // 0,0.
            const QPointF size = vmlPair(c.attribute(u"coordsize"), 1000);
            vmlMembers(c,
                placement.inside(
                    VmlShapes::frame(c, 1), vmlPair(c.attribute(u"coordorigin"), 0), QSizeF(size.x(), size.y())),
                found);
        } else if (c.child(u"v:textbox") || c.child(u"v:imagedata") || VmlShapes::isShape(c)) {
            found.push_back({ &c, placement.map(VmlShapes::frame(c, 1)) });
        }
    }
}

} // namespace

const XmlElement& shown(const XmlElement& object)
{
    if (object.name != u"mc:AlternateContent")
        return object;
    // A drawing canvas prints through its VML fallback, which is what the papers' office software reads of it.
    const XmlElement* choice = object.child(u"mc:Choice");
    const XmlElement* fallback = object.child(u"mc:Fallback");
    // When the Choice requires the wpc namespace, that is, a drawing canvas, its w:pict fallback
    // is shown when there is one.
    if (choice && fallback && choice->attribute(u"Requires").split(QLatin1Char(' ')).contains(QStringLiteral("wpc"))) {
        if (const XmlElement* pict = fallback->child(u"w:pict"))
            return *pict;
    }
    // Otherwise the first alternative in document order that holds a w:drawing or VML content is
    // shown. When none does, the object itself is returned.
    for (const XmlElement& alternative : object.children) {
        if (alternative.name != u"mc:Choice" && alternative.name != u"mc:Fallback")
            continue;
        for (const XmlElement& content : alternative.children) {
            if (content.name == u"w:drawing" || isVml(content))
                return content;
        }
    }
    return object;
}

const XmlElement* group(const XmlElement& object)
{
    const XmlElement* found = nullptr;
    // Keeps the first matching element that forEach reaches and ignores the rest.
    object.forEach([&](const XmlElement& e) {
        if (!found && (e.name == u"wpg:wgp" || e.name == u"wpc:wpc" || e.name == u"v:group"))
            found = &e;
    });
    return found;
}

const XmlElement* textBox(const XmlElement& object)
{
    const XmlElement* found = nullptr;
    object.forEach([&](const XmlElement& e) {
        if (found)
            return;
        if (e.name == u"wps:wsp" && e.child(u"wps:txbx"))
            found = &e;
        else if (e.name.startsWith(u"v:") && e.child(u"v:textbox"))
            found = &e;
    });
    return found;
}

const XmlElement* drawnShape(const XmlElement& object)
{
    const XmlElement* found = nullptr;
    object.forEach([&](const XmlElement& e) {
        if (!found && (e.name == u"wps:wsp" || VmlShapes::isShape(e)))
            found = &e;
    });
    return found;
}

PreviewBorder border(const XmlElement& shape)
{
    PreviewBorder line;
    if (shape.name == u"wps:wsp") {
        const XmlElement* properties = shape.child(u"wps:spPr");
        const XmlElement* ln = properties ? properties->child(u"a:ln") : nullptr;
        // An explicit a:noFill outline draws no line.
        if (ln && ln->child(u"a:noFill"))
            return line;
        const XmlElement* fill = ln ? ln->child(u"a:solidFill") : nullptr;
        const XmlElement* styleLine = shape.child(u"wps:style") ? shape.child(u"wps:style")->child(u"a:lnRef") : nullptr;
        // With no solid outline fill, only a style line reference whose idx is present and not 0
        // gives an outline.
        if (!fill && (!styleLine || styleLine->attribute(u"idx", QStringLiteral("0")) == u"0"))
            return line;
        line.style = 1;
        // The colour comes from the outline fill when there is one, otherwise from the style
        // reference. Either gives black unless it holds an sRGB value.
        line.color = drawingColor(fill ? fill : styleLine);
        const double width = ln ? ln->attribute(u"w").toDouble() / kEmuPerPoint : 0;
        // A width that is missing or not above zero becomes 0.75 point.
        line.width = width > 0 ? width : 0.75;
        if (const XmlElement* dash = ln ? ln->child(u"a:prstDash") : nullptr) {
            const QString kind = dash->attribute(u"val");
            // Preset dash names decide the style: "sysDot" gives 3, "solid" gives 1, and "lgDash"
            // gives 4.
            line.style = kind.contains(u"Dot", Qt::CaseInsensitive) && !kind.contains(u"Dash") ? 3
                : kind == u"solid"                                                          ? 1
                                                                                            : 4;
        }
        return line;
    }
    const QString stroked = shape.attribute(u"stroked");
    const XmlElement* stroke = shape.child(u"v:stroke");
    // VML turns the outline off with "f" or "false", either on the shape's stroked attribute or on
    // its v:stroke's on attribute.
    if (stroked == u"f" || stroked == u"false" || (stroke && (stroke->attribute(u"on") == u"f" || stroke->attribute(u"on") == u"false")))
        return line;
    line.style = 1;
    line.color = vmlColor(shape.attribute(u"strokecolor", QStringLiteral("black")));
    // A strokeweight without a unit is read with the factor 1/kEmuPerPoint. A width that is
    // missing or unreadable falls back to 0.75 point.
    const double width = vmlPoints(shape.attribute(u"strokeweight"), 1 / kEmuPerPoint);
    line.width = width > 0 ? width : 0.75;
    return line;
}

QMarginsF inset(const XmlElement& shape)
{
    // The default inset is 7.2 points left and right and 3.6 points top and bottom.
    QMarginsF margins(7.2, 3.6, 7.2, 3.6);
    if (const XmlElement* body = shape.child(u"wps:bodyPr")) {
        const auto side = [&](QStringView name, double fallback) {
            bool ok = false;
            const double emu = body->attribute(name).toDouble(&ok);
            // DrawingML insets are in EMU, and each missing or unreadable side keeps its default.
            return ok ? emu / kEmuPerPoint : fallback;
        };
        return QMarginsF(side(u"lIns", 7.2), side(u"tIns", 3.6), side(u"rIns", 7.2), side(u"bIns", 3.6));
    }
    if (const XmlElement* box = shape.child(u"v:textbox")) {
        const QStringList sides = box->attribute(u"inset").split(QLatin1Char(','));
        // A VML inset is used only when it lists exactly four values. A blank value keeps that
        // side's default, and a number without a unit is read with the factor 0.75.
        if (sides.size() == 4) {
            const auto side = [](const QString& value, double fallback) {
                return value.trimmed().isEmpty() ? fallback : vmlPoints(value, 0.75);
            };
            margins = QMarginsF(side(sides[0], 7.2), side(sides[1], 3.6), side(sides[2], 7.2), side(sides[3], 3.6));
        }
    }
    return margins;
}

int anchor(const XmlElement& shape)
{
    QString value;
    if (const XmlElement* body = shape.child(u"wps:bodyPr")) {
        value = body->attribute(u"anchor");
        // 0 is top, 1 is middle and 2 is bottom. Any other value, or none, is top.
        return value == u"ctr" ? 1 : value == u"b" ? 2 : 0;
    }
    value = WordMeasures::vmlProperty(shape.attribute(u"style"), u"v-text-anchor");
    // The prefix test also matches compound values such as "middle-center".
    return value.startsWith(u"middle") ? 1 : value.startsWith(u"bottom") ? 2 : 0;
}

std::vector<Member> members(const XmlElement& group, const QSizeF& size)
{
    std::vector<Member> found;
    if (group.name == u"wpc:wpc") {
        // A canvas: its shapes at their offsets from its top left corner, in EMU.
        drawingMembers(group,
            Placement().inside(
                QRectF(QPointF(), size), QPointF(), QSizeF(size.width() * kEmuPerPoint, size.height() * kEmuPerPoint)),
            found);
    } else if (group.name == u"wpg:wgp") {
        const Transform t = transform(group.child(u"wpg:grpSpPr"));
        // A group with no usable child extent falls back to its own frame size.
        const QSizeF extent = t.childExtent.isEmpty() ? t.frame.size() : t.childExtent;
        drawingMembers(group, Placement().inside(QRectF(QPointF(), size), t.childOrigin, extent), found);
    } else {
        // A VML group with no coordsize maps 1000 by 1000 units onto `size`.
        const QPointF extent = vmlPair(group.attribute(u"coordsize"), 1000);
        vmlMembers(group,
            Placement().inside(QRectF(QPointF(), size), vmlPair(group.attribute(u"coordorigin"), 0),
                QSizeF(extent.x(), extent.y())),
            found);
    }
    return found;
}

} // namespace PreviewShapes
