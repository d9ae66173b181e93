#include "paper/fit/VerticalPages.h"

#include "paper/fit/TextRoom.h"
#include "paper/fit/VerticalObjects.h"
#include "platform/word/WordDocument.h"
#include "platform/word/format/WordFormat.h"
#include "platform/word/model/DocModel.h"
#include "platform/word/model/WordMeasures.h"

#include <pugixml.hpp>

#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace VerticalPages {

namespace {

using TextRoom::ems;
using TextRoom::fontSize;
using TextRoom::kLineHeight;

/// What a cell's margins and borders take of its width and a row's borders across the page, points.
constexpr double kCellMargins = 11;
constexpr double kRowBorders = 2;
/// A page that runs no further across than this holds nothing yet but the one-point paragraphs that set the pieces
/// of a table apart: it takes the next unit, however long, rather than end as a page of its own.
constexpr double kNothing = 2;

/// The measure `attribute` of `element` (twips, as a file writes it, bounded) in points; `fallback` without one.
double points(const XmlElement* element, QStringView attribute, double fallback = 0)
{
    return element && element->hasAttribute(attribute) ? WordMeasures::twips(element->attribute(attribute)) / 20.0
                                                       : fallback;
}

/// The room of a page of the two-column vertical section `sectPr`, points: along a column's lines, across the page
/// (the room each column's lines fill), the line grid's pitch (0 without one) and the length of a line across
/// both columns, as the title above the columns has it.
struct PageRoom
{
    double along = 0;
    double across = 0;
    double pitch = 0;
    double titleAlong = 0;
};

std::optional<PageRoom> twoColumnVertical(const XmlElement& sectPr)
{
    const XmlElement* direction = Props::get(sectPr, u"w:textDirection");
    const XmlElement* cols = Props::get(sectPr, u"w:cols");
    const int count = cols ? cols->attribute(u"w:num").toInt() : 0;
    if (!direction || direction->attribute(u"w:val") != u"tbRl" || count < 2)
        return std::nullopt;
    const XmlElement* size = Props::get(sectPr, u"w:pgSz");
    const XmlElement* margins = Props::get(sectPr, u"w:pgMar");
    PageRoom room;
    room.titleAlong = points(size, u"w:h") - points(margins, u"w:top") - points(margins, u"w:bottom");
    room.along = (room.titleAlong - (count - 1) * points(cols, u"w:space", 36)) / count;
    room.across = points(size, u"w:w") - points(margins, u"w:left") - points(margins, u"w:right");
    const XmlElement* grid = Props::get(sectPr, u"w:docGrid");
    if (grid && grid->attribute(u"w:type") != u"default")
        room.pitch = points(grid, u"w:linePitch", 18);
    if (room.along <= 0 || room.across <= 0)
        return std::nullopt;
    return room;
}

/// The width a VML style gives, points; 0 for none or one that cannot be read.
double styleWidth(const QString& style)
{
    return std::max(0.0, WordMeasures::vmlPoints(WordMeasures::vmlProperty(style, u"width"), 0.75).value_or(0));
}

/// How far a picture, drawing or object set in a line runs across the page: its width, as vertical lines stand
/// a picture upright.
double objectAcross(const XmlElement& object)
{
    double across = 0;
    object.forEach([&](const XmlElement& element) {
        if (across > 0)
            return;
        if (element.name == u"wp:extent")
            across = double(WordMeasures::emu(element.attribute(u"cx")).value_or(0)) / 12700;
        else if (element.hasAttribute(u"style"))
            across = styleWidth(element.attribute(u"style"));
    });
    return across;
}

/// The text of the WordprocessingML element `node` and all it holds.
QString textOf(const pugi::xml_node& node)
{
    QString text;
    for (const pugi::xml_node child : node.children())
        text += std::strcmp(child.name(), "w:t") == 0 ? QString::fromUtf8(child.text().get()) : textOf(child);
    return text;
}

/// How far paragraphs and tables run across a vertical page, points, measured long: every character as wide as its
/// size (a narrow one a share of it), every line as high as the tallest face, a picture or an equation as wide as it
/// stands, a paragraph with a footnote with the footnote's lines.
class AcrossMeasure
{
public:
    AcrossMeasure(DocModel& model, double pitch)
        : m_model(model)
        , m_pitch(pitch)
    {
        const pugi::xml_node size = model.styles()
                                        .child("w:styles")
                                        .child("w:docDefaults")
                                        .child("w:rPrDefault")
                                        .child("w:rPr")
                                        .child("w:sz");
        m_defaultSize = fontSize(QString::fromUtf8(size.attribute("w:val").value()), 10);
    }

