#pragma once

#include "platform/preview/PreviewContent.h"

#include <QMarginsF>
#include <QRectF>

#include <vector>

struct XmlElement;

/// How Word's drawings frame text: which alternative of alternate content shows, the line and inner margins of a
/// text box, and where the shapes of a group stand. Lengths are in points.
namespace PreviewShapes {

/// What a reader shows of a run's object: of alternate content, the first alternative (Word's choice before its
/// fallback) that holds a drawing or a VML object; the object itself otherwise.
const XmlElement& shown(const XmlElement& object);

/// The group a drawing or a VML object draws (wpg:wgp, v:group), or null.
const XmlElement* group(const XmlElement& object);

/// The shape of an object that holds a text box's content (wps:wsp, or a VML shape with v:textbox), or null.
const XmlElement* textBox(const XmlElement& object);

/// The DrawingML shape without text an object draws (wps:wsp outside a group), or null.
const XmlElement* drawnShape(const XmlElement& object);

/// The line around a text box shape: DrawingML's a:ln or, where it gives no fill, the line the shape's style
/// refers to; VML's stroke, which is on unless the shape turns it off.
PreviewBorder border(const XmlElement& shape);

/// The inner margins of a text box shape: wps:bodyPr's or v:textbox's, Word's 7.2 by 3.6 points where it gives none.
QMarginsF inset(const XmlElement& shape);

/// Where a text box shape sets its text in a frame taller than it (wps:bodyPr's anchor, VML's v-text-anchor): 0 at
/// the top, 1 in the middle, 2 at the bottom.
int anchor(const XmlElement& shape);

/// A shape of a group and its place in the group's frame.
struct Member
{
    const XmlElement* shape = nullptr;
    QRectF rect;
};

/// The shapes of `group` (wpg:wgp, v:group) drawn `size` large, those of groups inside it in their places, in
/// document order.
std::vector<Member> members(const XmlElement& group, const QSizeF& size);

} // namespace PreviewShapes
