#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;
struct XmlElement;

/// Draws DrawingML's preset shapes (wps:wsp with a:prstGeom) as Word does: rectangles, rounded rectangles, ellipses,
/// triangles, block arrows, lines and connectors with their arrow heads, filled and lined as their shape properties
/// say. Colours are read as written: the caller resolves the theme's colours and the shape's style first.
namespace PresetShapes {

/// Whether `shape` draws anything: a preset geometry with a fill or a line.
bool draws(const XmlElement& shape);

/// How far, in points, a shape draws past its frame: half its line's width, or half its arrow head's.
double reach(const XmlElement& shape);

/// Paints `shape` filling `rect` (its frame), flipped as its transform says.
void paint(QPainter& painter, const XmlElement& shape, const QRectF& rect);

/// An arrow head of DrawingML's `type` (triangle, arrow, stealth, oval, diamond; none draws nothing) `length` along
/// its line and `width` across it, at `tip`, the line coming from `from`, in the painter's pen colour.
void paintArrowHead(
    QPainter& painter, const QString& type, double length, double width, const QPointF& tip, const QPointF& from);

} // namespace PresetShapes