    /// The paragraph [from, mark] with lines `lineLength` points long.
    double paragraph(int from, int mark, double lineLength)
    {
        const MarkInfo& info = *m_model.atom(mark).mark;
        const double base = styleSize(info.pPr);
        double size = base;
        double objects = 0;
        std::vector<double> lines { 0 };
        std::vector<bool> inCode;
        for (int pos = from; pos < mark; ++pos) {
            const Atom& atom = m_model.atom(pos);
            switch (atom.kind) {
            case AtomKind::FieldBegin:
                inCode.push_back(true);
                continue;
            case AtomKind::FieldSeparator:
                if (!inCode.empty())
                    inCode.back() = false;
                continue;
            case AtomKind::FieldEnd:
                if (!inCode.empty())
                    inCode.pop_back();
                continue;
            default:
                break;
            }
            if (std::find(inCode.begin(), inCode.end(), true) != inCode.end())
                continue;
            size = std::max(size, runSize(*atom.rp, base));
            switch (atom.kind) {
            case AtomKind::Char:
                lines.back() += ems(QStringView(&atom.ch, 1)) * size;
                break;
            case AtomKind::Tab:
                lines.back() += 2 * size;
                break;
            case AtomKind::Break:
                lines.push_back(0);
                break;
            case AtomKind::Object:
                objects += atom.xml->name == u"w:footnoteReference" ? footnote(atom.xml->attribute(u"w:id"), lineLength)
                                                                    : objectAcross(*atom.xml);
                break;
            case AtomKind::ParagraphObject:
            case AtomKind::Block:
                // An equation stands upright in vertical lines, as a picture does: its width runs across the page.
                if (atom.xml->name.startsWith(u"m:oMath"))
                    objects += ems(atom.xml->innerText()) * size;
                else
                    lines.back() += ems(atom.xml->innerText()) * size;
                objects += objectAcross(*atom.xml);
                break;
            default:
                break;
            }
        }
        const double room = std::max(lineLength - indents(info.pPr), size);
        double count = 0;
        for (const double length : lines)
            count += std::max(1.0, std::ceil(length / room));
        return count * lineHeight(info.pPr, size) + spacing(info.pPr) + objects;
    }

    /// The lines of footnote `id`, at the document's size.
    double footnote(const QString& id, double lineLength)
    {
        auto known = m_footnotes.constFind(id);
        if (known != m_footnotes.constEnd())
            return *known;
        double across = 0;
        if (NotesPart* notes = m_model.notes(NoteKind::Footnote)) {
            const pugi::xml_node note = notes->xml.document_element().find_child_by_attribute(
                "w:footnote", "w:id", id.toUtf8().constData());
            for (const pugi::xml_node paragraph : note.children("w:p")) {
                const double size = noteSize(paragraph);
                across += TextRoom::paragraphRoom(ems(textOf(paragraph)), size, lineLength);
            }
        }
        return *m_footnotes.insert(id, across);
    }

    /// The row `row` of a table in a column of lines `lineLength` points long: as far across the page as its fullest
    /// cell.
    double row(const TableLayout::Row& row, double lineLength)
    {
        double fullest = 0;
        int cellStart = row.start;
        for (const int cellEnd : row.cellEnds) {
            const XmlElement* width = Props::get(m_model.atom(cellEnd).mark->tcPr, u"w:tcW");
            double cellLength = lineLength / double(row.cellEnds.size());
            if (width && width->attribute(u"w:type", QStringLiteral("dxa")) == u"dxa" && points(width, u"w:w") > 0)
                cellLength = std::min(lineLength, points(width, u"w:w"));
            cellLength = std::max(cellLength - kCellMargins, 6.0);
            double cell = 0;
            for (int pos = cellStart; pos <= cellEnd;) {
                const int mark = m_model.paragraphEnd(pos);
                cell += paragraph(pos, mark, cellLength);
                pos = mark + 1;
            }
            fullest = std::max(fullest, cell);
            cellStart = cellEnd + 1;
        }
        const XmlElement* height = Props::get(m_model.atom(row.rowEnd).row->trPr, u"w:trHeight");
        return std::max(fullest, points(height, u"w:val")) + kRowBorders;
    }

private:
    double runSize(const XmlElement& rPr, double base) const
    {
        const XmlElement* size = Props::get(rPr, u"w:sz");
        return size ? fontSize(size->attribute(u"w:val"), base) : base;
    }

    /// The size of a note's paragraph: the largest its runs set, else its style's.
    double noteSize(const pugi::xml_node& paragraph)
    {
        double largest = 0;
        for (const pugi::xml_node run : paragraph.children("w:r"))
            largest = std::max(
                largest, fontSize(QString::fromUtf8(run.child("w:rPr").child("w:sz").attribute("w:val").value()), 0));
        if (largest > 0)
            return largest;
        XmlElement pPr(QStringLiteral("w:pPr"));
        if (const pugi::xml_node style = paragraph.child("w:pPr").child("w:pStyle"))
            Props::set(pPr,
                Props::valElement(QStringLiteral("w:pStyle"), QString::fromUtf8(style.attribute("w:val").value())));
        return styleSize(pPr);
    }

