#include "paper/fit/ShapeGroups.h"

#include "common/NarrowTables.h"
#include "common/QuestionParts.h"

#include "platform/word/WordDocument.h"
#include "platform/word/WordEnums.h"
#include "platform/word/WordRange.h"
#include "platform/word/format/WordFormat.h"
#include "platform/word/model/DocModel.h"
#include "platform/word/model/WordMeasures.h"
#include "platform/word/model/XmlElementBuilder.h"

#include <QRectF>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

namespace ShapeGroups {

namespace {

using XmlElementBuilder::element;
using NarrowTables::kCellMargins;

const QString kGroupUri = QStringLiteral("http://schemas.microsoft.com/office/word/2010/wordprocessingGroup");
const QString kShapeUri = QStringLiteral("http://schemas.microsoft.com/office/word/2010/wordprocessingShape");
const QString kPictureUri = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/picture");

const XmlElement* graphicData(const XmlElement& inLine)
{
    const XmlElement* graphic = inLine.child(u"a:graphic");
    return graphic ? graphic->child(u"a:graphicData") : nullptr;
}

/// The size of a transform's extent, EMU, scaled by `factor` each way.
std::pair<qint64, qint64> extent(const XmlElement* xfrm, double xFactor, double yFactor)
{
    const XmlElement* ext = xfrm ? xfrm->child(u"a:ext") : nullptr;
    if (!ext)
        return { 0, 0 };
    const auto size
        = [ext](QStringView attribute) { return double(WordMeasures::emu(ext->attribute(attribute)).value_or(0)); };
    return { WordMeasures::boundedEmu(size(u"cx") * xFactor), WordMeasures::boundedEmu(size(u"cy") * yFactor) };
}

/// True when `shape` (a shape of a group) draws a straight line or a connector.
bool drawsLine(const XmlElement& shape)
{
    const XmlElement* properties = shape.child(u"wps:spPr");
    const XmlElement* geometry = properties ? properties->child(u"a:prstGeom") : nullptr;
    const QString preset = geometry ? geometry->attribute(u"prst") : QString();
    return shape.child(u"wps:cNvCnPr") || preset == u"line" || preset.contains(u"Connector");
}

/// Keeps a box at the size its group gives it: LibreOffice sets the text of a box in line that grows with its text
/// away from its box, at the top of the page in vertical text and at the margin in horizontal text.
void keepSize(XmlElement& shape)
{
    XmlElement* body = shape.child(u"wps:bodyPr");
    if (!body)
        return;
    std::erase_if(body->children, [](const XmlElement& c) {
        return c.name == u"a:noAutofit" || c.name == u"a:normAutofit" || c.name == u"a:spAutoFit";
    });
    body->children.push_back(XmlElement(QStringLiteral("a:noAutofit")));
}

/// The group that `drawing` draws in line, or null.
const XmlElement* groupInLine(const XmlElement& drawing)
{
    const XmlElement* inLine = drawing.name == u"w:drawing" ? drawing.child(u"wp:inline") : nullptr;
    const XmlElement* data = inLine ? graphicData(*inLine) : nullptr;
    return data && data->attribute(u"uri") == kGroupUri ? data->child(u"wpg:wgp") : nullptr;
}

/// The text boxes of a group drawn in line, each a drawing in line of its own, none wider than `room` EMU (0: any
/// width), linked ones as the box holding their text; empty when `drawing` is no such group or holds anything but
/// text boxes (a picture or a nested group prints in its group). With `figures`, a group drawn as one figure (boxes
/// over one another, its pictures and shapes without text) is taken apart too, into its shapes in order: LibreOffice
/// draws such a group away from its question in vertical text, its boxes' text over one another. A nested group
/// still leaves it whole.
std::vector<XmlElement> boxesOf(const XmlElement& drawing, qint64 room, int& docPrId, bool figures)
{
    const XmlElement* group = groupInLine(drawing);
    if (!group)
        return {};
    const XmlElement* groupProps = group->child(u"wpg:grpSpPr");
    const XmlElement* xfrm = groupProps ? groupProps->child(u"a:xfrm") : nullptr;
    const XmlElement* ext = xfrm ? xfrm->child(u"a:ext") : nullptr;
    if (!ext)
        return {};
    // A child extent of no size scales nothing: the boxes keep the sizes they give themselves, as Word draws them.
    const XmlElement* childExt = xfrm->child(u"a:chExt");
    const auto factor = [&](QStringView side) {
        const double child = childExt ? childExt->attribute(side).toDouble() : 0;
        return child > 0 ? ext->attribute(side).toDouble() / child : 1.0;
    };
    const double xFactor = factor(u"cx");
    const double yFactor = factor(u"cy");
    struct Box
    {
        XmlElement shape;
        qint64 cx = 0;
        qint64 cy = 0;
        QString story; ///< the id of the text it holds or continues (linked text boxes)
        bool continues = false;
        const QString* uri = &kShapeUri; ///< what the shape is drawn as in line of its own
    };
    std::vector<Box> found;
    std::vector<QRectF> frames;
    for (const XmlElement& child : group->children) {
        if (child.isText() || child.name == u"wpg:cNvGrpSpPr" || child.name == u"wpg:grpSpPr")
            continue;
        const XmlElement* text = child.child(u"wps:txbx");
        const XmlElement* linked = child.child(u"wps:linkedTxbx");
        const bool picture = child.name == u"pic:pic";
        if (!(child.name == u"wps:wsp" && (text || linked)) && !(figures && (picture || child.name == u"wps:wsp")))
            return {};
        XmlElement shape = child;
        std::erase_if(shape.children, [](const XmlElement& e) { return e.name == u"wps:cNvPr"; });
        XmlElement* shapeProps = shape.child(picture ? u"pic:spPr" : u"wps:spPr");
        XmlElement* shapeXfrm = shapeProps ? shapeProps->child(u"a:xfrm") : nullptr;
        auto [cx, cy] = extent(shapeXfrm, xFactor, yFactor);
        // A figure's line or connector has a length and no breadth; any other shape without room holds nothing.
        if ((cx <= 0 || cy <= 0) && !(figures && drawsLine(child) && (cx > 0 || cy > 0)))
            return {};
        // Boxes drawn over one another are one figure, which their places hold together.
        const XmlElement* at = shapeXfrm->child(u"a:off");
        const QRectF frame(at ? at->attribute(u"x").toDouble() * xFactor : 0,
            at ? at->attribute(u"y").toDouble() * yFactor : 0, double(cx), double(cy));
        if (!figures && std::any_of(frames.begin(), frames.end(), [&](const QRectF& f) { return f.intersects(frame); }))
            return {};
        frames.push_back(frame);
        const QString story = text || linked ? (text ? text : linked)->attribute(u"id") : QString();
        found.push_back({ std::move(shape), cx, cy, story, linked != nullptr, picture ? &kPictureUri : &kShapeUri });
    }
    // A box continuing another's text (linked text boxes) holds none of its own: the box holding the text takes its
    // room, across the lines, and holds it all.
    for (const Box& box : found) {
        if (!box.continues)
            continue;
        const auto holder = std::find_if(found.begin(), found.end(),
            [&](const Box& b) { return !b.continues && !b.story.isEmpty() && b.story == box.story; });
        if (holder == found.end())
            return {};
        holder->cy = WordMeasures::boundedEmu(double(holder->cy) + double(box.cy));
    }
    std::erase_if(found, [](const Box& box) { return box.continues; });
    std::vector<XmlElement> boxes;
    for (Box& box : found) {
        XmlElement& shape = box.shape;
        XmlElement* shapeXfrm = shape.child(*box.uri == kPictureUri ? u"pic:spPr" : u"wps:spPr")->child(u"a:xfrm");
        qint64 cx = box.cx;
        qint64 cy = box.cy;
        // A box wider than its room is narrowed to it and keeps its text inside: the lines it takes more make it
        // taller.
        if (room > 0 && cx > room) {
            cy = WordMeasures::boundedEmu(double(cy) * double(cx) / double(room));
            cx = room;
        }
        if (XmlElement* off = shapeXfrm->child(u"a:off")) {
            off->setAttribute(QStringLiteral("x"), QStringLiteral("0"));
            off->setAttribute(QStringLiteral("y"), QStringLiteral("0"));
        }
        XmlElement* shapeExt = shapeXfrm->child(u"a:ext");
        shapeExt->setAttribute(QStringLiteral("cx"), QString::number(cx));
        shapeExt->setAttribute(QStringLiteral("cy"), QString::number(cy));
        keepSize(shape);
        ++docPrId;
        boxes.push_back(element(QStringLiteral("w:drawing"), {},
            { element(QStringLiteral("wp:inline"),
                { { QStringLiteral("distT"), QStringLiteral("0") }, { QStringLiteral("distB"), QStringLiteral("0") },
                    { QStringLiteral("distL"), QStringLiteral("0") },
                    { QStringLiteral("distR"), QStringLiteral("0") } },
                { element(QStringLiteral("wp:extent"),
                      { { QStringLiteral("cx"), QString::number(cx) }, { QStringLiteral("cy"), QString::number(cy) } }),
                    element(QStringLiteral("wp:docPr"),
                        { { QStringLiteral("id"), QString::number(docPrId) },
                            { QStringLiteral("name"), QStringLiteral("文字方塊 %1").arg(docPrId) } }),
                    element(QStringLiteral("wp:cNvGraphicFramePr")),
                    element(QStringLiteral("a:graphic"), {},
                        { element(QStringLiteral("a:graphicData"), { { QStringLiteral("uri"), *box.uri } },
                            { std::move(shape) }) }) }) }));
    }
    return boxes;
}

/// The room, EMU, that the paragraph at `pos` leaves a drawing in line in its text column.
qint64 roomAt(WordDocument& document, int pos)
{
    WordRange at = document.Range(pos, pos);
    WordParagraphFormat format = at.ParagraphFormat();
    const double room = at.PageSetup().TextColumns().Width() - format.LeftIndent() - format.RightIndent()
        - std::max(0.0, format.FirstLineIndent());
    return std::llround(room * 12700);
}

/// The room, EMU, that the table cell holding `pos` leaves a drawing in line: as its widths are written, and once the
/// column fitting has narrowed its table to the column, all its widths in proportion. Nullopt where no width of the
/// cell can be read.
struct CellRoom
{
    qint64 written = 0;
    qint64 fitted = 0;
};

std::optional<CellRoom> cellRoomAt(WordDocument& document, int pos)
{
    const DocModel& model = document.model();
    const int cellEnd = model.cellEnd(pos);
    if (cellEnd < 0)
        return std::nullopt;
    std::map<int, double> widths;
    for (const auto& [end, points] : NarrowTables::cellWidths(model))
        widths[end] = points;
    for (const TableLayout& table : model.tables(pos, pos)) {
        double tableWidth = 0;
        double cellWidth = 0;
        for (const TableLayout::Row& row : table.rows) {
            double rowWidth = 0;
            for (int end : row.cellEnds) {
                rowWidth += widths[end];
                if (end == cellEnd)
                    cellWidth = widths[end];
            }
            tableWidth = std::max(tableWidth, rowWidth);
        }
        if (cellWidth <= 0)
            continue;
        const double column = document.Range(table.start, table.start).PageSetup().TextColumns().Width();
        const double factor = column > 0 && tableWidth > column ? column / tableWidth : 1.0;
        const auto room
            = [](double points) { return std::max<qint64>(1, std::llround((points - kCellMargins) * 12700)); };
        return CellRoom { room(cellWidth), room(cellWidth * factor) };
    }
    return std::nullopt;
}

/// True when `object` is a drawing in line wider than `room` EMU, by more than the point that the column fitting lets
/// a picture stand out.
bool widerThan(const XmlElement& object, qint64 room)
{
    const XmlElement* inLine = object.name == u"w:drawing" ? object.child(u"wp:inline") : nullptr;
    const XmlElement* extent = inLine ? inLine->child(u"wp:extent") : nullptr;
    return extent && extent->attribute(u"cx").toLongLong() > room + 12700;
}

/// A paragraph mark with the properties of the paragraph that `end` ends, in the same cell.
Atom paragraphLike(const Atom& end)
{
    auto mark = std::make_shared<MarkInfo>();
    mark->pPr = end.mark->pPr;
    mark->inCell = end.kind == AtomKind::CellEnd || end.mark->inCell;
    return Atom::paragraphEnd(std::move(mark), end.rp);
}

/// True when the group at `pos` stands alone in a paragraph that a paragraph opening with text follows, outside a table
/// and in the same part (which ends at `to`).
bool opensNextParagraph(const DocModel& model, int pos, int to)
{
    const Atom& mark = model.atom(pos + 1);
    if (pos != model.paragraphStart(pos) || mark.kind != AtomKind::ParagraphEnd || mark.mark->sectPr)
        return false;
    const int next = pos + 2;
    if (next >= to || model.inTable(next))
        return false;
    const int nextEnd = model.paragraphEnd(next);
    return nextEnd < to && model.atom(nextEnd).kind == AtomKind::ParagraphEnd
        && model.atom(next).kind == AtomKind::Char;
}

/// Splits the groups of `part` of the story that would not print whole, in horizontal text each box in a paragraph of
/// its own: there LibreOffice draws the text of every box of a paragraph where its first box stands.
void splitIn(WordDocument& document, const LiveRange& part, int& docPrId)
{
    DocModel& model = document.model();
    for (int pos = part.end - 1; pos >= part.start; --pos) {
        const Atom& atom = model.atom(pos);
        if (atom.kind != AtomKind::Object || !atom.xml || !groupInLine(*atom.xml))
            continue;
        const bool vertical = document.Range(pos, pos).Orientation() == wdTextOrientationVerticalFarEast;
        qint64 room = vertical ? 0 : roomAt(document, pos);
        // A box of an indented paragraph is held at the indent in a cell (TextBoxHolder), where the column fitting
        // leaves Word's cell margins free.
        const bool held = document.Range(pos, pos).ParagraphFormat().LeftIndent() > 0;
        qint64 boxRoom = held && room > 0 ? std::max<qint64>(1, room - std::llround(kCellMargins * 12700)) : room;
        // In a table cell the group has its cell's room, which the column fitting narrows with its table, boxes in
        // line with it, a text box growing with its text: a box wider than the cell as written is narrowed to it here.
        if (const std::optional<CellRoom> cell
            = !vertical && model.inTable(pos) ? cellRoomAt(document, pos) : std::nullopt) {
            room = cell->fitted;
            boxRoom = cell->written;
        }
        if (!vertical && !widerThan(*atom.xml, room))
            continue;
        std::vector<XmlElement> boxes = boxesOf(*atom.xml, boxRoom, docPrId, false);
        const bool figure = boxes.empty();
        if (figure && vertical)
            boxes = boxesOf(*atom.xml, boxRoom, docPrId, true);
        if (boxes.empty())
            continue;
        const PropsPtr format = atom.rp;
        const Atom end = model.atom(model.paragraphEnd(pos));
        // In vertical text the text boxes of a group stand one after the other down the line: a paragraph each sets
        // them side by side across the lines, each line as wide as its box and blank beneath it. In a table cell
        // LibreOffice draws such a line of boxes empty across the cell where the cell lands in some places, and a line
        // of turned boxes over one another: there each box takes a paragraph of its own, which the vertical paper
        // turns with the page, thin across the lines. The shapes of a figure keep a paragraph each, as one line of
        // them runs past a column's end, but share one line in a cell, where a paragraph each makes a row LibreOffice
        // cannot carry to the next column, and it drops what follows the table.
        const bool oneLine = vertical && (figure == model.inTable(pos));
        if (vertical && !figure && opensNextParagraph(model, pos, part.end)) {
            // Word runs the text after a group standing in a paragraph of its own on beneath it: the boxes open the
            // next paragraph, whose text follows them down the line.
            std::vector<Atom> atoms;
            for (XmlElement& box : boxes)
                atoms.push_back(Atom::object(std::move(box), format));
            model.insert(pos + 2, std::move(atoms));
            model.erase(pos, pos + 2);
            continue;
        }
        std::vector<Atom> atoms;
        if (pos > model.paragraphStart(pos))
            atoms.push_back(paragraphLike(end));
        for (XmlElement& box : boxes) {
            if (!oneLine && !atoms.empty() && atoms.back().kind == AtomKind::Object)
                atoms.push_back(paragraphLike(end));
            atoms.push_back(Atom::object(std::move(box), format));
        }
        if (!model.atom(pos + 1).endsParagraph())
            atoms.push_back(paragraphLike(end));
        model.erase(pos, pos + 1);
        model.insert(pos, std::move(atoms));
    }
}

} // namespace

void splitGroups(WordDocument& document, const QStringList& quesNos)
{
    DocModel& model = document.model();
    // Drawing ids of their own, past those a question's document gives its shapes.
    int docPrId = 60000;
    for (const std::shared_ptr<LiveRange>& range : QuestionParts::ranges(model, quesNos))
        splitIn(document, *range, docPrId);
    document.markDirty();
}

} // namespace ShapeGroups
