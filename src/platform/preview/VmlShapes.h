#pragma once

#include <QRectF>

class QPainter;
struct XmlElement;

/// Draws VML's shapes as Word (and the papers' print, which reads a drawing canvas through its VML) draws them:
/// rectangles, ovals, lines, polylines, curves, arcs and shapes of a path (Word's fallback for DrawingML's shapes),
/// with their fill, their line and its arrow heads. Shapes that hold a text box or a picture are drawn by the caller.
namespace VmlShapes {

/// Whether `shape` is a VML shape this draws (with the shape types `root` defines, where its type is one).
bool isShape(const XmlElement& shape);

/// The shape's frame in its parent's coordinates, `bare` points to a number without a unit (1 in a group: a unit of
/// its coordinates): its style's box, or the box around the points of a line, a polyline or a curve.
QRectF frame(const XmlElement& shape, double bare);

/// Whether the shape draws anything: a fill or a line.
bool draws(const XmlElement& shape, const XmlElement& root);

/// How far, in points, the shape draws past its frame: half its line's width, or half its arrow head's.
double reach(const XmlElement& shape, const XmlElement& root);

/// Paints `shape` filling `rect` (its frame), its shape type looked up in `root` (the object holding it).
void paint(QPainter& painter, const XmlElement& shape, const XmlElement& root, const QRectF& rect);

} // namespace VmlShapes