    double styleSize(const XmlElement& pPr)
    {
        const XmlElement* style = Props::get(pPr, u"w:pStyle");
        const QString id = style ? style->attribute(u"w:val") : QString();
        auto known = m_styleSizes.constFind(id);
        if (known == m_styleSizes.constEnd())
            known
                = m_styleSizes.insert(id, runSize(WordStyles::runProperties(m_model, id, u"paragraph"), m_defaultSize));
        return *known;
    }

    /// How high one line of the paragraph stands across the page: its own spacing rule, or a face's height, on the
    /// page's line grid unless the paragraph keeps off it.
    double lineHeight(const XmlElement& pPr, double size) const
    {
        const XmlElement* spacing = Props::get(pPr, u"w:spacing");
        const QString rule
            = spacing ? spacing->attribute(u"w:lineRule", QStringLiteral("auto")) : QStringLiteral("auto");
        const double line = points(spacing, u"w:line");
        const double natural = size * kLineHeight;
        double height = natural;
        if (rule == u"exact" && line > 0)
            height = line;
        else if (rule == u"atLeast")
            height = std::max(line, natural);
        else if (line > 0)
            height = natural * line * 20 / 240;
        const XmlElement* snap = Props::get(pPr, u"w:snapToGrid");
        const bool onGrid = m_pitch > 0 && !(snap && snap->attribute(u"w:val") == u"0") && rule != u"exact";
        return onGrid ? std::max(1.0, std::ceil(height / m_pitch - 0.05)) * m_pitch : height;
    }

    /// What the paragraph's own indents take off its lines (the question's indent the paper sets among them).
    static double indents(const XmlElement& pPr)
    {
        const XmlElement* indent = Props::get(pPr, u"w:ind");
        if (!indent)
            return 0;
        const auto side = [&](QStringView name, QStringView alias) {
            return std::max(0.0, points(indent, indent->hasAttribute(name) ? name : alias));
        };
        return side(u"w:left", u"w:start") + side(u"w:right", u"w:end");
    }

    double spacing(const XmlElement& pPr) const
    {
        const XmlElement* spacing = Props::get(pPr, u"w:spacing");
        if (!spacing)
            return 0;
        // Hundredths of a line, within what a page holds.
        const auto hundredths = [&](QStringView name) {
            return std::clamp(WordMeasures::decimal(spacing->attribute(name)).value_or(0), 0.0, 10000.0);
        };
        const double lines = (hundredths(u"w:beforeLines") + hundredths(u"w:afterLines")) / 100
            * std::max(m_pitch, m_defaultSize * kLineHeight);
        return std::max(points(spacing, u"w:before") + points(spacing, u"w:after"), lines);
    }

