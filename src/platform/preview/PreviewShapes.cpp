#include "platform/preview/PreviewShapes.h"

#include "platform/preview/PreviewGeometry.h"
#include "platform/word/model/WordMeasures.h"
#include "platform/word/model/XmlElement.h"

#include <QHash>

namespace PreviewShapes {

namespace {

bool isVml(const XmlElement& e) { return e.name == u"w:pict" || e.name == u"w:object"; }

/// A VML style's properties by name ("position:absolute;width:120pt").
QHash<QString, QString> vmlStyle(const XmlElement& shape)
{
    QHash<QString, QString> style;
    for (const QString& item : shape.attribute(u"style").split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype colon = item.indexOf(QLatin1Char(':'));
        if (colon > 0)
            style.insert(item.left(colon).trimmed().toLower(), item.mid(colon + 1).trimmed());
    }
    return style;
}

/// A VML length in points, 0 when it cannot be read.
double vmlPoints(const QString& value, double bare) { return WordMeasures::vmlPoints(value, bare).value_or(0); }

/// Two numbers written "x,y" (a VML coordinate size or origin); `fallback` for either that is missing.
QPointF vmlPair(const QString& value, double fallback)
{
    const QStringList parts = value.split(QLatin1Char(','));
    bool ok = false;
    const double x = parts.value(0).toDouble(&ok);
    const double first = ok ? x : fallback;
    const double y = parts.value(1).toDouble(&ok);
    return QPointF(first, ok ? y : fallback);
}

QColor vmlColor(const QString& value)
{
    const QString name = value.section(QLatin1Char(' '), 0, 0).trimmed();
    const QColor color = QColor::fromString(name);
    return color.isValid() ? color : QColor(Qt::black);
}

/// A DrawingML colour (a:srgbClr); black for a theme's colour or none.
QColor drawingColor(const XmlElement* fill)
{
    const XmlElement* rgb = fill ? fill->child(u"a:srgbClr") : nullptr;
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
        return QRectF(r.x() * scale.x() + shift.x(), r.y() * scale.y() + shift.y(), r.width() * scale.x(),
            r.height() * scale.y());
    }
    /// The placement of a group's coordinates whose origin `origin` and size `extent` fill `frame` of this one.
    Placement inside(const QRectF& frame, const QPointF& origin, const QSizeF& extent) const
    {
        const QRectF at = map(frame);
        Placement inner;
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
        if (c.name == u"wpg:grpSp") {
            const Transform t = transform(c.child(u"wpg:grpSpPr"));
            drawingMembers(c, placement.inside(t.frame, t.childOrigin, t.childExtent), found);
        } else if (c.name == u"wps:wsp" || c.name == u"pic:pic") {
            const Transform t = transform(c.child(c.name == u"wps:wsp" ? u"wps:spPr" : u"pic:spPr"));
            found.push_back({ &c, placement.map(t.frame) });
        }
    }
}

/// A VML shape's place in its group's coordinates (the style's left, top, width and height in its units).
QRectF vmlFrame(const XmlElement& shape)
{
    const QHash<QString, QString> style = vmlStyle(shape);
    return QRectF(vmlPoints(style.value(QStringLiteral("left")), 1), vmlPoints(style.value(QStringLiteral("top")), 1),
        vmlPoints(style.value(QStringLiteral("width")), 1), vmlPoints(style.value(QStringLiteral("height")), 1));
}

void vmlMembers(const XmlElement& group, const Placement& placement, std::vector<Member>& found)
{
    for (const XmlElement& c : group.children) {
        if (c.isText() || !c.name.startsWith(u"v:") || c.name == u"v:shapetype")
            continue;
        if (c.name == u"v:group") {
            const QPointF size = vmlPair(c.attribute(u"coordsize"), 1000);
            vmlMembers(c, placement.inside(vmlFrame(c), vmlPair(c.attribute(u"coordorigin"), 0), QSizeF(size.x(), size.y())),
                found);
        } else if (c.child(u"v:textbox") || c.child(u"v:imagedata")) {
            found.push_back({ &c, placement.map(vmlFrame(c)) });
        }
    }
}

} // namespace

