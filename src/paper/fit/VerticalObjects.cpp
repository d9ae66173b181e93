#include "paper/fit/VerticalObjects.h"

#include "common/BoxText.h"
#include "common/QuestionParts.h"
#include "platform/preview/PreviewFonts.h"
#include "platform/word/WordDocument.h"
#include "platform/word/format/WordFormat.h"
#include "platform/word/format/WordTables.h"
#include "platform/word/model/DocModel.h"
#include "platform/word/model/WordMeasures.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace VerticalObjects {

namespace {

/// A VML style with `value` set for its property `name` (added first when it has none); the other properties keep
/// their order.
QString withProperty(const QString& style, const QString& name, const QString& value)
{
    QStringList items = style.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    bool found = false;
    for (QString& item : items)
        if (item.section(QLatin1Char(':'), 0, 0).trimmed() == name) {
            item = name + QLatin1Char(':') + value;
            found = true;
        }
    if (!found)
        items.prepend(name + QLatin1Char(':') + value);
    return items.join(QLatin1Char(';'));
}

/// The text box of `pict` turned, or nullopt when it holds no text box set in line with a width and a height.
std::optional<XmlElement> turned(const XmlElement& pict)
{
    if (pict.name != u"w:pict")
        return std::nullopt;
    XmlElement result = pict;
    bool changed = false;
    for (XmlElement& shape : result.children) {
        XmlElement* box = shape.name == u"v:shape" || shape.name == u"v:rect" ? shape.child(u"v:textbox") : nullptr;
        if (!box)
            continue;
        const QString style = shape.attribute(u"style");
        const QString width = WordMeasures::vmlProperty(style, u"width");
        const QString height = WordMeasures::vmlProperty(style, u"height");
        // A box placed apart from the text floats where its anchor puts it: only a box in line turns with it.
        if (width.isEmpty() || height.isEmpty() || WordMeasures::vmlProperty(style, u"position") == u"absolute")
            continue;
        shape.setAttribute(QStringLiteral("style"),
            withProperty(withProperty(style, QStringLiteral("width"), height), QStringLiteral("height"), width));
        box->setAttribute(QStringLiteral("style"),
            withProperty(
                box->attribute(u"style"), QStringLiteral("layout-flow"), QStringLiteral("vertical-ideographic")));
        changed = true;
    }
    return changed ? std::optional<XmlElement>(std::move(result)) : std::nullopt;
}

/// The drawing set in line (its wp:inline) of `object`, a drawing or alternate content Word chose one of; null for
/// anything else.
template <typename Element> Element* inlineShape(Element& object)
{
    Element* choice = object.name == u"mc:AlternateContent" ? object.child(u"mc:Choice") : nullptr;
    Element* drawing = choice ? choice->child(u"w:drawing") : object.name == u"w:drawing" ? &object : nullptr;
    return drawing ? drawing->child(u"wp:inline") : nullptr;
}

/// The DrawingML text box (its wps:wsp) that `object` draws in line, not a group; null for anything else. What the
/// box holds (pictures, boxes nested in its text) is its text's, not the box's.
template <typename Element> Element* inlineBox(Element& object)
{
    Element* shape = inlineShape(object);
    Element* graphic = shape ? shape->child(u"a:graphic") : nullptr;
    Element* data = graphic ? graphic->child(u"a:graphicData") : nullptr;
    Element* box = data ? data->child(u"wps:wsp") : nullptr;
    return box && box->child(u"wps:txbx") && box->child(u"wps:bodyPr") ? box : nullptr;
}

/// The text box of `object` drawn in line whose own text runs across it (inlineBox); null for anything else.
template <typename Element> Element* boxAcross(Element& object)
{
    Element* box = inlineBox(object);
    return box && BoxText::runsAcross(*box) ? box : nullptr;
}

/// `object` turned when it is a DrawingML text box set in line (not a group) whose text runs across the box: its
/// extents (and the room its effects take) change sides, its text runs down the box (eaVert) and its insets turn with
/// it, each written out, as LibreOffice keeps them on the box's sides whichever way its text runs: the room before its
/// lines stands above them, the room above its first line on the right, where that line now stands. nullopt for
/// anything else. Only the box turns: a picture or a box in its text keeps its shape.
std::optional<XmlElement> turnedDrawing(const XmlElement& object)
{
    if (!boxAcross(object))
        return std::nullopt;
    XmlElement result = object;
    XmlElement* box = boxAcross(result);
    XmlElement* shape = inlineShape(result);
    const auto swap = [](XmlElement* e, const QString& a, const QString& b) {
        if (!e)
            return;
        const QString first = e->attribute(a);
        const QString second = e->attribute(b);
        if (first.isEmpty() || second.isEmpty())
            return;
        e->setAttribute(a, second);
        e->setAttribute(b, first);
    };
    swap(shape->child(u"wp:extent"), QStringLiteral("cx"), QStringLiteral("cy"));
    XmlElement* effects = shape->child(u"wp:effectExtent");
    swap(effects, QStringLiteral("l"), QStringLiteral("t"));
    swap(effects, QStringLiteral("r"), QStringLiteral("b"));
    XmlElement* properties = box->child(u"wps:spPr");
    XmlElement* frame = properties ? properties->child(u"a:xfrm") : nullptr;
    swap(frame ? frame->child(u"a:ext") : nullptr, QStringLiteral("cx"), QStringLiteral("cy"));
    XmlElement* body = box->child(u"wps:bodyPr");
    body->setAttribute(QStringLiteral("vert"), QStringLiteral("eaVert"));
    const auto inset = [body](const QString& side, qint64 fallback) {
        const QString written = body->attribute(side);
        return written.isEmpty() ? QString::number(fallback) : written;
    };
    const QString left = inset(QStringLiteral("lIns"), BoxText::kSideInset);
    const QString top = inset(QStringLiteral("tIns"), BoxText::kTopInset);
    const QString right = inset(QStringLiteral("rIns"), BoxText::kSideInset);
    const QString bottom = inset(QStringLiteral("bIns"), BoxText::kTopInset);
    body->setAttribute(QStringLiteral("tIns"), left);
    body->setAttribute(QStringLiteral("rIns"), top);
    body->setAttribute(QStringLiteral("bIns"), right);
    body->setAttribute(QStringLiteral("lIns"), bottom);
    return result;
}

/// A VML style without its property `name`; the other properties keep their order.
QString withoutProperty(const QString& style, const QString& name)
{
    QStringList items = style.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    items.removeIf([&](const QString& item) { return item.section(QLatin1Char(':'), 0, 0).trimmed() == name; });
    return items.join(QLatin1Char(';'));
}

/// Whether a box giving its text `held` points across its lines, which it takes `needed` of (BoxText), grows to that:
/// where its text takes more but not clearly more (BoxText::clearlyOverflows), Word showed it all in its narrower
/// faces, where LibreOffice's take a line more and leave the last out; a box that grows with its text (`grows`) grows
/// from an unreadable size too, less than half a line (Word writes such a box at the size it last laid it out at, but
/// the caption it puts under a floating picture at 635 EMU high: no line Word laid out is that low). A box whose text
/// takes clearly more keeps its size: Word hid what it cannot hold too, and OverflowingBoxes tells the teacher.
bool growsToText(const BoxText& text, double needed, double held, double insets, bool grows)
{
    if (needed <= held)
        return false;
    return (grows && held < text.line() / 2 + insets) || !text.clearlyOverflows(needed, held);
}

/// Grows the DrawingML text box `box` drawn in line as `shape` (its wp:inline) across its lines to the room its text
/// takes where growsToText says so; `grows` where it grows with its text. Returns whether it grew.
bool holdText(XmlElement& shape, XmlElement& box, bool grows)
{
    XmlElement* extent = shape.child(u"wp:extent");
    if (!extent)
        return false;
    const auto side
        = [extent](QStringView name) { return double(WordMeasures::emu(extent->attribute(name)).value_or(0)) / 12700; };
    const BoxText text(box);
    const bool across = BoxText::runsAcross(box);
    const double needed = across ? text.heightIn(side(u"cx")) : text.widthDown(side(u"cy"));
    if (!growsToText(text, needed, across ? side(u"cy") : side(u"cx"),
            across ? text.insetsAcross : text.insetsAlong, grows))
        return false;
    const QString heldSide = across ? QStringLiteral("cy") : QStringLiteral("cx");
    const QString grown = QString::number(WordMeasures::boundedEmu(needed * 12700));
    extent->setAttribute(heldSide, grown);
    XmlElement* properties = box.child(u"wps:spPr");
    XmlElement* frame = properties ? properties->child(u"a:xfrm") : nullptr;
    if (XmlElement* ext = frame ? frame->child(u"a:ext") : nullptr)
        ext->setAttribute(heldSide, grown);
    return true;
}

/// Grows the VML text box `shape` (a shape holding a v:textbox) across its lines, its width where its text runs down
/// it (layout-flow), else its height, to the room its text takes where growsToText says so. Returns whether it grew.
bool holdVmlText(XmlElement& shape, bool grows)
{
    const XmlElement* textbox = shape.child(u"v:textbox");
    const QString style = shape.attribute(u"style");
    const std::optional<double> width = WordMeasures::vmlPoints(WordMeasures::vmlProperty(style, u"width"), 0.75);
    const std::optional<double> height = WordMeasures::vmlPoints(WordMeasures::vmlProperty(style, u"height"), 0.75);
    if (!textbox || !width || !height)
        return false;
    const BoxText text = BoxText::ofVml(*textbox);
    const bool across
        = !WordMeasures::vmlProperty(textbox->attribute(u"style"), u"layout-flow").startsWith(u"vertical");
    const double needed = across ? text.heightIn(*width) : text.widthDown(*height);
    if (!growsToText(text, needed, across ? *height : *width, across ? text.insetsAcross : text.insetsAlong, grows))
        return false;
    shape.setAttribute(QStringLiteral("style"),
        withProperty(style, across ? QStringLiteral("height") : QStringLiteral("width"),
            QString::number(needed, 'f', 2) + QStringLiteral("pt")));
    return true;
}

/// Keeps the size of each VML text box in `element` that grows with its text (mso-fit-shape-to-text), each grown first
/// where holdVmlText says so, as the others are, but those of a group (`grouped`), measured in its own units. Returns
/// whether any changed.
bool keepVmlSizes(XmlElement& element, bool grouped)
{
    grouped = grouped || element.name == u"v:group";
    bool changed = false;
    if (XmlElement* textbox = element.child(u"v:textbox")) {
        const QString style = textbox->attribute(u"style");
        const QString fitting = QStringLiteral("mso-fit-shape-to-text");
        const bool grows = !WordMeasures::vmlProperty(style, fitting).isEmpty();
        if (grows) {
            textbox->setAttribute(QStringLiteral("style"), withoutProperty(style, fitting));
            changed = true;
        }
        changed = (!grouped && holdVmlText(element, grows)) || changed;
    }
    for (XmlElement& child : element.children)
        if (!child.isText())
            changed = keepVmlSizes(child, grouped) || changed;
    return changed;
}

/// `object` with each text box that grows with its text (DrawingML's a:spAutoFit, VML's mso-fit-shape-to-text)
/// keeping its size instead, and each text box in line first grown to hold its text where it gives it a little less
/// room than it takes, or far too little and grows with it (holdText, holdVmlText); nullopt when it holds none.
std::optional<XmlElement> keepingSizes(const XmlElement& object)
{
    XmlElement result = object;
    bool changed = false;
    if (XmlElement* box = inlineBox(result)) {
        const XmlElement* body = box->child(u"wps:bodyPr");
        changed = holdText(*inlineShape(result), *box,
            std::any_of(body->children.begin(), body->children.end(),
                [](const XmlElement& c) { return c.name == u"a:spAutoFit"; }));
    }
    changed = keepVmlSizes(result, false) || changed;
    result.forEach([&](XmlElement& e) {
        if (e.name != u"wps:bodyPr")
            return;
        for (XmlElement& fit : e.children)
            if (fit.name == u"a:spAutoFit") {
                fit = XmlElement(QStringLiteral("a:noAutofit"));
                changed = true;
            }
    });
    return changed ? std::optional<XmlElement>(std::move(result)) : std::nullopt;
}

/// Replaces each object of the question, answer and explanation of `quesNos` that `change` returns a new form for.
void changeObjects(
    WordDocument& document, const QStringList& quesNos, std::optional<XmlElement> (*change)(const XmlElement&))
{
    DocModel& model = document.model();
    bool changed = false;
    for (const auto& part : QuestionParts::ranges(model, quesNos)) {
        for (int pos = part->start; pos < part->end; ++pos) {
            const Atom& atom = model.atom(pos);
            if (atom.kind != AtomKind::Object || !atom.xml)
                continue;
            std::optional<XmlElement> object = change(*atom.xml);
            if (!object)
                continue;
            Atom changedAtom = atom;
            changedAtom.xml = std::make_shared<const XmlElement>(std::move(*object));
            WordSpans::replace(model, pos, pos + 1, { std::move(changedAtom) });
            changed = true;
        }
    }
    if (changed)
        document.markDirty();
}

/// Sets each DrawingML text box of a paragraph of [from, to] outside a table that holds such boxes and nothing else
/// but white space in a paragraph of its own, formatted as that one. Returns whether it split any.
bool splitLinesOfBoxes(DocModel& model, int from, int to)
{
    bool changed = false;
    std::vector<int> boxes;
    bool other = false;
    // From the end, so that a split leaves the places of the paragraphs before it as they are.
    for (int pos = std::min(to, model.size() - 1); pos >= from - 1; --pos) {
        const Atom* atom = pos >= from ? &model.atom(pos) : nullptr;
        if (atom && !atom->endsParagraph()) {
            if (atom->kind == AtomKind::Object && atom->xml && boxAcross(*atom->xml))
                boxes.push_back(pos);
            else if (atom->kind != AtomKind::Char || !QChar(atom->ch).isSpace())
                other = true;
            continue;
        }
        // `boxes` holds the boxes of the paragraph after `pos`, last first; its mark follows the first of them.
        if (!other && boxes.size() > 1) {
            int end = boxes.front() + 1;
            while (!model.atom(end).endsParagraph())
                ++end;
            // A copy: each paragraph added moves the model's atoms, and a reference into them would be left behind.
            const Atom ending = model.atom(end);
            // In a table cell a paragraph each makes a row LibreOffice cannot carry on to the next column.
            if (ending.kind == AtomKind::ParagraphEnd && !ending.mark->inCell) {
                auto mark = std::make_shared<MarkInfo>(*ending.mark);
                mark->sectPr.reset();
                for (size_t i = 0; i + 1 < boxes.size(); ++i)
                    WordSpans::replace(model, boxes[i], boxes[i],
                        { Atom::paragraphEnd(std::shared_ptr<const MarkInfo>(mark), ending.rp) });
                changed = true;
            }
        }
        boxes.clear();
        other = false;
    }
    return changed;
}

/// Whether `c` ends a sentence, or closes one (a quotation or bracket after its end).
bool endsSentence(char16_t c) { return QStringView(u"。！？；!?;").contains(QChar(c)); }
bool closesSentence(char16_t c) { return QStringView(u"」』）”’)\"'").contains(QChar(c)); }

/// Where a paragraph of [from, mark) is cut into pieces of at most kLongParagraph characters: after the last end of a
/// sentence in a piece, or, in a piece with none, after its last character; never inside a field or a character
/// written in two units.
std::vector<int> cutsOf(const DocModel& model, int from, int mark)
{
    std::vector<int> cuts;
    int count = 0;
    int depth = 0;
    int sentenceEnd = -1;
    int countAtSentenceEnd = 0;
    for (int pos = from; pos < mark; ++pos) {
        const Atom& atom = model.atom(pos);
        depth += atom.kind == AtomKind::FieldBegin ? 1 : atom.kind == AtomKind::FieldEnd ? -1 : 0;
        if (atom.kind != AtomKind::Char)
            continue;
        ++count;
        if (depth == 0 && (endsSentence(atom.ch) || (closesSentence(atom.ch) && sentenceEnd == pos))) {
            sentenceEnd = pos + 1;
            countAtSentenceEnd = count;
        }
        if (count < kLongParagraph || pos + 1 >= mark)
            continue;
        if (sentenceEnd > (cuts.empty() ? from : cuts.back()) && sentenceEnd < mark) {
            cuts.push_back(sentenceEnd);
            count -= countAtSentenceEnd;
        } else if (depth == 0 && !QChar::isHighSurrogate(atom.ch)) {
            cuts.push_back(pos + 1);
            count = 0;
        }
        sentenceEnd = -1;
    }
    return cuts;
}

/// The properties of a piece of a split paragraph: after the first, its text carries on the paragraph's (no
/// numbering, its style's neither, no first-line indent, no space before); before the last, no space after.
std::shared_ptr<MarkInfo> pieceMark(const MarkInfo& paragraph, bool first, bool last)
{
    auto mark = std::make_shared<MarkInfo>(paragraph);
    if (!last)
        mark->sectPr.reset();
    Props::set(mark->pPr, Props::valElement(QStringLiteral("w:snapToGrid"), QStringLiteral("0")));
    XmlElement spacing = Props::get(mark->pPr, u"w:spacing") ? *Props::get(mark->pPr, u"w:spacing")
                                                             : XmlElement(QStringLiteral("w:spacing"));
    if (!first) {
        // A list of none: a style that numbers its paragraphs would number each piece anew.
        XmlElement unnumbered(QStringLiteral("w:numPr"));
        unnumbered.children.push_back(Props::valElement(QStringLiteral("w:ilvl"), QStringLiteral("0")));
        unnumbered.children.push_back(Props::valElement(QStringLiteral("w:numId"), QStringLiteral("0")));
        Props::set(mark->pPr, std::move(unnumbered));
        Props::remove(mark->pPr, u"w:pageBreakBefore");
        if (const XmlElement* indent = Props::get(mark->pPr, u"w:ind")) {
            XmlElement carried = *indent;
            for (const char16_t* name : { u"w:firstLine", u"w:firstLineChars", u"w:hanging", u"w:hangingChars" })
                carried.removeAttribute(name);
            Props::set(mark->pPr, std::move(carried));
        }
        spacing.setAttribute(QStringLiteral("w:before"), QStringLiteral("0"));
        spacing.removeAttribute(u"w:beforeLines");
        spacing.removeAttribute(u"w:beforeAutospacing");
    }
    if (!last) {
        spacing.setAttribute(QStringLiteral("w:after"), QStringLiteral("0"));
        spacing.removeAttribute(u"w:afterLines");
        spacing.removeAttribute(u"w:afterAutospacing");
    }
    Props::set(mark->pPr, std::move(spacing));
    return mark;
}

/// Has each cell of the row starting at `rowStart` that carries on a merge down its table start one instead: the row
/// opens a piece of the table, and the rows merged with it follow it there.
void startMergesAt(DocModel& model, int rowStart)
{
    const std::vector<TableLayout> tables = model.tables(rowStart, rowStart);
    if (tables.empty())
        return;
    for (const TableLayout::Row& row : tables.front().rows) {
        if (row.start != rowStart)
            continue;
        for (const int cellEnd : row.cellEnds) {
            const XmlElement* merge = Props::get(model.atom(cellEnd).mark->tcPr, u"w:vMerge");
            if (!merge || merge->attribute(u"w:val") == u"restart")
                continue;
            auto mark = std::make_shared<MarkInfo>(*model.atom(cellEnd).mark);
            Props::set(mark->tcPr, Props::valElement(QStringLiteral("w:vMerge"), QStringLiteral("restart")));
            model.setMark(cellEnd, std::move(mark));
        }
    }
}

/// Where the rows of [from, to] are cut into tables of at most kLongTableRows rows and kLongParagraph characters: the
/// starts of the rows that open a new piece, in a table that does not float.
std::vector<int> tableCutsOf(const DocModel& model, int from, int to)
{
    std::vector<int> cuts;
    int rowStart = from;
    int rows = 0;
    int chars = 0;
    int rowChars = 0;
    for (int pos = from; pos <= to && pos < model.size(); ++pos) {
        const Atom& atom = model.atom(pos);
        if (atom.kind == AtomKind::Char) {
            ++rowChars;
        } else if (atom.kind == AtomKind::RowEnd) {
            const bool floats = atom.row && atom.row->table && Props::get(atom.row->table->tblPr, u"w:tblpPr");
            if (rows > 0 && !floats && (rows + 1 > kLongTableRows || chars + rowChars > kLongParagraph)) {
                cuts.push_back(rowStart);
                rows = 0;
                chars = 0;
            }
            ++rows;
            chars += rowChars;
            rowChars = 0;
            rowStart = pos + 1;
        } else if (atom.kind == AtomKind::ParagraphEnd && !atom.mark->inCell) {
            rows = chars = rowChars = 0;
            rowStart = pos + 1;
        }
    }
    return cuts;
}

/// A horizontal rule's look as a paragraph border: its thickness in eighths of a point and its colour.
struct Rule
{
    int eighths = 12;
    QString color = QStringLiteral("A0A0A0");
};

/// The colour #RRGGBB at the head of a VML colour ("#205867 [1608]" names a theme colour after it) as a border's
/// colour, or `fallback`.
QString borderColour(const QString& colour, const QString& fallback)
{
    static const QRegularExpression hex(QStringLiteral("^#([0-9a-fA-F]{6})\\b"));
    const QRegularExpressionMatch match = hex.match(colour.trimmed());
    return match.hasMatch() ? match.captured(1).toUpper() : fallback;
}

/// The shortest VML line that separates text rather than belongs to a drawing, points: four inches, most of the
/// text's width on a page of Word's margins, as a form's line across its table runs. A shorter one (a line 5 cm long
/// to measure, say) stays as drawn.
constexpr double kSeparatorLength = 288;

int eighths(double points) { return std::clamp(int(std::lround(points * 8)), 2, 96); }

/// The rule `object` draws when it is a horizontal rule (a VML shape marked o:hr) or a straight line across set in line
/// (a VML connector no higher than 0, as a floating line set in line is, or a VML line at least kSeparatorLength long
/// whose ends stand less than a point apart up the page), else nullopt. Word draws a rule without a fill colour in its
/// grey, 1.5 points thick unless the style says otherwise; a line in black, 0.75 points thick unless it says otherwise.
std::optional<Rule> horizontalRule(const XmlElement& object)
{
    if (object.name != u"w:pict")
        return std::nullopt;
    for (const XmlElement& shape : object.children) {
        if (shape.isText())
            continue;
        const QString style = shape.attribute(u"style");
        const QString marked = shape.attribute(u"o:hr");
        if (marked == u"t" || marked == u"true") {
            Rule rule;
            if (const std::optional<double> height
                = WordMeasures::vmlPoints(WordMeasures::vmlProperty(style, u"height"), 0.75))
                rule.eighths = eighths(*height);
            rule.color = borderColour(shape.attribute(u"fillcolor"), rule.color);
            return rule;
        }
        // A line across: a straight connector no higher than 0, or a VML line drawn between its two ends.
        std::optional<double> width;
        std::optional<double> height;
        if (shape.name == u"v:line") {
            const std::optional<QPointF> from = WordMeasures::vmlPoint(shape.attribute(u"from", QStringLiteral("0,0")));
            const std::optional<QPointF> to = WordMeasures::vmlPoint(shape.attribute(u"to", QStringLiteral("10,10")));
            if (from && to && std::abs(to->x() - from->x()) >= kSeparatorLength) {
                width = std::abs(to->x() - from->x());
                height = std::abs(to->y() - from->y()) < 1 ? 0 : std::abs(to->y() - from->y());
            }
        } else if (shape.attribute(u"type") == u"#_x0000_t32" || shape.attribute(u"o:connectortype") == u"straight") {
            width = WordMeasures::vmlPoints(WordMeasures::vmlProperty(style, u"width"), 0.75);
            height = WordMeasures::vmlPoints(WordMeasures::vmlProperty(style, u"height"), 0.75);
        }
        if (WordMeasures::vmlProperty(style, u"position") != u"absolute" && width && *width > 0 && height
            && *height == 0) {
            const std::optional<double> weight = WordMeasures::vmlPoints(shape.attribute(u"strokeweight"), 0.75);
            return Rule { eighths(weight.value_or(0.75)),
                borderColour(shape.attribute(u"strokecolor"), QStringLiteral("000000")) };
        }
    }
    return std::nullopt;
}

/// Draws the rules of the paragraphs [whole.from, whole.to] as their left borders, from the last paragraph so that
/// a rule taken out leaves the places before it as they are.
bool rulesToBorders(DocModel& model, const ParagraphRange& whole)
{
    bool changed = false;
    for (int pos = std::min(whole.to, model.size() - 1); pos >= whole.from; --pos) {
        if (model.atom(pos).isMark()) {
            std::optional<Rule> rule;
            for (int k = pos - 1; k >= whole.from && !model.atom(k).endsParagraph(); --k) {
                const Atom& inner = model.atom(k);
                if (inner.kind != AtomKind::Object || !inner.xml)
                    continue;
                if (std::optional<Rule> found = horizontalRule(*inner.xml)) {
                    rule = found;
                    WordSpans::replace(model, k, k + 1, {});
                    --pos;
                }
            }
            if (!rule)
                continue;
            auto mark = std::make_shared<MarkInfo>(*model.atom(pos).mark);
            const XmlElement* existing = Props::get(mark->pPr, u"w:pBdr");
            XmlElement borders = existing ? *existing : XmlElement(QStringLiteral("w:pBdr"));
            XmlElement left(QStringLiteral("w:left"));
            left.setAttribute(QStringLiteral("w:val"), QStringLiteral("single"));
            left.setAttribute(QStringLiteral("w:sz"), QString::number(rule->eighths));
            left.setAttribute(QStringLiteral("w:space"), QStringLiteral("1"));
            left.setAttribute(QStringLiteral("w:color"), rule->color);
            Props::set(borders, std::move(left));
            Props::set(mark->pPr, std::move(borders));
            model.setMark(pos, std::move(mark));
            changed = true;
        }
    }
    return changed;
}

/// Runs `split` over the whole paragraphs of each part of `quesNos`, from the last part, so that what it inserts
/// leaves the places of the parts before it as they are; `split` says whether it changed the model.
template <class Split> void splitParts(WordDocument& document, const QStringList& quesNos, Split split)
{
    DocModel& model = document.model();
    std::vector<std::pair<int, int>> parts;
    for (const auto& part : QuestionParts::ranges(model, quesNos))
        parts.emplace_back(part->start, part->end);
    std::sort(parts.begin(), parts.end(), std::greater<>());
    bool changed = false;
    for (const auto& [start, end] : parts)
        changed = split(model, model.paragraphRange(start, end)) || changed;
    if (changed)
        document.markDirty();
}

/// Whether Word sets `c` in a run's complex-script font as a letter of a right-to-left script: Hebrew, Arabic,
/// Syriac, Thaana, N'Ko and their presentation forms.
bool rightToLeftLetter(char16_t c)
{
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

/// The complex-script font of the paper's text where a run names none.
const QString kPaperComplexFont = QStringLiteral("Times New Roman");

/// How far `object` (a run's w:drawing, w:object or w:pict, or alternate content Word chose one of) stands across
/// vertical lines, points: its width; 0 where it gives none.
double widthAcross(const XmlElement& object)
{
    if (const XmlElement* shape = inlineShape(object)) {
        const XmlElement* extent = shape->child(u"wp:extent");
        return extent ? double(WordMeasures::emu(extent->attribute(u"cx")).value_or(0)) / 12700 : 0;
    }
    if (object.name != u"w:pict" && object.name != u"w:object")
        return 0;
    for (const XmlElement& shape : object.children)
        if (!shape.isText())
            if (const std::optional<double> width
                = WordMeasures::vmlPoints(WordMeasures::vmlProperty(shape.attribute(u"style"), u"width"), 0.75))
                return *width;
    return 0;
}

/// `pPr` with its lines at least as high as it writes them exactly, where they are lower than `widest` points (the
/// widest object of the paragraph across its lines); nullopt where its lines are not written exactly so low.
std::optional<XmlElement> linesHolding(const XmlElement& pPr, double widest)
{
    const XmlElement* spacing = Props::get(pPr, u"w:spacing");
    if (!spacing || spacing->attribute(u"w:lineRule") != u"exact"
        || WordMeasures::twipsOf(spacing, u"w:line") / 20.0 + 1 >= widest)
        return std::nullopt;
    XmlElement held = pPr;
    XmlElement atLeast = *spacing;
    atLeast.setAttribute(QStringLiteral("w:lineRule"), QStringLiteral("atLeast"));
    Props::set(held, std::move(atLeast));
    return held;
}

/// Lets the lines of each paragraph of `element`, XML kept whole (a nested table), hold its objects (linesHolding).
/// Returns whether any changed.
bool holdObjectsIn(XmlElement& element)
{
    if (element.name == u"w:r")
        return false;
    if (element.name != u"w:p") {
        bool changed = false;
        for (XmlElement& child : element.children)
            if (!child.isText())
                changed = holdObjectsIn(child) || changed;
        return changed;
    }
    double widest = 0;
    element.forEach([&widest](const XmlElement& e) { widest = std::max(widest, widthAcross(e)); });
    XmlElement* pPr = element.child(u"w:pPr");
    std::optional<XmlElement> held = pPr && widest > 0 ? linesHolding(*pPr, widest) : std::nullopt;
    if (held)
        *pPr = std::move(*held);
    return held.has_value();
}

} // namespace

Atom tableSeparator()
{
    auto mark = std::make_shared<MarkInfo>(*tableSeparatorMark());
    Props::set(mark->pPr, Props::valElement(QStringLiteral("w:snapToGrid"), QStringLiteral("0")));
    auto rp = std::make_shared<XmlElement>(QStringLiteral("w:rPr"));
    Props::set(*rp, Props::valElement(QStringLiteral("w:sz"), QStringLiteral("2")));
    Props::set(*rp, Props::valElement(QStringLiteral("w:szCs"), QStringLiteral("2")));
    return Atom::paragraphEnd(std::move(mark), std::move(rp));
}

void turnVmlBoxes(WordDocument& document, const QStringList& quesNos) { changeObjects(document, quesNos, turned); }

void splitSharedTextBoxes(WordDocument& document, const QStringList& quesNos)
{
    splitParts(document, quesNos,
        [](DocModel& model, const ParagraphRange& whole) { return splitLinesOfBoxes(model, whole.from, whole.to); });
}

void turnLoneTextBoxes(WordDocument& document, const QStringList& quesNos)
{
    DocModel& model = document.model();
    bool changed = false;
    for (const auto& part : QuestionParts::ranges(model, quesNos)) {
        const ParagraphRange whole = model.paragraphRange(part->start, part->end);
        int lone = -1;
        bool other = false;
        for (int pos = whole.from; pos <= whole.to && pos < model.size(); ++pos) {
            const Atom& atom = model.atom(pos);
            if (!atom.endsParagraph()) {
                if (atom.kind == AtomKind::Object || atom.kind == AtomKind::ParagraphObject) {
                    other = other || lone >= 0;
                    lone = pos;
                } else if (atom.kind == AtomKind::Char && !QChar(atom.ch).isSpace()) {
                    other = true;
                }
                continue;
            }
            if (lone >= 0 && !other && model.atom(lone).xml)
                if (std::optional<XmlElement> object = turnedDrawing(*model.atom(lone).xml)) {
                    Atom changedAtom = model.atom(lone);
                    changedAtom.xml = std::make_shared<const XmlElement>(std::move(*object));
                    WordSpans::replace(model, lone, lone + 1, { std::move(changedAtom) });
                    changed = true;
                }
            lone = -1;
            other = false;
        }
    }
    if (changed)
        document.markDirty();
}

void keepTextBoxSizes(WordDocument& document, const QStringList& quesNos)
{
    changeObjects(document, quesNos, keepingSizes);
}

void setRightToLeftFaces(WordDocument& document, const QStringList& quesNos)
{
    DocModel& model = document.model();
    bool changed = false;
    for (const auto& part : QuestionParts::ranges(model, quesNos)) {
        const int end = part->end;
        for (int from = part->start; from < end;) {
            // One run: the atoms that share its properties.
            const PropsPtr rp = model.atom(from).rp;
            int to = from;
            std::vector<char16_t> letters;
            for (; to < end && model.atom(to).rp == rp; ++to)
                if (model.atom(to).kind == AtomKind::Char && rightToLeftLetter(model.atom(to).ch))
                    letters.push_back(model.atom(to).ch);
            if (!letters.empty()) {
                std::sort(letters.begin(), letters.end());
                letters.erase(std::unique(letters.begin(), letters.end()), letters.end());
                const XmlElement* fonts = Props::get(*rp, u"w:rFonts");
                const QString named
                    = fonts && fonts->hasAttribute(u"w:cs") ? fonts->attribute(u"w:cs") : kPaperComplexFont;
                const QString face = PreviewFonts::faceWithLetters(
                    named, QString(reinterpret_cast<const QChar*>(letters.data()), qsizetype(letters.size())));
                if (!face.isEmpty()) {
                    model.transformRunProps(from, to, [&face](const XmlElement& old) {
                        XmlElement rPr = old;
                        XmlElement written = Props::get(rPr, u"w:rFonts") ? *Props::get(rPr, u"w:rFonts")
                                                                           : XmlElement(QStringLiteral("w:rFonts"));
                        written.removeAttribute(u"w:cstheme");
                        written.setAttribute(QStringLiteral("w:cs"), face);
                        Props::set(rPr, std::move(written));
                        return rPr;
                    });
                    changed = true;
                }
            }
            from = to;
        }
    }
    if (changed)
        document.markDirty();
}

void setEquationsAcross(WordDocument& document, const QStringList& quesNos)
{
    DocModel& model = document.model();
    bool changed = false;
    for (const auto& part : QuestionParts::ranges(model, quesNos)) {
        const ParagraphRange whole = model.paragraphRange(part->start, part->end);
        bool equation = false;
        bool text = false;
        for (int pos = whole.from; pos <= whole.to && pos < model.size(); ++pos) {
            const Atom& atom = model.atom(pos);
            if (!atom.isMark()) {
                if (atom.kind == AtomKind::ParagraphObject && atom.xml
                    && (atom.xml->name == u"m:oMathPara" || atom.xml->name == u"m:oMath"))
                    equation = true;
                else if ((atom.kind == AtomKind::Char && !QChar(atom.ch).isSpace()) || atom.kind == AtomKind::Object)
                    text = true;
                continue;
            }
            if (equation && !text) {
                auto mark = std::make_shared<MarkInfo>(*atom.mark);
                Props::set(mark->pPr, Props::valElement(QStringLiteral("w:textDirection"), QStringLiteral("lrTb")));
                model.setMark(pos, std::move(mark));
                changed = true;
            }
            equation = text = false;
        }
    }
    if (changed)
        document.markDirty();
}

void letLinesHoldObjects(WordDocument& document, const QStringList& quesNos)
{
    DocModel& model = document.model();
    bool changed = false;
    for (const auto& part : QuestionParts::ranges(model, quesNos)) {
        const ParagraphRange whole = model.paragraphRange(part->start, part->end);
        double widest = 0;
        for (int pos = whole.from; pos <= whole.to && pos < model.size(); ++pos) {
            const Atom& atom = model.atom(pos);
            if (atom.kind == AtomKind::Object && atom.xml) {
                widest = std::max(widest, widthAcross(*atom.xml));
            } else if (atom.kind == AtomKind::Block && atom.xml) {
                XmlElement block = *atom.xml;
                if (holdObjectsIn(block)) {
                    Atom held = atom;
                    held.xml = std::make_shared<const XmlElement>(std::move(block));
                    WordSpans::replace(model, pos, pos + 1, { std::move(held) });
                    changed = true;
                }
            } else if (atom.endsParagraph()) {
                if (std::optional<XmlElement> held = atom.isMark() ? linesHolding(atom.mark->pPr, widest) : std::nullopt) {
                    auto mark = std::make_shared<MarkInfo>(*atom.mark);
                    mark->pPr = std::move(*held);
                    model.setMark(pos, std::move(mark));
                    changed = true;
                }
                widest = 0;
            }
        }
    }
    if (changed)
        document.markDirty();
}

void drawRulesAsBorders(WordDocument& document, const QStringList& quesNos)
{
    splitParts(document, quesNos, rulesToBorders);
}

void writeTableStyles(WordDocument& document, const QStringList& quesNos)
{
    DocModel& model = document.model();
    for (const auto& part : QuestionParts::ranges(model, quesNos)) {
        const ParagraphRange whole = model.paragraphRange(part->start, part->end);
        WordTableStyles::writeDirect(document, whole.from, whole.to + 1);
    }
}

void splitLongParagraphs(WordDocument& document, const QStringList& quesNos)
{
    splitParts(document, quesNos, [](DocModel& model, const ParagraphRange& whole) {
        bool changed = false;
        // From the last paragraph, so that a split leaves the places of those before it as they are.
        for (int mark = std::min(whole.to, model.size() - 1); mark >= whole.from; --mark) {
            const Atom& ending = model.atom(mark);
            if (ending.kind != AtomKind::ParagraphEnd || ending.mark->inCell)
                continue;
            int from = mark;
            while (from > whole.from && !model.atom(from - 1).endsParagraph())
                --from;
            const std::vector<int> cuts = cutsOf(model, from, mark);
            if (cuts.empty())
                continue;
            const MarkInfo paragraph = *ending.mark;
            const PropsPtr rp = ending.rp;
            model.setMark(mark, pieceMark(paragraph, false, true));
            for (size_t i = cuts.size(); i-- > 0;)
                WordSpans::replace(
                    model, cuts[i], cuts[i], { Atom::paragraphEnd(pieceMark(paragraph, i == 0, false), rp) });
            changed = true;
            mark = from;
        }
        return changed;
    });
}

void splitLongTables(WordDocument& document, const QStringList& quesNos)
{
    splitParts(document, quesNos, [](DocModel& model, const ParagraphRange& whole) {
        const std::vector<int> cuts = tableCutsOf(model, whole.from, whole.to);
        // From the last cut, so that a separator leaves the places of those before it as they are.
        for (auto cut = cuts.rbegin(); cut != cuts.rend(); ++cut) {
            startMergesAt(model, *cut);
            WordSpans::replace(model, *cut, *cut, { tableSeparator() });
        }
        return !cuts.empty();
    });
}

} // namespace VerticalObjects
