/*
 * Draws VML shape elements by reading each shape together with the v:shapetype that its type
 * attribute names in `root`. The shape's own attributes and its v:fill and v:stroke children win
 * over the type's. `outline` builds a QPainterPath inside the frame from the element kind, from a
 * VML path string or from a few built-in type numbers. `strokeOf` and `fillOf` read the line and
 * the fill. `paint` fills, then strokes, then adds arrow heads, all under one transform that turns
 * and flips about the frame's centre. Each public function looks the type up again and rebuilds
 * what it needs, so calls can come in any order and share no state beyond two constant name lists.
 */
#include "platform/preview/VmlShapes.h"

#include "platform/preview/PresetShapes.h"
#include "platform/preview/PreviewGeometry.h"
#include "platform/word/model/WordMeasures.h"
#include "platform/word/model/XmlElement.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace VmlShapes {

namespace {

/// A VML boolean ("t", "true", "f", ...), `fallback` when not given.
bool isOn(const QString& value, bool fallback)
{
    // Trimmed and lowercased, so "True" and " on " count. Any other non-empty word reads false,
    // such as "f", "false" or "no".
    const QString v = value.trimmed().toLower();
    if (v.isEmpty())
        return fallback;
    return v == u"t" || v == u"true" || v == u"1" || v == u"on";
}

/// A VML colour ("#ff0000", "red", "black [3213]", a system colour); `fallback` for one not read.
QColor vmlColour(const QString& value, const QColor& fallback)
{
    // Only the first space-separated word is read, so "black [3213]" becomes "black" and the
    // bracketed index is dropped.
    QString name = value.section(QLatin1Char(' '), 0, 0).trimmed();
    if (name.isEmpty())
        return fallback;
    if (name.compare(u"windowText", Qt::CaseInsensitive) == 0 || name.compare(u"black", Qt::CaseInsensitive) == 0)
        return Qt::black;
    if (name.compare(u"window", Qt::CaseInsensitive) == 0)
        return Qt::white;
    // Shorthand "#f00" as CSS writes it.
    if (name.size() == 4 && name.startsWith(QLatin1Char('#')))
        name = QStringLiteral("#%1%1%2%2%3%3").arg(name[1]).arg(name[2]).arg(name[3]);
    // If the name is not valid for QColor::fromString, the fallback is used. A shorthand such as
    // "#f00" has already been widened to "#ff0000".
    const QColor colour = QColor::fromString(name);
    return colour.isValid() ? colour : fallback;
}

/// The shape type (v:shapetype) a shape names in `root`, or null.
const XmlElement* shapeType(const XmlElement& shape, const XmlElement& root)
{
    QString id = shape.attribute(u"type");
    if (id.startsWith(QLatin1Char('#')))
        id.remove(0, 1);
    if (id.isEmpty())
        return nullptr;
    const XmlElement* found = nullptr;
    // Walks the whole tree of `root` on every call. Only the first v:shapetype with a matching id
    // is kept, so later duplicates are ignored.
    root.forEach([&](const XmlElement& e) {
        if (!found && e.name == u"v:shapetype" && e.attribute(u"id") == id)
            found = &e;
    });
    return found;
}

/// The number of Word's built-in shape a shape or its type is ("_x0000_t32", o:spt="32"), 0 for none.
int builtIn(const XmlElement& shape, const XmlElement* type)
{
    const QString spt = shape.attribute(u"o:spt", type ? type->attribute(u"o:spt") : QString());
    if (!spt.isEmpty())
        return int(spt.toDouble());
    // With no o:spt, the number after the last "_t" in the type id is used: "#_x0000_t32" gives
    // 32. A suffix that is not a number gives 0.
    const QString id = shape.attribute(u"type");
    const qsizetype t = id.lastIndexOf(u"_t");
    return t >= 0 ? id.mid(t + 2).toInt() : 0;
}

/// An attribute of the shape, else of its type.
QString inherited(const XmlElement& shape, const XmlElement* type, QStringView name)
{
    // This tests presence rather than value, so an empty attribute on the shape still hides the
    // type's value.
    if (shape.hasAttribute(name))
        return shape.attribute(name);
    return type ? type->attribute(name) : QString();
}

/// A child element of the shape (v:fill, v:stroke), else of its type.
const XmlElement* inheritedChild(const XmlElement& shape, const XmlElement* type, QStringView name)
{
    const XmlElement* own = shape.child(name);
    return own ? own : type ? type->child(name) : nullptr;
}

// Reads "x,y" as two lengths, each number without a unit counting `bare` points. A missing or
// unreadable half takes the matching coordinate of `fallback`, so ",5" with fallback (21600,21600)
// keeps x at 21600.
QPointF pair(const QString& value, double bare, const QPointF& fallback = {})
{
    const QStringList parts = value.split(QLatin1Char(','));
    const auto one = [&](int i, double other) {
        const QString part = parts.value(i).trimmed();
        return part.isEmpty() ? other : WordMeasures::vmlPoints(part, bare).value_or(other);
    };
    return QPointF(one(0, fallback.x()), one(1, fallback.y()));
}

/// The points a line, a polyline or a curve runs through, in its parent's coordinates; empty for other shapes.
std::vector<QPointF> linePoints(const XmlElement& shape, double bare)
{
    std::vector<QPointF> points;
    // A v:line with no from or to runs from 0,0 to 10,10. A curve's missing attributes read as the
    // origin.
    if (shape.name == u"v:line") {
        points = { pair(shape.attribute(u"from", QStringLiteral("0,0")), bare),
            pair(shape.attribute(u"to", QStringLiteral("10,10")), bare) };
    } else if (shape.name == u"v:curve") {
        points = { pair(shape.attribute(u"from"), bare), pair(shape.attribute(u"control1"), bare),
            pair(shape.attribute(u"control2"), bare), pair(shape.attribute(u"to"), bare) };
    } else if (shape.name == u"v:polyline") {
        // Commas and whitespace both separate the values, which are taken in pairs. An odd last
        // value is dropped, and an unreadable one reads 0.
        const QStringList values
            = shape.attribute(u"points").split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts);
        for (qsizetype i = 0; i + 1 < values.size(); i += 2)
            points.push_back(QPointF(WordMeasures::vmlPoints(values[i], bare).value_or(0),
                WordMeasures::vmlPoints(values[i + 1], bare).value_or(0)));
    }
    return points;
}

