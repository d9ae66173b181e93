#include "common/OverflowingBoxes.h"

#include "common/BoxText.h"
#include "common/QuestionParts.h"
#include "platform/word/model/DocModel.h"
#include "platform/word/model/WordMeasures.h"

#include <QStringList>

#include <algorithm>

namespace OverflowingBoxes {

namespace {

/// Whether `text`, in a box `width` × `height` points whose lines run across it (`across`) or down it, clearly takes
/// more room across its lines than the box gives.
bool overflows(const BoxText& text, bool across, double width, double height)
{
    const double held = across ? height : width;
    return text.clearlyOverflows(across ? text.heightIn(width) : text.widthDown(height), held);
}

/// Whether the DrawingML text box `box` (its wps:wsp) overflows. A box that grows with its text and is written lower
/// than half a line is grown to its text by the vertical papers.
bool drawingOverflows(const XmlElement& box)
{
    const XmlElement* properties = box.child(u"wps:spPr");
    const XmlElement* frame = properties ? properties->child(u"a:xfrm") : nullptr;
    const XmlElement* extent = frame ? frame->child(u"a:ext") : nullptr;
    if (!extent)
        return false;
    const double width = double(WordMeasures::emu(extent->attribute(u"cx")).value_or(0)) / 12700;
    const double height = double(WordMeasures::emu(extent->attribute(u"cy")).value_or(0)) / 12700;
    const BoxText text(box);
    const bool across = BoxText::runsAcross(box);
    const XmlElement* body = box.child(u"wps:bodyPr");
    const bool grows = std::any_of(body->children.begin(), body->children.end(),
        [](const XmlElement& c) { return c.name == u"a:spAutoFit"; });
    if (grows && (across ? height : width) < text.line() / 2 + (across ? text.insetsAcross : text.insetsAlong))
        return false;
    return overflows(text, across, width, height);
}

/// Whether the VML text box `textbox` of the shape `shape` overflows: its size is the shape's style's.
bool vmlOverflows(const XmlElement& shape, const XmlElement& textbox)
{
    const QString style = shape.attribute(u"style");
    const auto side = [&style](QStringView name) {
        return WordMeasures::vmlPoints(WordMeasures::vmlProperty(style, name), 0.75);
    };
    const std::optional<double> width = side(u"width");
    const std::optional<double> height = side(u"height");
    if (!width || !height)
        return false;
    const bool across
        = !WordMeasures::vmlProperty(textbox.attribute(u"style"), u"layout-flow").startsWith(u"vertical");
    return overflows(BoxText::ofVml(textbox), across, *width, *height);
}

/// Counts the text boxes of `element` (an object's XML) in `boxes` and adds the number of each that overflows to
/// `found`. What Word shows in place of a choice of alternate content (mc:Fallback) is not counted again.
void visit(const XmlElement& element, int& boxes, QList<int>& found)
{
    if (element.name == u"mc:Fallback" || element.name == u"wpg:wgp" || element.name == u"v:group")
        return;
    if (element.name == u"wps:wsp" && element.child(u"wps:txbx") && element.child(u"wps:bodyPr")) {
        ++boxes;
        if (drawingOverflows(element))
            found << boxes;
    } else if (const XmlElement* textbox = element.child(u"v:textbox")) {
        ++boxes;
        if (vmlOverflows(element, *textbox))
            found << boxes;
    }
    for (const XmlElement& child : element.children)
        if (!child.isText())
            visit(child, boxes, found);
}

} // namespace

std::optional<QString> notice(const QString& path, const QString& quesNo, const QString& shownPath)
{
    return QuestionParts::notice(path, quesNo, shownPath,
        QStringLiteral("題目檔案中的文字方塊容不下其中的文字，直書試卷照檔案中的大小印出方塊，容不下的文字不會印出；"
                       "可放大文字方塊、換一題或改用橫書:"),
        [](DocModel& source, const LiveRange& range) {
            int boxes = 0;
            QList<int> found;
            for (int pos = range.start; pos < range.end && pos < source.size(); ++pos)
                if (const Atom& atom = source.atom(pos); atom.xml)
                    visit(*atom.xml, boxes, found);
            QStringList reasons;
            for (int number : found)
                reasons << QStringLiteral("第 %1 個文字方塊").arg(number);
            return reasons;
        });
}

} // namespace OverflowingBoxes
