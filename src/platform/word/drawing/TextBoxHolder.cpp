#include "platform/word/drawing/TextBoxHolder.h"

#include "platform/word/WordDocument.h"
#include "platform/word/WordEnums.h"
#include "platform/word/WordRange.h"
#include "platform/word/drawing/WordPlacement.h"
#include "platform/word/format/WordFormat.h"
#include "platform/word/format/WordTables.h"
#include "platform/word/model/DocModel.h"

#include <algorithm>
#include <map>
#include <memory>

namespace TextBoxHolder {

namespace {

/// An indent of less than this, in points, leaves the box where Word prints it.
constexpr double kLeastIndent = 0.5;
/// What the cell holds beside the box, points: the room Word's cell margins (108 twips either side) would take,
/// which whoever fits a cell's content to it leaves free.
constexpr double kBesideTheBox = 2 * 5.4;

bool holdsTextBox(const XmlElement& object)
{
    bool found = false;
    object.forEach([&](const XmlElement& e) { found = found || e.name == u"wps:txbx" || e.name == u"v:textbox"; });
    return found;
}

/// The width in points of an in-line DrawingML object, from its extent: of the drawing, or of the first drawing that
/// alternate content offers (Word's choice).
std::optional<double> drawingWidth(const XmlElement& object)
{
    const XmlElement* inlined = nullptr;
    object.forEach([&](const XmlElement& e) {
        if (!inlined && e.name == u"wp:inline")
            inlined = &e;
    });
    const XmlElement* extent = inlined ? inlined->child(u"wp:extent") : nullptr;
    bool ok = false;
    const double emu = extent ? extent->attribute(u"cx").toDouble(&ok) : 0;
    if (!ok || emu <= 0)
        return std::nullopt;
    return emu / 12700.0;
}

/// A measure of `points` in twips, as tables write their widths.
XmlElement twipsElement(const QString& name, double points)
{
    XmlElement e(name);
    e.setAttribute(QStringLiteral("w:w"), QString::number(qRound(points * 20)));
    e.setAttribute(QStringLiteral("w:type"), QStringLiteral("dxa"));
    return e;
}

/// A table of one borderless cell without side margins, `width` points wide at `indent` points from the margin.
std::shared_ptr<const RowInfo> holdingRow(double width, double indent)
{
    auto table = std::make_shared<TableInfo>();
    Props::set(table->tblPr, twipsElement(QStringLiteral("w:tblW"), width));
    Props::set(table->tblPr, twipsElement(QStringLiteral("w:tblInd"), indent));
    XmlElement borders(QStringLiteral("w:tblBorders"));
    for (const char* side : { "w:top", "w:left", "w:bottom", "w:right", "w:insideH", "w:insideV" }) {
        XmlElement border { QString::fromLatin1(side) };
        border.setAttribute(QStringLiteral("w:val"), QStringLiteral("nil"));
        borders.children.push_back(std::move(border));
    }
    Props::set(table->tblPr, std::move(borders));
    XmlElement layout(QStringLiteral("w:tblLayout"));
    layout.setAttribute(QStringLiteral("w:type"), QStringLiteral("fixed"));
    Props::set(table->tblPr, std::move(layout));
    XmlElement margins(QStringLiteral("w:tblCellMar"));
    margins.children.push_back(twipsElement(QStringLiteral("w:left"), 0));
    margins.children.push_back(twipsElement(QStringLiteral("w:right"), 0));
    Props::set(table->tblPr, std::move(margins));
    XmlElement gridCol(QStringLiteral("w:gridCol"));
    gridCol.setAttribute(QStringLiteral("w:w"), QString::number(qRound(width * 20)));
    table->tblGrid.children.push_back(std::move(gridCol));
    auto row = std::make_shared<RowInfo>();
    row->table = std::move(table);
    return row;
}

/// `pPr` at no indent, its first line included: the cell stands at the indent.
void unindented(XmlElement& pPr)
{
    XmlElement ind = Props::get(pPr, u"w:ind") ? *Props::get(pPr, u"w:ind") : XmlElement(QStringLiteral("w:ind"));
    for (const char16_t* name : { u"w:leftChars", u"w:startChars", u"w:start", u"w:hanging", u"w:hangingChars",
             u"w:firstLineChars", u"w:rightChars", u"w:endChars", u"w:end" })
        ind.removeAttribute(name);
    for (const char* name : { "w:left", "w:right", "w:firstLine" })
        ind.setAttribute(QString::fromLatin1(name), QStringLiteral("0"));
    Props::set(pPr, std::move(ind));
}

} // namespace

void holdAtIndent(WordRange range)
{
    WordDocument& document = range.document();
    DocModel& model = range.model();
    std::map<int, double> vmlWidths;
    for (const auto& [pos, width] : WordPlacement::inLineVmlWidths(range))
        vmlWidths[pos] = width;
    // Later paragraphs first: holding a box adds a row end, which leaves the earlier positions in place.
    const std::vector<int> marks = model.paragraphMarks(range.Start(), range.End());
    for (auto it = marks.rbegin(); it != marks.rend(); ++it) {
        const int mark = *it;
        const int start = model.paragraphStart(mark);
        const Atom& end = model.atom(mark);
        if (mark != start + 1 || end.kind != AtomKind::ParagraphEnd || end.mark->sectPr || mark >= model.storyEnd()
            || model.inTable(mark))
            continue;
        const Atom& object = model.atom(start);
        if (object.kind != AtomKind::Object || !object.xml || !holdsTextBox(*object.xml))
            continue;
        const auto vml = vmlWidths.find(start);
        const std::optional<double> width
            = vml != vmlWidths.end() ? std::optional<double>(vml->second) : drawingWidth(*object.xml);
        WordRange paragraph = document.Range(start, mark);
        // In vertical text a held box's cell breaks other office software's columns, and what follows it is lost.
        if (!width || paragraph.Orientation() == wdTextOrientationVerticalFarEast)
            continue;
        WordParagraphFormat format = paragraph.ParagraphFormat();
        const double indent = format.LeftIndent() + std::min(0.0, format.FirstLineIndent());
        if (indent < kLeastIndent)
            continue;
        const double room = paragraph.PageSetup().TextColumns().Width() - indent;
        const double cellWidth = std::max(1.0, std::min(*width + kBesideTheBox, room));
        auto cellMark = std::make_shared<MarkInfo>(*end.mark);
        unindented(cellMark->pPr);
        Props::set(cellMark->tcPr, twipsElement(QStringLiteral("w:tcW"), cellWidth));
        // Two tables in a row would be read as one: a paragraph of a point stands between them.
        const bool tableAfter = model.inTable(mark + 1);
        const bool tableBefore = start > 0 && model.atom(start - 1).kind == AtomKind::RowEnd;
        const PropsPtr rp = end.rp;
        const std::shared_ptr<const MarkInfo> separator = tableSeparatorMark();
        std::vector<Atom> held { Atom::cellEnd(std::move(cellMark), rp),
            Atom::rowEnd(holdingRow(cellWidth, indent), rp) };
        if (tableAfter)
            held.push_back(Atom::paragraphEnd(separator, rp));
        WordSpans::replace(model, mark, mark + 1, std::move(held));
        if (tableBefore)
            model.insert(start, { Atom::paragraphEnd(separator, rp) });
        document.markDirty();
    }
}

} // namespace TextBoxHolder