QRectF bounds(const std::vector<QPointF>& points)
{
    // Empty points give an empty rectangle. A level line gives a box of zero height, which
    // `mapped` handles.
    if (points.empty())
        return {};
    double left = points[0].x(), right = left, top = points[0].y(), bottom = top;
    for (const QPointF& p : points) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

/// Points in `from` mapped onto `to`; a side of no length maps to `to`'s edge.
QPointF mapped(const QPointF& p, const QRectF& from, const QRectF& to)
{
    // For example, p=(5,0) from (0,0,10,0) onto (0,0,100,50) gives x=50 and y=0, so the
    // zero-height side lands on the top edge.
    const double x = from.width() > 0 ? (p.x() - from.left()) / from.width() * to.width() : 0;
    const double y = from.height() > 0 ? (p.y() - from.top()) / from.height() * to.height() : 0;
    return to.topLeft() + QPointF(x, y);
}

/// Qt's angle (counter-clockwise from three o'clock) of v:arc's (clockwise from twelve o'clock).
double qtAngleFromTwelve(double angle) { return 90 - angle; }

/// Reads a VML path ("m0,0l21600,21600e", Word's fallbacks' "m671195,nsat,,1342390,...e") in the shape's
/// coordinates; nullopt where it refers to formulas (@n) of a legacy shape type.
std::optional<QPainterPath> vmlPath(const QString& text, bool* open)
{
    QPainterPath path;
    qsizetype i = 0;
    // Any letter starts a command. Characters before the first command are skipped.
    const auto isCommand = [](QChar c) { return c.isLetter(); };
    *open = true;
    while (i < text.size()) {
        if (!isCommand(text[i])) {
            ++i;
            continue;
        }
        QString command(text[i++]);
        // The commands of two letters.
        if (i < text.size() && text[i].isLetter()) {
            const QString two = command + text[i];
            static const QStringList pairs = { QStringLiteral("nf"), QStringLiteral("ns"), QStringLiteral("ae"),
                QStringLiteral("al"), QStringLiteral("at"), QStringLiteral("ar"), QStringLiteral("wa"),
                QStringLiteral("wr"), QStringLiteral("qx"), QStringLiteral("qy"), QStringLiteral("qb") };
            if (pairs.contains(two)) {
                command = two;
                ++i;
            }
        }
        std::vector<double> values;
        QString number;
        bool formula = false;
        const auto push = [&] {
            if (number.startsWith(QLatin1Char('@')))
                formula = true;
            values.push_back(number.toDouble());
            number.clear();
        };
        // True while the current number has at least one character.
        bool any = false;
        while (i < text.size() && !isCommand(text[i])) {
            const QChar c = text[i++];
            // A comma always ends a value, so an empty field between commas becomes 0.
            if (c == u',') {
                push();
                any = false;
            } else if (c.isSpace()) {
                if (any) {
                    push();
                    any = false;
                }
            } else if ((c == u'-' || c == u'@') && any) {
                push();
                number = c;
                any = true;
            } else {
                number += c;
                any = true;
            }
        }
        // A trailing comma adds one more 0. For "m671195,ns", the comma before "ns" gives m the
        // values 671195 and 0.
        if (any || (!values.empty() && number.isEmpty() && i <= text.size() && text[i - 1] == u','))
            push();
        if (formula)
            return std::nullopt;
        // Values that are absent read 0.
        const auto at = [&](size_t k) { return k < values.size() ? values[k] : 0.0; };
        // Before anything is drawn, the current point counts as the origin.
        const QPointF current = path.elementCount() > 0 ? path.currentPosition() : QPointF();
        if (command == u"m") {
            path.moveTo(at(0), at(1));
        } else if (command == u"t") {
            path.moveTo(current + QPointF(at(0), at(1)));
        } else if (command == u"l" || command == u"r") {
            // The max with 2 makes the loop run at least once, so a bare "l" lines to (0,0). For
            // r, each pair is relative to the point the previous pair reached.
            for (size_t k = 0; k + 1 < std::max<size_t>(values.size(), 2); k += 2) {
                const QPointF p(at(k), at(k + 1));
                path.lineTo(command == u"r" ? path.currentPosition() + p : p);
            }
        } else if (command == u"c" || command == u"v") {
            for (size_t k = 0; k + 5 < std::max<size_t>(values.size(), 6); k += 6) {
                // For v, the base is taken afresh for each six-value segment, from the end of the
                // segment before it.
                const QPointF base = command == u"v" ? path.currentPosition() : QPointF();
                path.cubicTo(base + QPointF(at(k), at(k + 1)), base + QPointF(at(k + 2), at(k + 3)),
                    base + QPointF(at(k + 4), at(k + 5)));
            }
        } else if (command == u"qx" || command == u"qy") {
            // A quarter of an ellipse to the point, leaving along x (qx) or along y (qy).
            constexpr double k = 0.5523;
            const QPointF to(at(0), at(1));
            const QPointF d = to - current;
            if (command == u"qx")
                path.cubicTo(current + QPointF(d.x() * k, 0), to - QPointF(0, d.y() * k), to);
            else
                path.cubicTo(current + QPointF(0, d.y() * k), to - QPointF(d.x() * k, 0), to);
        } else if (command == u"qb") {
            for (size_t k = 0; k + 3 < std::max<size_t>(values.size(), 4); k += 4)
                path.quadTo(QPointF(at(k), at(k + 1)), QPointF(at(k + 2), at(k + 3)));
        } else if (command == u"at" || command == u"ar" || command == u"wa" || command == u"wr") {
            // The arc of the ellipse in (l, t, r, b) from its point towards (x1, y1) to its point towards (x2, y2):
            // clockwise for ar and wr, the other way for at and wa; at and ar start a new part of the path.
            const QRectF ellipse(QPointF(at(0), at(1)), QPointF(at(2), at(3)));
            const QPointF centre = ellipse.center();
            const auto angle = [&](double x, double y) {
                // The angle is computed on the circle the ellipse stretches from, so any point
                // along a ray maps to the same place. The 1e-9 floor prevents division by zero for
                // a flat ellipse.
                const double rx = std::max(ellipse.width() / 2, 1e-9);
                const double ry = std::max(ellipse.height() / 2, 1e-9);
                return qRadiansToDegrees(std::atan2((y - centre.y()) / ry, (x - centre.x()) / rx));
            };
            const double start = angle(at(4), at(5));
            double sweep = angle(at(6), at(7)) - start;
            const bool clockwise = command == u"ar" || command == u"wr";
            // The clockwise sweep ends in (0,360] and the other way in [-360,0). Equal start and
            // end points therefore give a full turn.
            if (clockwise)
                while (sweep <= 0)
                    sweep += 360;
            else
                while (sweep >= 0)
                    sweep -= 360;
            // arcTo starts from the path's current point, so wa and wr join the arc by a straight
            // line. at and ar begin a new subpath at the arc's start instead.
            if (command == u"at" || command == u"ar")
                path.arcMoveTo(ellipse, -start);
            // Angles are negated because atan2 here runs clockwise with y pointing down, while Qt
            // counts counter-clockwise. Ellipse (0,0,2,2) from (2,1) to (1,2) gives start 0 and
            // sweep 90, so ar runs from three o'clock to six o'clock.
            path.arcTo(ellipse, -start, -sweep);
        } else if (command == u"x") {
            // Commands not handled here, such as e, consume their values and add nothing.
            path.closeSubpath();
            *open = false;
        }
    }
    return path;
}

// An outline already placed in the frame's coordinates.
struct Outline
{
    QPainterPath path;
    bool open = false; ///< a line: drawn by its line alone, arrow heads at its ends
};

/// The outline of a shape in its frame `rect`, flips and turns left to the caller.
std::optional<Outline> outline(const XmlElement& shape, const XmlElement* type, const QRectF& rect)
{
    Outline o;
    const QStringView name = shape.name;
    if (name == u"v:rect") {
        o.path.addRect(rect);
    } else if (name == u"v:roundrect") {
        QString arc = shape.attribute(u"arcsize", QStringLiteral("0.2"));
        // arcsize is a fraction, or 65536ths when it ends in 'f'. "0.2" on a 100×50 frame gives a
        // radius of 0.2×50/2 = 5.
        const double fraction = arc.endsWith(QLatin1Char('f')) ? arc.chopped(1).toDouble() / 65536 : arc.toDouble();
        const double r = std::clamp(fraction, 0.0, 1.0) * std::min(rect.width(), rect.height()) / 2;
        o.path.addRoundedRect(rect, r, r);
    } else if (name == u"v:oval") {
        o.path.addEllipse(rect);
    } else if (name == u"v:line" || name == u"v:curve" || name == u"v:polyline") {
        // The points are read unitless and stretched from their own box onto the frame. A line
        // from 0,0 to 10,10 in a 100×50 frame runs corner to corner, whatever its from and to are.
        const std::vector<QPointF> raw = linePoints(shape, 1);
        const QRectF box = bounds(raw);
        std::vector<QPointF> points;
        for (const QPointF& p : raw)
            points.push_back(mapped(p, box, rect));
        // Fewer than two points leave nothing to stroke, so the shape is not drawn.
        if (points.size() < 2)
            return std::nullopt;
        o.path.moveTo(points[0]);
        // Only a curve with exactly four points is drawn as a cubic. Anything else is drawn as
        // straight segments.
        if (name == u"v:curve" && points.size() == 4)
            o.path.cubicTo(points[1], points[2], points[3]);
        else
            for (size_t i = 1; i < points.size(); ++i)
                o.path.lineTo(points[i]);
        o.open = true;
    } else if (name == u"v:arc") {
        const double start = shape.attribute(u"startangle", QStringLiteral("0")).toDouble();
        const double end = shape.attribute(u"endangle", QStringLiteral("90")).toDouble();
        double sweep = end - start;
        // A sweep ends in (0,360], so equal angles draw the whole ellipse. For example, start 0
        // and end 90 run from twelve o'clock clockwise to three o'clock.
        while (sweep <= 0)
            sweep += 360;
        o.path.arcMoveTo(rect, qtAngleFromTwelve(start));
        o.path.arcTo(rect, qtAngleFromTwelve(start), -sweep);
        o.open = true;
    } else {
        // A shape of a path, its own or its type's, in its coordinates (coordorigin, coordsize).
        const QString pathText = inherited(shape, type, u"path");
        const int number = builtIn(shape, type);
        std::optional<QPainterPath> path;
        bool open = true;
        if (!pathText.isEmpty())
            path = vmlPath(pathText, &open);
        // coordsize defaults to 21600 a side and coordorigin to 0,0.
        const QPointF size = pair(inherited(shape, type, u"coordsize"), 1, QPointF(21600, 21600));
        const QPointF origin = pair(inherited(shape, type, u"coordorigin"), 1);
        if (!path) {
            // Word's built-in shapes of a shape type whose path a reader cannot take from it.
            QPainterPath fallback;
            // Each built-in outline is drawn in a 21600 square and then scaled onto the frame.
            if (number == 1 || number == 202) {
                fallback.addRect(QRectF(0, 0, 21600, 21600));
            } else if (number == 3) {
                fallback.addEllipse(QRectF(0, 0, 21600, 21600));
            } else if (number == 20 || number == 32) {
                fallback.moveTo(0, 0);
                fallback.lineTo(21600, 21600);
            } else if (number == 19) {
                // An arc: a quarter of the ellipse centred on the frame's bottom left corner.
                fallback.moveTo(0, 0);
                // The ellipse is centred on (0,21600). Starting at its top, (0,0), it runs
                // clockwise to (21600,21600), so the moveTo adds no extra segment.
                fallback.arcTo(QRectF(-21600, 0, 43200, 43200), 90, -90);
            } else {
                // An unlisted number with no readable path makes `draws` return false and `paint`
                // draw nothing.
                return std::nullopt;
            }
            open = number == 20 || number == 32 || number == 19;
            path = fallback;
            o.path = QTransform(rect.width() / 21600, 0, 0, rect.height() / 21600, rect.left(), rect.top()).map(*path);
            o.open = open;
            return o;
        }
        // The transform sends coordorigin to the frame's top left and origin plus coordsize to its
        // bottom right. A coordsize of 0 collapses that axis.
        const double sx = size.x() != 0 ? rect.width() / size.x() : 0;
        const double sy = size.y() != 0 ? rect.height() / size.y() : 0;
        o.path = QTransform(sx, 0, 0, sy, rect.left() - origin.x() * sx, rect.top() - origin.y() * sy).map(*path);
        o.open = open;
    }
    return o;
}

// The defaults are drawn, black, 0.75 points wide, solid and without arrow heads.
struct Stroke
{
    bool on = true;
    QColor colour = Qt::black;
    double width = 0.75;
    Qt::PenStyle style = Qt::SolidLine;
    QString start = QStringLiteral("none");
    QString end = QStringLiteral("none");
    double startLength = 0, startWidth = 0, endLength = 0, endWidth = 0;
};

/// An arrow head's size: narrow/short, medium, wide/long as two, three and five times the line's width.
double arrowSize(const QString& value, double width)
{
    // Widths under 1 count as 1, so a medium head on a 0.75-point line is 3 points.
    const double factor = value == u"narrow" || value == u"short" ? 2 : value == u"wide" || value == u"long" ? 5 : 3;
    return factor * std::max(width, 1.0);
}

/// VML's arrow heads by DrawingML's names.
QString arrowType(const QString& vml)
{
    if (vml == u"block")
        return QStringLiteral("triangle");
    if (vml == u"classic")
        return QStringLiteral("stealth");
    if (vml == u"open")
        return QStringLiteral("arrow");
    if (vml == u"oval" || vml == u"diamond")
        return vml;
    return QStringLiteral("none");
}

Stroke strokeOf(const XmlElement& shape, const XmlElement* type)
{
    Stroke s;
    const XmlElement* stroke = inheritedChild(shape, type, u"v:stroke");
    // The shape's or its type's stroked attribute and v:stroke's on must both allow the line. An
    // absent value allows it.
    s.on = isOn(inherited(shape, type, u"stroked"), true) && isOn(stroke ? stroke->attribute(u"on") : QString(), true);
    // The colour attribute of v:stroke wins over strokecolor.
    s.colour = vmlColour(
        stroke && stroke->hasAttribute(u"color") ? stroke->attribute(u"color") : inherited(shape, type, u"strokecolor"),
        Qt::black);
    const QString weight = stroke && stroke->hasAttribute(u"weight") ? stroke->attribute(u"weight")
                                                                     : inherited(shape, type, u"strokeweight");
    // A number without a unit counts as 1/kEmuPerPoint points. A zero or unreadable weight keeps
    // 0.75.
    const double width = WordMeasures::vmlPoints(weight, 1 / kEmuPerPoint).value_or(0);
    if (width > 0)
        s.width = width;
    if (stroke) {
        const QString dash = stroke->attribute(u"dashstyle");
        // A dashstyle holding both "dot" and "dash" gives dash-dot; one holding "dot", or "1 1",
        // gives dots; any other style, such as "longDash", gives dashes.
        if (!dash.isEmpty() && dash != u"solid")
            s.style = dash.contains(u"dot", Qt::CaseInsensitive) && dash.contains(u"dash", Qt::CaseInsensitive)
                ? Qt::DashDotLine
                : dash.contains(u"dot", Qt::CaseInsensitive) || dash == u"1 1" ? Qt::DotLine
                                                                               : Qt::DashLine;
        s.start = arrowType(stroke->attribute(u"startarrow"));
        s.end = arrowType(stroke->attribute(u"endarrow"));
        s.startLength = arrowSize(stroke->attribute(u"startarrowlength"), s.width);
        s.startWidth = arrowSize(stroke->attribute(u"startarrowwidth"), s.width);
        s.endLength = arrowSize(stroke->attribute(u"endarrowlength"), s.width);
        s.endWidth = arrowSize(stroke->attribute(u"endarrowwidth"), s.width);
    }
    return s;
}

/// The fill's colour; nullopt for none. A line, a curve or an arc fills only where it says so.
std::optional<QColor> fillOf(const XmlElement& shape, const XmlElement* type, bool open)
{
    const XmlElement* fill = inheritedChild(shape, type, u"v:fill");
    // By default a closed shape is filled and an open one is not. The filled attribute and
    // v:fill's on can each switch the fill off.
    const bool on
        = isOn(inherited(shape, type, u"filled"), !open) && isOn(fill ? fill->attribute(u"on") : QString(), true);
    if (!on)
        return std::nullopt;
    return vmlColour(
        fill && fill->hasAttribute(u"color") ? fill->attribute(u"color") : inherited(shape, type, u"fillcolor"),
        Qt::white);
}

bool isOpenShape(const XmlElement& shape, const XmlElement* type)
{
    // Lines, curves, polylines and arcs are always open. Element kinds other than v:shape are
    // always closed.
    const QStringView name = shape.name;
    if (name == u"v:line" || name == u"v:curve" || name == u"v:polyline" || name == u"v:arc")
        return true;
    if (name != u"v:shape")
        return false;
    bool open = true;
    const QString pathText = inherited(shape, type, u"path");
    // The path is parsed only to learn whether it closes. A path that refers to formulas falls
    // back to the built-in numbers.
    if (!pathText.isEmpty() && vmlPath(pathText, &open))
        return open;
    const int number = builtIn(shape, type);
    return number == 20 || number == 32 || number == 19;
}

} // namespace

