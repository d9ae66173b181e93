/*
 * Draws Word shapes (wps) in the preview from their DrawingML properties. paint builds the outline
 * from a preset name through outline or from a:custGeom through customOutline, then places it in
 * the target rectangle with the shape's rotation and flips. It fills and strokes the outline with
 * what fillOf and lineOf read, and for lines, connectors, arcs and custom paths it adds arrow
 * heads at the path's ends through paintArrowHead. draws tells whether any of this would put ink
 * down, and reach tells how far the line and its heads extend beyond the outline. All geometry is
 * built in a frame at the origin, the width and height of the target.
 */
#include "platform/preview/PresetShapes.h"

#include "platform/preview/PreviewGeometry.h"
#include "platform/word/model/XmlElement.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <optional>

namespace PresetShapes {

namespace {

// The shape's wps:spPr, or null when it has none; every reader below starts from it.
const XmlElement* properties(const XmlElement& shape) { return shape.child(u"wps:spPr"); }

/// The preset of a shape's geometry; "custGeom" for a geometry of its own (a freeform, a curve).
QString preset(const XmlElement& shape)
{
    // A preset takes precedence over custom geometry; a shape with neither, or with an a:prstGeom
    // lacking prst, gives an empty string, and draws treats that as nothing to draw.
    const XmlElement* spPr = properties(shape);
    const XmlElement* geometry = spPr ? spPr->child(u"a:prstGeom") : nullptr;
    if (!geometry && spPr && spPr->child(u"a:custGeom"))
        return QStringLiteral("custGeom");
    return geometry ? geometry->attribute(u"prst") : QString();
}

/// Lines, connectors and arcs: an open path, drawn by its line alone.
bool isLine(const QString& prst)
{
    // paint never fills these presets and draws ignores their fill; with custom paths, they are
    // the only shapes that get arrow heads.
    return prst == u"line" || prst == u"straightConnector1" || prst.startsWith(u"bentConnector")
        || prst.startsWith(u"curvedConnector") || prst == u"arc";
}

/// The paths of a geometry of its own (a:custGeom), drawn `w` by `h`: each a:path in its own coordinates (its w and
/// h, else the shape's extent); into `fillable` the paths that fill.
QPainterPath customOutline(const XmlElement& shape, double w, double h, QPainterPath* fillable)
{
    QPainterPath path;
    const XmlElement* spPr = properties(shape);
    const XmlElement* geometry = spPr ? spPr->child(u"a:custGeom") : nullptr;
    const XmlElement* list = geometry ? geometry->child(u"a:pathLst") : nullptr;
    const XmlElement* xfrm = spPr ? spPr->child(u"a:xfrm") : nullptr;
    const XmlElement* ext = xfrm ? xfrm->child(u"a:ext") : nullptr;
    if (!list)
        return path;
    for (const XmlElement& p : list->children) {
        if (p.name != u"a:path")
            continue;
        // A path's own w and h set its coordinate space, with the extent's cx and cy as fallback;
        // a zero or missing size scales to 0 and collapses the path onto the origin. With w 100
        // drawn 50 wide, sx is 0.5 and x 40 lands at 20.
        const double pw = p.attribute(u"w", ext ? ext->attribute(u"cx") : QString()).toDouble();
        const double ph = p.attribute(u"h", ext ? ext->attribute(u"cy") : QString()).toDouble();
        const double sx = pw > 0 ? w / pw : 0;
        const double sy = ph > 0 ? h / ph : 0;
        const auto point = [&](const XmlElement& pt) {
            return QPointF(pt.attribute(u"x").toDouble() * sx, pt.attribute(u"y").toDouble() * sy);
        };
        QPainterPath sub;
        for (const XmlElement& command : p.children) {
            // Points are collected per command, and a command with fewer points than it needs is
            // skipped.
            std::vector<QPointF> pts;
            for (const XmlElement& pt : command.children) {
                if (pt.name == u"a:pt")
                    pts.push_back(point(pt));
            }
            if (command.name == u"a:moveTo" && pts.size() >= 1) {
                sub.moveTo(pts[0]);
            } else if (command.name == u"a:lnTo" && pts.size() >= 1) {
                sub.lineTo(pts[0]);
            } else if (command.name == u"a:cubicBezTo" && pts.size() >= 3) {
                sub.cubicTo(pts[0], pts[1], pts[2]);
            } else if (command.name == u"a:quadBezTo" && pts.size() >= 2) {
                sub.quadTo(pts[0], pts[1]);
            } else if (command.name == u"a:arcTo") {
                // An arc of the ellipse of radii wR, hR on which the current point stands at stAng, swept by swAng
                // (60,000ths of a degree, clockwise from three o'clock).
                const double rx = command.attribute(u"wR").toDouble() * sx;
                const double ry = command.attribute(u"hR").toDouble() * sy;
                const double start = command.attribute(u"stAng").toDouble() / 60000;
                const double sweep = command.attribute(u"swAng").toDouble() / 60000;
                const QPointF current = sub.currentPosition();
                const double radians = qDegreesToRadians(start);
                // The centre lies back from the current point along the start angle: with radii 10
                // and stAng 0 at (20, 5), the centre is (10, 5). Qt counts angles anticlockwise,
                // hence the negated start and sweep.
                const QPointF centre = current - QPointF(rx * std::cos(radians), ry * std::sin(radians));
                sub.arcTo(QRectF(centre - QPointF(rx, ry), QSizeF(2 * rx, 2 * ry)), -start, -sweep);
            } else if (command.name == u"a:close") {
                sub.closeSubpath();
            }
        }
        // Every path fills unless fill is "none" and strokes unless stroke is "0" or "false", so
        // one path may land in both.
        if (p.attribute(u"fill") != u"none" && fillable)
            fillable->addPath(sub);
        if (p.attribute(u"stroke") != u"0" && p.attribute(u"stroke") != u"false")
            path.addPath(sub);
    }
    return path;
}

/// A colour element (a:srgbClr, a:sysClr, a:prstClr) with its alpha; a scheme colour left unresolved (a document
/// without a theme) is black.
QColor colourOf(const XmlElement& e)
{
    QColor colour;
    // a:sysClr is read from its lastClr, which defaults to black, and a:prstClr passes its name to
    // Qt's colour parser.
    if (e.name == u"a:srgbClr")
        colour = QColor::fromString(QLatin1Char('#') + e.attribute(u"val"));
    else if (e.name == u"a:sysClr")
        colour = QColor::fromString(QLatin1Char('#') + e.attribute(u"lastClr", QStringLiteral("000000")));
    else if (e.name == u"a:prstClr")
        colour = QColor::fromString(e.attribute(u"val"));
    // Anything unparsed, and any other element such as a:schemeClr, ends up black.
    if (!colour.isValid())
        colour = Qt::black;
    // a:alpha is in thousandths of a percent, so 50000 gives 0.5; values outside 0..100000 are
    // clamped.
    if (const XmlElement* alpha = e.child(u"a:alpha"))
        colour.setAlphaF(std::clamp(alpha->attribute(u"val").toDouble() / 100000, 0.0, 1.0));
    return colour;
}

// The first element child, skipping text nodes, or null when there is none.
const XmlElement* firstElement(const XmlElement& e)
{
    const auto found
        = std::find_if(e.children.begin(), e.children.end(), [](const XmlElement& c) { return !c.isText(); });
    return found == e.children.end() ? nullptr : &*found;
}

/// The colour of a fill element of `holder` (a:solidFill, the first stop of a:gradFill, a:pattFill's foreground);
/// nullopt for a:noFill, for no fill at all, or for one that cannot be drawn as a colour (a picture).
std::optional<QColor> fillOf(const XmlElement* holder)
{
    if (!holder)
        return std::nullopt;
    // The first fill element among the children decides; children with other names, such as
    // a:blipFill, are passed over.
    for (const XmlElement& c : holder->children) {
        if (c.name == u"a:solidFill") {
            const XmlElement* colour = firstElement(c);
            // A fill without a colour element inside is black.
            return colour ? colourOf(*colour) : QColor(Qt::black);
        }
        if (c.name == u"a:gradFill") {
            const XmlElement* stops = c.child(u"a:gsLst");
            // Only a gradient's first stop is used.
            const XmlElement* stop = stops ? stops->child(u"a:gs") : nullptr;
            const XmlElement* colour = stop ? firstElement(*stop) : nullptr;
            return colour ? colourOf(*colour) : QColor(Qt::black);
        }
        if (c.name == u"a:pattFill") {
            const XmlElement* foreground = c.child(u"a:fgClr");
            const XmlElement* colour = foreground ? firstElement(*foreground) : nullptr;
            return colour ? colourOf(*colour) : QColor(Qt::black);
        }
        if (c.name == u"a:noFill")
            return std::nullopt;
    }
    return std::nullopt;
}

/// The shape's adjust value `name` (a:avLst's a:gd "val N"), else `fallback`.
double adjust(const XmlElement& shape, QStringView name, double fallback)
{
    const XmlElement* spPr = properties(shape);
    const XmlElement* geometry = spPr ? spPr->child(u"a:prstGeom") : nullptr;
    const XmlElement* list = geometry ? geometry->child(u"a:avLst") : nullptr;
    if (!list)
        return fallback;
    for (const XmlElement& gd : list->children) {
        if (gd.name == u"a:gd" && gd.attribute(u"name") == name) {
            bool ok = false;
            // fmla reads like "val 25000", and its second space-separated word is the number; an
            // unparsable formula gives the fallback. Only the first a:gd of that name counts.
            const double value = gd.attribute(u"fmla").section(QLatin1Char(' '), 1, 1).toDouble(&ok);
            return ok ? value : fallback;
        }
    }
    return fallback;
}

/// The outline of a preset geometry in a frame of `w` by `h` at the origin; the points of an open path in `line`.
QPainterPath outline(const XmlElement& shape, const QString& prst, double w, double h)
{
    QPainterPath path;
    // The shorter side scales corner radii and arrow heads, so they do not stretch with the longer
    // side.
    const double ss = std::min(w, h);
    if (prst == u"line" || prst == u"straightConnector1") {
        path.moveTo(0, 0);
        // A line runs corner to corner of its frame; the flips in paint turn it onto the other
        // diagonal.
        path.lineTo(w, h);
    } else if (prst == u"bentConnector2") {
        path.moveTo(0, 0);
        path.lineTo(w, 0);
        path.lineTo(w, h);
    } else if (prst.startsWith(u"bentConnector")) {
        // adj1, in hundred-thousandths of the width, places the bend: 50000 on a width of 200
        // bends at x 100.
        const double x = w * adjust(shape, u"adj1", 50000) / 100000;
        path.moveTo(0, 0);
        path.lineTo(x, 0);
        path.lineTo(x, h);
        path.lineTo(w, h);
    } else if (prst.startsWith(u"curvedConnector")) {
        const double x = w * adjust(shape, u"adj1", 50000) / 100000;
        path.moveTo(0, 0);
        // Both control points sit at the bend's x, so the curve leaves and arrives horizontally.
        path.cubicTo(x, 0, x, h, w, h);
    } else if (prst == u"arc") {
        // From adj1 to adj2 (60,000ths of a degree, clockwise from three o'clock) on the ellipse of the frame.
        const double start = adjust(shape, u"adj1", 16200000) / 60000;
        // The sweep runs clockwise from start to end and is kept positive: with the defaults, 0 −
        // 270 = −270 becomes 90, a quarter turn from twelve to three o'clock, and equal angles
        // give a full 360.
        double sweep = adjust(shape, u"adj2", 0) / 60000 - start;
        while (sweep <= 0)
            sweep += 360;
        const QRectF ellipse(0, 0, w, h);
        // arcMoveTo places the start point without drawing a line from the origin, so the path
        // stays open.
        path.arcMoveTo(ellipse, -start);
        path.arcTo(ellipse, -start, -sweep);
    } else if (prst == u"ellipse" || prst == u"flowChartConnector") {
        path.addEllipse(QRectF(0, 0, w, h));
    } else if (prst == u"roundRect") {
        // The corner radius is adj of the shorter side, clamped to at most half of it: 16667 on a
        // 60 by 120 frame gives about 10.
        const double r = ss * std::clamp(adjust(shape, u"adj", 16667), 0.0, 50000.0) / 100000;
        path.addRoundedRect(QRectF(0, 0, w, h), r, r);
    } else if (prst == u"triangle") {
        // adj places the apex along the top edge, and 50000 centres it.
        const double x = w * std::clamp(adjust(shape, u"adj", 50000), 0.0, 100000.0) / 100000;
        path.addPolygon(QPolygonF({ QPointF(x, 0), QPointF(w, h), QPointF(0, h) }));
        path.closeSubpath();
    } else if (prst == u"rtTriangle") {
        path.addPolygon(QPolygonF({ QPointF(0, 0), QPointF(0, h), QPointF(w, h) }));
        path.closeSubpath();
    } else if (prst == u"diamond" || prst == u"flowChartDecision") {
        path.addPolygon(QPolygonF({ QPointF(w / 2, 0), QPointF(w, h / 2), QPointF(w / 2, h), QPointF(0, h / 2) }));
        path.closeSubpath();
    } else if (prst == u"rightArrow" || prst == u"leftArrow" || prst == u"upArrow" || prst == u"downArrow") {
        // Drawn pointing right along its length, then turned: the shaft's thickness is adj1 of the width across,
        // the head adj2 of the shorter side long.
        const bool across = prst == u"upArrow" || prst == u"downArrow";
        const double length = across ? h : w;
        const double breadth = across ? w : h;
        // Dividing by 200000 gives the half-thickness on each side of the middle: 50000 on a
        // breadth of 40 gives 10, a shaft 20 thick.
        const double shaft = breadth * std::clamp(adjust(shape, u"adj1", 50000), 0.0, 100000.0) / 200000;
        // The head's length, adj2 of the shorter side, is capped at the whole length, so a short
        // arrow is all head.
        const double head = std::min(length, ss * std::max(0.0, adjust(shape, u"adj2", 50000)) / 100000);
        const double mid = breadth / 2;
        QPolygonF arrow({ QPointF(0, mid - shaft), QPointF(length - head, mid - shaft), QPointF(length - head, 0),
            QPointF(length, mid), QPointF(length - head, breadth), QPointF(length - head, mid + shaft),
            QPointF(0, mid + shaft) });
        QTransform turn;
        // Left mirrors across the width; down swaps x and y, so the rightward length becomes the
        // height; up swaps them and mirrors by the height, so the tip ends at y 0.
        if (prst == u"leftArrow")
            turn = QTransform(-1, 0, 0, 1, w, 0);
        else if (prst == u"downArrow")
            turn = QTransform(0, 1, 1, 0, 0, 0);
        else if (prst == u"upArrow")
            turn = QTransform(0, -1, 1, 0, 0, h);
        path.addPolygon(turn.map(arrow));
        path.closeSubpath();
    } else {
        // Rectangles, and any preset not known here drawn as its frame.
        path.addRect(QRectF(0, 0, w, h));
    }
    return path;
}

/// An arrow head's size along its line and across it: small, medium or large, two, three or five times the line's
/// width (a point at least).
double endSize(const XmlElement& end, QStringView attribute, double lineWidth)
{
    const QString size = end.attribute(attribute, QStringLiteral("med"));
    // A medium head on a 2-point line is 6 long; a line thinner than a point counts as one point,
    // so a 0.5-point line's medium head is 3.
    return (size == u"sm" ? 2 : size == u"lg" ? 5 : 3) * std::max(lineWidth, 1.0);
}
double endLength(const XmlElement& end, double lineWidth) { return endSize(end, u"len", lineWidth); }
double endWidth(const XmlElement& end, double lineWidth) { return endSize(end, u"w", lineWidth); }

/// An arrow head (a:headEnd, a:tailEnd) at `tip`, coming along `from`; nothing for none.
void paintEnd(QPainter& painter, const XmlElement* end, const QPointF& tip, const QPointF& from, double lineWidth)
{
    // A missing end element draws nothing; one without a type counts as none, which paintArrowHead
    // skips.
    if (end)
        paintArrowHead(painter, end->attribute(u"type", QStringLiteral("none")), endLength(*end, lineWidth),
            endWidth(*end, lineWidth), tip, from);
}

// head and tail point into the shape's XML, so a Line must not outlive the shape it was read from.
struct Line
{
    QColor colour;
    // Used when a:ln gives no positive width.
    double width = 0.75;
    Qt::PenStyle style = Qt::SolidLine;
    const XmlElement* head = nullptr;
    const XmlElement* tail = nullptr;
};

std::optional<Line> lineOf(const XmlElement& shape)
{
    const XmlElement* spPr = properties(shape);
    const XmlElement* ln = spPr ? spPr->child(u"a:ln") : nullptr;
    std::optional<QColor> colour = fillOf(ln);
    // When a:ln has no fill, the line comes from wps:style's a:lnRef in black, unless a:ln says
    // noFill or the reference index is missing or zero.
    if (!colour) {
        // A line Word takes from the shape's style, where no theme gave it its colour.
        const XmlElement* style = shape.child(u"wps:style");
        const XmlElement* ref = style ? style->child(u"a:lnRef") : nullptr;
        if ((ln && ln->child(u"a:noFill")) || !ref || ref->attribute(u"idx").toInt() <= 0)
            return std::nullopt;
        colour = Qt::black;
    }
    Line line;
    line.colour = *colour;
    // The w attribute is in EMUs, and dividing by kEmuPerPoint gives points.
    const double width = ln ? ln->attribute(u"w").toDouble() / kEmuPerPoint : 0;
    if (width > 0)
        line.width = width;
    if (const XmlElement* dash = ln ? ln->child(u"a:prstDash") : nullptr) {
        const QString kind = dash->attribute(u"val");
        // "solid" stays solid; presets naming both dash and dot become dash-dot, those naming dot
        // alone dotted, and all others dashed, so sysDashDot gives DashDotLine and lgDash
        // DashLine.
        line.style = kind == u"solid" ? Qt::SolidLine
            : kind.contains(u"dash", Qt::CaseInsensitive) && kind.contains(u"dot", Qt::CaseInsensitive)
            ? Qt::DashDotLine
            : kind.contains(u"dot", Qt::CaseInsensitive) ? Qt::DotLine
                                                         : Qt::DashLine;
    }
    line.head = ln ? ln->child(u"a:headEnd") : nullptr;
    line.tail = ln ? ln->child(u"a:tailEnd") : nullptr;
    return line;
}

} // namespace

// True when the shape has a visible line, or when it has a fill colour and is not a line kind; a
// shape with neither preset nor custom geometry never draws.
bool draws(const XmlElement& shape)
{
    const QString prst = preset(shape);
    if (prst.isEmpty())
        return false;
    return lineOf(shape) || (!isLine(prst) && fillOf(properties(shape)));
}

// The larger of half the line's width and half the widest arrow head across, or 0 without a line:
// a 1-point line with a medium head gives max(0.5, 3/2) = 1.5.
double reach(const XmlElement& shape)
{
    const std::optional<Line> line = lineOf(shape);
    if (!line)
        return 0;
    const auto head = [&](const XmlElement* end) {
        return end && end->attribute(u"type", QStringLiteral("none")) != u"none" ? endWidth(*end, line->width) / 2
                                                                                 : 0.0;
    };
    return std::max({ line->width / 2, head(line->head), head(line->tail) });
}

void paintArrowHead(
    QPainter& painter, const QString& type, double length, double width, const QPointF& tip, const QPointF& from)
{
    const QLineF axis(tip, from);
    // A head of type none, or one whose tip and `from` coincide and so have no direction, is not
    // drawn.
    if (type == u"none" || axis.length() <= 0)
        return;
    // along points back from the tip toward the line and normal points across it; back is the
    // head's base, `length` behind the tip.
    const QPointF along = (from - tip) / axis.length();
    const QPointF normal(-along.y(), along.x());
    const QPointF back = tip + along * length;
    const QPointF left = back + normal * width / 2;
    const QPointF right = back - normal * width / 2;
    painter.save();
    // The head is filled and outlined in the pen's colour with a solid pen, so a dashed line still
    // gets a whole head; save and restore keep the caller's pen and brush.
    painter.setBrush(painter.pen().color());
    QPen pen = painter.pen();
    pen.setStyle(Qt::SolidLine);
    painter.setPen(pen);
    if (type == u"arrow") {
        // An open arrow is two strokes meeting at the tip, left unfilled by drawPolyline.
        painter.drawPolyline(QPolygonF({ left, tip, right }));
    } else if (type == u"oval") {
        painter.drawEllipse(QRectF(tip - QPointF(width / 2, width / 2), QSizeF(width, width)));
    } else if (type == u"diamond") {
        // The diamond is centred on the tip, with half its length on each side.
        painter.drawPolygon(QPolygonF({ tip - along * length / 2, tip + normal * width / 2, tip + along * length / 2,
            tip - normal * width / 2 }));
    } else if (type == u"stealth") {
        // A stealth head's back is notched in to 0.6 of its length.
        painter.drawPolygon(QPolygonF({ tip, left, tip + along * length * 0.6, right }));
    } else {
        // A triangle, or any other type, draws a filled triangle.
        painter.drawPolygon(QPolygonF({ tip, left, right }));
    }
    painter.restore();
}

void paint(QPainter& painter, const XmlElement& shape, const QRectF& rect)
{
    const QString prst = preset(shape);
    const XmlElement* spPr = properties(shape);
    const XmlElement* xfrm = spPr ? spPr->child(u"a:xfrm") : nullptr;
    // A flip is on only for "1" or "true".
    const auto on = [&](QStringView name) {
        const QString value = xfrm ? xfrm->attribute(name) : QString();
        return value == u"1" || value == u"true";
    };
    QPainterPath fillable;
    const bool custom = prst == u"custGeom";
    const QPainterPath path = custom ? customOutline(shape, rect.width(), rect.height(), &fillable)
                                     : outline(shape, prst, rect.width(), rect.height());
    // Flips and turns about the frame's centre, as Word applies them.
    QTransform place;
    place.translate(rect.center().x(), rect.center().y());
    // rot is in 60,000ths of a degree and turns clockwise, since y runs downwards.
    if (xfrm)
        place.rotate(xfrm->attribute(u"rot").toDouble() / 60000);
    place.scale(on(u"flipH") ? -1 : 1, on(u"flipV") ? -1 : 1);
    place.translate(-rect.width() / 2, -rect.height() / 2);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The placement is combined with the painter's transform, so the shape lands where the caller
    // has already put the painter.
    painter.setTransform(place, true);
    // Line kinds are never filled, even when they carry a fill element.
    const std::optional<QColor> fill = isLine(prst) ? std::nullopt : fillOf(spPr);
    const std::optional<Line> line = lineOf(shape);
    if (line) {
        // Flat caps end the stroke exactly at the path's end points, where the arrow heads are
        // drawn.
        QPen pen(line->colour, line->width, line->style, Qt::FlatCap, Qt::MiterJoin);
        painter.setPen(pen);
    } else {
        painter.setPen(Qt::NoPen);
    }
    // A custom shape fills its fillable paths and strokes only the stroked ones, so its brush is
    // cleared before drawPath; a preset fills and strokes the same path.
    if (custom) {
        if (fill)
            painter.fillPath(fillable, *fill);
        painter.setBrush(Qt::NoBrush);
    } else {
        painter.setBrush(fill ? QBrush(*fill) : QBrush(Qt::NoBrush));
    }
    painter.drawPath(path);
    // Heads go on the path's first and last points, each aimed along its neighbouring element; for
    // a curve, that neighbour is a control point.
    if (line && (isLine(prst) || custom) && path.elementCount() >= 2) {
        const auto point = [&](int i) { return QPointF(path.elementAt(i).x, path.elementAt(i).y); };
        const int last = path.elementCount() - 1;
        paintEnd(painter, line->head, point(0), point(1), line->width);
        paintEnd(painter, line->tail, point(last), point(last - 1), line->width);
    }
    painter.restore();
}

} // namespace PresetShapes