    DocModel& m_model;
    double m_pitch;
    double m_defaultSize = 10;
    QHash<QString, double> m_styleSizes;
    QHash<QString, double> m_footnotes;
};

/// A paragraph or a table's row of the body, as the pages take it whole: a page may end between two rows of a table,
/// which its section's end then sets apart.
struct Unit
{
    int end = 0; ///< one past its last atom
    double across = 0;
    bool table = false; ///< a table's row
    int question = -1; ///< the question it is part of, by its place in the paper; -1 for the paper's own lines
};

/// The spans of the paper's questions (their bookmarks "Q" + QUES_NO), in story order.
std::vector<std::pair<int, int>> questionSpans(const DocModel& model)
{
    std::vector<std::pair<int, int>> spans;
    for (const Bookmark& bookmark : model.bookmarks())
        if (bookmark.name.startsWith(QLatin1Char('Q')) && bookmark.range->end > bookmark.range->start)
            spans.emplace_back(bookmark.range->start, bookmark.range->end);
    std::sort(spans.begin(), spans.end());
    return spans;
}

/// The question whose span [from, to) overlaps, or -1: a question's bookmark starts after the number and bracket the
/// paper types at the head of its first paragraph.
int questionAt(const std::vector<std::pair<int, int>>& spans, int from, int to)
{
    auto after = std::upper_bound(spans.begin(), spans.end(), std::pair(to - 1, std::numeric_limits<int>::max()));
    if (after == spans.begin() || std::prev(after)->second <= from)
        return -1;
    return int(std::prev(after) - spans.begin());
}

std::vector<Unit> unitsOf(DocModel& model, AcrossMeasure& measure, int from, int to, double lineLength)
{
    const std::vector<std::pair<int, int>> spans = questionSpans(model);
    std::vector<Unit> units;
    for (int pos = from; pos < to;) {
        if (model.inTable(pos)) {
            const TableLayout table = model.tables(pos, pos).front();
            for (const TableLayout::Row& row : table.rows)
                units.push_back({ row.rowEnd + 1, measure.row(row, lineLength), true,
                    questionAt(spans, row.start, row.rowEnd + 1) });
            pos = table.end;
        } else {
            const int mark = model.paragraphEnd(pos);
            units.push_back(
                { mark + 1, measure.paragraph(pos, mark, lineLength), false, questionAt(spans, pos, mark + 1) });
            pos = mark + 1;
        }
    }
    return units;
}

/// The first unit of the page after the one that starts at `pageStart` and cannot take unit `next`: a question
/// that fits a page goes to the next page whole rather than run over onto it, and the paper's own lines before a
/// question that starts the next page (its section's heading) go with it; the page keeps at least its first unit.
size_t nextPageStart(const std::vector<Unit>& units, size_t pageStart, size_t next, double share)
{
    if (const int question = units[next].question; question >= 0) {
        size_t first = next;
        while (first > pageStart && units[first - 1].question == question)
            --first;
        double whole = 0;
        for (size_t k = first; k < units.size() && units[k].question == question; ++k)
            whole += units[k].across;
        if (first > pageStart && whole <= share)
            next = first;
    }
    if (units[next].question >= 0) {
        while (next > pageStart + 1 && units[next - 1].question < 0)
            --next;
    }
    return next;
}

/// The units after which a page ends: where the next would take the page past its share of `room`; the first page
/// has `firstRoom`.
std::vector<size_t> pageEnds(const std::vector<Unit>& units, double firstRoom, double room)
{
    std::vector<size_t> ends;
    double used = 0;
    double share = firstRoom * kPageShare;
    size_t pageStart = 0;
    for (size_t i = 0; i < units.size(); ++i) {
        // Under the title LibreOffice lays a table across both columns of the section that ends on that page.
        const double across = ends.empty() && units[i].table ? 2 * units[i].across : units[i].across;
        if (used > kNothing && used + across > share) {
            share = room * kPageShare;
            pageStart = nextPageStart(units, pageStart, i, share);
            ends.push_back(pageStart - 1);
            used = 0;
            for (size_t k = pageStart; k < i; ++k)
                used += units[k].across;
            used += units[i].across;
            continue;
        }
        used += across;
    }
    return ends;
}

/// The paragraph one point high that sets two pieces of a table apart, ending a section after a table.
Atom sectionHolder(PropsPtr sectPr)
{
    Atom holder = VerticalObjects::tableSeparator();
    auto mark = std::make_shared<MarkInfo>(*holder.mark);
    mark->sectPr = std::move(sectPr);
    holder.mark = std::move(mark);
    return holder;
}

} // namespace

void endSectionsAtPages(WordDocument& document)
{
    DocModel& model = document.model();
    const int last = model.storyEnd();
    const PropsPtr bodySection = model.atom(last).mark->sectPr;
    const std::optional<PageRoom> room = bodySection ? twoColumnVertical(*bodySection) : std::nullopt;
    if (!room)
        return;
    const std::vector<int> sections = model.sectionMarks(0, last + 1);
    const int bodyStart = sections.size() > 1 ? sections[sections.size() - 2] + 1 : 0;

    AcrossMeasure measure(model, room->pitch);
    double title = 0;
    for (const Unit& unit : unitsOf(model, measure, 0, bodyStart, room->titleAlong))
        title += unit.across;
    const std::vector<Unit> units = unitsOf(model, measure, bodyStart, last + 1, room->along);
    const std::vector<size_t> ends = pageEnds(units, 2 * std::max(room->across - title, 0.0), 2 * room->across);
    if (ends.empty())
        return;

    // The first section goes on under the title as the body did; every later one starts a page.
    auto nextPage = std::make_shared<XmlElement>(*bodySection);
    Props::remove(*nextPage, u"w:type");
    for (auto end = ends.rbegin(); end != ends.rend(); ++end) {
        const PropsPtr sectPr = end + 1 == ends.rend() ? bodySection : PropsPtr(nextPage);
        const Unit& unit = units[*end];
        if (unit.table) {
            WordSpans::replace(model, unit.end, unit.end, { sectionHolder(sectPr) });
        } else {
            auto mark = std::make_shared<MarkInfo>(*model.atom(unit.end - 1).mark);
            mark->sectPr = sectPr;
            model.setMark(unit.end - 1, std::move(mark));
        }
    }
    auto finalMark = std::make_shared<MarkInfo>(*model.atom(model.storyEnd()).mark);
    finalMark->sectPr = nextPage;
    model.setMark(model.storyEnd(), std::move(finalMark));
    document.markDirty();
}

} // namespace VerticalPages