bool isShape(const XmlElement& shape)
{
    static const QStringList names = { QStringLiteral("v:rect"), QStringLiteral("v:roundrect"),
        QStringLiteral("v:oval"), QStringLiteral("v:line"), QStringLiteral("v:polyline"), QStringLiteral("v:curve"),
        QStringLiteral("v:arc"), QStringLiteral("v:shape") };
    // The eight element kinds that `outline` handles.
    return names.contains(shape.name);
}

QRectF frame(const XmlElement& shape, double bare)
{
    // Lines, polylines and curves take the box around their points, so a level line has zero
    // height.
    const std::vector<QPointF> points = linePoints(shape, bare);
    if (!points.empty())
        return bounds(points);
    const QString style = shape.attribute(u"style");
    const auto length = [&](QStringView name) {
        return WordMeasures::vmlPoints(WordMeasures::vmlProperty(style, name), bare).value_or(0);
    };
    // Absent style properties read 0. "margin-left:10pt;width:50pt" gives a frame at (10,0) that
    // is 50 wide and 0 high.
    const double left = length(u"left") + length(u"margin-left");
    const double top = length(u"top") + length(u"margin-top");
    return QRectF(left, top, length(u"width"), length(u"height"));
}

bool draws(const XmlElement& shape, const XmlElement& root)
{
    if (!isShape(shape))
        return false;
    const XmlElement* type = shapeType(shape, root);
    const bool open = isOpenShape(shape, type);
    // The outline is built in a trial 100×100 frame only to learn whether one can be built at all.
    if (!outline(shape, type, QRectF(0, 0, 100, 100)))
        return false;
    return strokeOf(shape, type).on || fillOf(shape, type, open);
}