const XmlElement& shown(const XmlElement& object)
{
    if (object.name != u"mc:AlternateContent")
        return object;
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
    object.forEach([&](const XmlElement& e) {
        if (!found && (e.name == u"wpg:wgp" || e.name == u"v:group"))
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
        if (!found && e.name == u"wps:wsp")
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
        if (ln && ln->child(u"a:noFill"))
            return line;
        const XmlElement* fill = ln ? ln->child(u"a:solidFill") : nullptr;
        const XmlElement* styleLine = shape.child(u"wps:style") ? shape.child(u"wps:style")->child(u"a:lnRef") : nullptr;
        if (!fill && (!styleLine || styleLine->attribute(u"idx", QStringLiteral("0")) == u"0"))
            return line;
        line.style = 1;
        line.color = drawingColor(fill ? fill : styleLine);
        const double width = ln ? ln->attribute(u"w").toDouble() / kEmuPerPoint : 0;
        line.width = width > 0 ? width : 0.75;
        if (const XmlElement* dash = ln ? ln->child(u"a:prstDash") : nullptr) {
            const QString kind = dash->attribute(u"val");
            line.style = kind.contains(u"Dot", Qt::CaseInsensitive) && !kind.contains(u"Dash") ? 3
                : kind == u"solid"                                                          ? 1
                                                                                            : 4;
        }
        return line;
    }
    const QString stroked = shape.attribute(u"stroked");
    const XmlElement* stroke = shape.child(u"v:stroke");
    if (stroked == u"f" || stroked == u"false" || (stroke && (stroke->attribute(u"on") == u"f" || stroke->attribute(u"on") == u"false")))
        return line;
    line.style = 1;
    line.color = vmlColor(shape.attribute(u"strokecolor", QStringLiteral("black")));
    const double width = vmlPoints(shape.attribute(u"strokeweight"), 1 / kEmuPerPoint);
    line.width = width > 0 ? width : 0.75;
    return line;
}

QMarginsF inset(const XmlElement& shape)
{
    QMarginsF margins(7.2, 3.6, 7.2, 3.6);
    if (const XmlElement* body = shape.child(u"wps:bodyPr")) {
        const auto side = [&](QStringView name, double fallback) {
            bool ok = false;
            const double emu = body->attribute(name).toDouble(&ok);
            return ok ? emu / kEmuPerPoint : fallback;
        };
        return QMarginsF(side(u"lIns", 7.2), side(u"tIns", 3.6), side(u"rIns", 7.2), side(u"bIns", 3.6));
    }
    if (const XmlElement* box = shape.child(u"v:textbox")) {
        const QStringList sides = box->attribute(u"inset").split(QLatin1Char(','));
        if (sides.size() == 4) {
            const auto side = [](const QString& value, double fallback) {
                return value.trimmed().isEmpty() ? fallback : vmlPoints(value, 0.75);
            };
            margins = QMarginsF(side(sides[0], 7.2), side(sides[1], 3.6), side(sides[2], 7.2), side(sides[3], 3.6));
        }
    }
    return margins;
}

std::vector<Member> members(const XmlElement& group, const QSizeF& size)
{
    std::vector<Member> found;
    if (group.name == u"wpg:wgp") {
        const Transform t = transform(group.child(u"wpg:grpSpPr"));
        const QSizeF extent = t.childExtent.isEmpty() ? t.frame.size() : t.childExtent;
        drawingMembers(group, Placement().inside(QRectF(QPointF(), size), t.childOrigin, extent), found);
    } else {
        const QPointF extent = vmlPair(group.attribute(u"coordsize"), 1000);
        vmlMembers(group,
            Placement().inside(QRectF(QPointF(), size), vmlPair(group.attribute(u"coordorigin"), 0),
                QSizeF(extent.x(), extent.y())),
            found);
    }
    return found;
}

} // namespace PreviewShapes