double reach(const XmlElement& shape, const XmlElement& root)
{
    const Stroke stroke = strokeOf(shape, shapeType(shape, root));
    if (!stroke.on)
        return 0;
    // A wide block head on a 2-point line is 10 points across, so the reach becomes 5.
    double reach = stroke.width / 2;
    if (stroke.start != u"none")
        reach = std::max(reach, stroke.startWidth / 2);
    if (stroke.end != u"none")
        reach = std::max(reach, stroke.endWidth / 2);
    return reach;
}

void paint(QPainter& painter, const XmlElement& shape, const XmlElement& root, const QRectF& rect)
{
    const XmlElement* type = shapeType(shape, root);
    // The outline is built at the origin in the frame's size, and the transform below places it.
    const std::optional<Outline> o = outline(shape, type, QRectF(QPointF(), rect.size()));
    if (!o)
        return;
    const QString style = shape.attribute(u"style");
    const QString flip = WordMeasures::vmlProperty(style, u"flip");
    QString rotation = WordMeasures::vmlProperty(style, u"rotation");
    // A rotation ending in "fd" is in 65536ths of a degree: "5898240fd" is 90 degrees.
    const double turn = rotation.endsWith(u"fd") ? rotation.chopped(2).toDouble() / 65536 : rotation.toDouble();
    QTransform place;
    place.translate(rect.center().x(), rect.center().y());
    place.rotate(turn);
    place.scale(flip.contains(QLatin1Char('x')) ? -1 : 1, flip.contains(QLatin1Char('y')) ? -1 : 1);
    // The steps read bottom to top as applied to the outline. It is centred on the origin,
    // flipped, turned, and moved onto the frame's centre, so flips and turns act about the frame's
    // centre.
    place.translate(-rect.width() / 2, -rect.height() / 2);

    const Stroke stroke = strokeOf(shape, type);
    const std::optional<QColor> fill = fillOf(shape, type, isOpenShape(shape, type));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The placement is combined with the painter's existing transform rather than replacing it.
    painter.setTransform(place, true);
    // The fill is painted first so that the line sits on top of it.
    if (fill)
        painter.fillPath(o->path, *fill);
    if (stroke.on) {
        painter.setPen(QPen(stroke.colour, stroke.width, stroke.style, Qt::FlatCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(o->path);
        const int count = o->path.elementCount();
        // Each head points along the first or last two path elements. For a curve or an arc, the
        // neighbouring element is a control point.
        if (o->open && count >= 2) {
            const auto point = [&](int i) { return QPointF(o->path.elementAt(i).x, o->path.elementAt(i).y); };
            PresetShapes::paintArrowHead(
                painter, stroke.start, stroke.startLength, stroke.startWidth, point(0), point(1));
            PresetShapes::paintArrowHead(
                painter, stroke.end, stroke.endLength, stroke.endWidth, point(count - 1), point(count - 2));
        }
    }
    // Restores the painter's pen, brush, transform and hints from before this shape.
    painter.restore();
}

} // namespace VmlShapes
