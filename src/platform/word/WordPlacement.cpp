/*
 * Turns floating objects, floating tables and frames into in-line ones within a range, and shrinks
 * in-line VML shapes to a given width. An object here is a DrawingML drawing with a wp:anchor, a
 * VML shape whose style positions it, or alternate content whose chosen alternative is one of
 * these. isFloating and inLine classify and convert one object's XML without touching the
 * document. setInLine walks a range's atoms and swaps each floating object for its in-line copy,
 * either where it stands or in a new paragraph after its own. The other editing functions change
 * atoms, row table info or paragraph marks, and mark the document dirty only when something
 * changed; unplaceable reports the objects that inLine cannot convert.
 */
#include "platform/word/WordPlacement.h"

#include "platform/word/DocModel.h"
#include "platform/word/WordEnums.h"
#include "platform/word/WordDocument.h"
#include "platform/word/WordFormat.h"
#include "platform/word/WordMeasures.h"
#include "platform/word/WordRange.h"

#include <algorithm>
#include <memory>
#include <tuple>

namespace WordPlacement {

namespace {

/// The VML style properties that place a shape apart from the text; without them it stands in line.
const QStringList kVmlPosition = { QStringLiteral("position"), QStringLiteral("left"), QStringLiteral("top"),
    QStringLiteral("margin-left"), QStringLiteral("margin-top"), QStringLiteral("margin-right"),
    QStringLiteral("margin-bottom"), QStringLiteral("z-index"), QStringLiteral("mso-position-horizontal"),
    QStringLiteral("mso-position-horizontal-relative"), QStringLiteral("mso-position-vertical"),
    QStringLiteral("mso-position-vertical-relative"), QStringLiteral("mso-left-percent"),
    QStringLiteral("mso-top-percent"), QStringLiteral("mso-wrap-distance-left"),
    QStringLiteral("mso-wrap-distance-top"), QStringLiteral("mso-wrap-distance-right"),
    QStringLiteral("mso-wrap-distance-bottom"), QStringLiteral("flip") };

/// The attributes of wp:anchor that wp:inline also has.
const QStringList kInlineAttributes = { QStringLiteral("distT"), QStringLiteral("distB"), QStringLiteral("distL"),
    QStringLiteral("distR"), QStringLiteral("wp14:anchorId"), QStringLiteral("wp14:editId") };

/// The children of wp:anchor that wp:inline also has, in its order.
const QStringList kInlineChildren = { QStringLiteral("wp:extent"), QStringLiteral("wp:effectExtent"),
    QStringLiteral("wp:docPr"), QStringLiteral("wp:cNvGraphicFramePr"), QStringLiteral("a:graphic") };

using Style = std::vector<std::pair<QString, QString>>;

// Splits a CSS-like style on ';' into name and value pairs, in order, with names trimmed and
// lower-cased and values trimmed. An item without a colon, or with the colon first, is dropped,
// and duplicates are kept: "Width:36pt; ;height" gives only ("width", "36pt").
Style parseStyle(const QString& style)
{
    Style parsed;
    for (const QString& item : style.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype colon = item.indexOf(QLatin1Char(':'));
        if (colon > 0)
            parsed.emplace_back(item.left(colon).trimmed().toLower(), item.mid(colon + 1).trimmed());
    }
    return parsed;
}

// Rebuilds style text from the pairs in their order with no spaces, so parsing and then joining
// keeps the properties' order while lower-casing their names.
QString joinStyle(const Style& style)
{
    QStringList items;
    for (const auto& [name, value] : style)
        items << name + QLatin1Char(':') + value;
    return items.join(QLatin1Char(';'));
}

// Gives the value of the first pair whose name matches exactly, so names must be passed in lower
// case as parseStyle stores them; gives a null string when there is none.
QString styleValue(const Style& style, const QString& name)
{
    const auto it = std::find_if(style.begin(), style.end(), [&](const auto& item) { return item.first == name; });
    return it == style.end() ? QString() : it->second;
}

/// A VML size in points; nullopt for a relative, unreadable or negative one. A bare number counts pixels.
std::optional<double> vmlLength(const QString& value)
{
    // Bare numbers count as CSS pixels at 0.75 points each, so "48" gives 36 points; a negative
    // size is rejected here as well as an unreadable one.
    const std::optional<double> points = WordMeasures::vmlPoints(value, 0.75);
    return points && *points >= 0 ? points : std::nullopt;
}

/// The shape a w:pict or w:object draws: its first element that is not a shape type or the object's data.
XmlElement* vmlShape(XmlElement& object)
{
    // Skips text nodes, v:shapetype (a template, not a drawn shape) and any element without the v:
    // prefix; the first element that remains is the shape.
    for (XmlElement& c : object.children) {
        if (!c.isText() && c.name.startsWith(u"v:") && c.name != u"v:shapetype")
            return &c;
    }
    return nullptr;
}

const XmlElement* vmlShape(const XmlElement& object) { return vmlShape(const_cast<XmlElement&>(object)); }

bool isVml(const XmlElement& object) { return object.name == u"w:pict" || object.name == u"w:object"; }

/// The alternative of alternate content that a paper keeps: Word's own choice when it holds a drawing, else the
/// fallback.
const XmlElement* chosen(const XmlElement& alternate)
{
    // Searches mc:Choice and mc:Fallback in document order and takes the first w:drawing or VML
    // child. A Choice holding one therefore wins, and a Choice without one falls through to the
    // Fallback; children of any other name are ignored.
    for (const XmlElement& c : alternate.children) {
        if (c.name != u"mc:Choice" && c.name != u"mc:Fallback")
            continue;
        for (const XmlElement& content : c.children) {
            if (content.name == u"w:drawing" || isVml(content))
                return &content;
        }
    }
    return nullptr;
}

// A VML object floats when its shape's style has position:absolute, in any case, or names a
// horizontal or vertical anchor with mso-position-*-relative. An object with no shape counts as in
// line.
bool vmlFloats(const XmlElement& object)
{
    const XmlElement* shape = vmlShape(object);
    if (!shape)
        return false;
    const Style style = parseStyle(shape->attribute(u"style"));
    return styleValue(style, QStringLiteral("position")).compare(u"absolute", Qt::CaseInsensitive) == 0
        || !styleValue(style, QStringLiteral("mso-position-horizontal-relative")).isEmpty()
        || !styleValue(style, QStringLiteral("mso-position-vertical-relative")).isEmpty();
}

// A drawing with no wp:anchor is already in line and is returned unchanged. An anchored drawing
// becomes a copy whose anchor is replaced by a wp:inline. That inline keeps only the attributes
// and children that wp:inline also has, plus namespace declarations, so position, wrap and overlap
// settings go.
std::optional<XmlElement> drawingInLine(const XmlElement& drawing)
{
    const XmlElement* anchor = drawing.child(u"wp:anchor");
    if (!anchor)
        return drawing;
    const XmlElement* extent = anchor->child(u"wp:extent");
    // Without a positive extent the inline copy would have no size, so the drawing cannot be
    // placed; unplaceable reports these objects through the nullopt.
    if (!extent || extent->attribute(u"cx").toLongLong() <= 0 || extent->attribute(u"cy").toLongLong() <= 0)
        return std::nullopt;
    XmlElement shape(QStringLiteral("wp:inline"));
    for (const auto& [name, value] : anchor->attributes) {
        if (kInlineAttributes.contains(name) || name.startsWith(u"xmlns"))
            shape.setAttribute(name, value);
    }
    for (const QString& name : kInlineChildren) {
        if (const XmlElement* c = anchor->child(name))
            shape.children.push_back(*c);
    }
    // A text box grows with its text: given the column's width, it keeps its text at its size on more lines.
    shape.forEach([](XmlElement& e) {
        if (e.name != u"wps:bodyPr")
            return;
        // Removes every autofit choice before adding one a:spAutoFit, so a body that already had
        // one ends up with exactly one.
        std::erase_if(e.children, [](const XmlElement& c) {
            return c.name == u"a:noAutofit" || c.name == u"a:normAutofit" || c.name == u"a:spAutoFit";
        });
        e.children.push_back(XmlElement(QStringLiteral("a:spAutoFit")));
    });
    // Copies the whole w:drawing so that its other children stay, then swaps each wp:anchor child
    // for the built inline.
    XmlElement placed = drawing;
    std::replace_if(
        placed.children.begin(), placed.children.end(), [](const XmlElement& c) { return c.name == u"wp:anchor"; },
        shape);
    return placed;
}

// Works on a copy of the object, and an object with no shape is returned as it is. Both the width
// and the height must be readable, absolute and non-negative, otherwise the object cannot be
// placed.
std::optional<XmlElement> vmlInLine(const XmlElement& object)
{
    XmlElement placed = object;
    XmlElement* shape = vmlShape(placed);
    if (!shape)
        return placed;
    Style style = parseStyle(shape->attribute(u"style"));
    if (!vmlLength(styleValue(style, QStringLiteral("width")))
        || !vmlLength(styleValue(style, QStringLiteral("height"))))
        return std::nullopt;
    // Drops every positioning property and keeps the rest in order:
    // "position:absolute;margin-left:10pt;width:100pt;height:50pt" becomes
    // "width:100pt;height:50pt".
    std::erase_if(style, [](const auto& item) { return kVmlPosition.contains(item.first); });
    shape->setAttribute(QStringLiteral("style"), joinStyle(style));
    std::erase_if(shape->children, [](const XmlElement& c) { return c.name == u"w10:wrap" || c.name == u"w10:anchorlock"; });
    if (XmlElement* box = shape->child(u"v:textbox")) {
        Style boxStyle = parseStyle(box->attribute(u"style"));
        std::erase_if(boxStyle, [](const auto& item) { return item.first == u"mso-fit-shape-to-text"; });
        // Replaces any earlier fit setting with mso-fit-shape-to-text:t placed last, so the box
        // grows with its text in the same way a:spAutoFit does for drawings.
        boxStyle.emplace_back(QStringLiteral("mso-fit-shape-to-text"), QStringLiteral("t"));
        box->setAttribute(QStringLiteral("style"), joinStyle(boxStyle));
    }
    return placed;
}

/// `value` twips scaled by `factor`, for a width attribute written in twips.
QString scaledTwips(const QString& value, double factor) { return QString::number(qRound(value.toDouble() * factor)); }

/// Narrows the tables of a text box's content by `factor`: their widths, grid columns and cell widths in twips.
void narrowTables(XmlElement& content, double factor)
{
    // A width with no w:type defaults to dxa and counts as twips, while pct and auto widths are
    // left alone. Grid columns are always in twips and are scaled whatever their type; with a
    // factor of 0.5, a w:w of "2880" becomes "1440".
    content.forEach([factor](XmlElement& e) {
        const bool twips = e.attribute(u"w:type", QStringLiteral("dxa")) == u"dxa";
        if ((e.name == u"w:tblW" || e.name == u"w:tcW") && twips && e.hasAttribute(u"w:w"))
            e.setAttribute(QStringLiteral("w:w"), scaledTwips(e.attribute(u"w:w"), factor));
        else if (e.name == u"w:gridCol" && e.hasAttribute(u"w:w"))
            e.setAttribute(QStringLiteral("w:w"), scaledTwips(e.attribute(u"w:w"), factor));
    });
}

/// `pPr` without a number, its own or its style's, at `left` points with no first-line indent: where the lines of
/// its paragraph's text stood, which a number's level may have set.
void unnumbered(XmlElement& pPr, double left)
{
    // A w:numId of 0 in the paragraph's own properties turns numbering off, including a number
    // that its style would give.
    XmlElement numPr(QStringLiteral("w:numPr"));
    XmlElement numId(QStringLiteral("w:numId"));
    numId.setAttribute(QStringLiteral("w:val"), QStringLiteral("0"));
    numPr.children.push_back(std::move(numId));
    Props::set(pPr, std::move(numPr));
    // Starts from the paragraph's own w:ind when it has one, so its right indent and any other
    // attributes stay.
    XmlElement ind = Props::get(pPr, u"w:ind") ? *Props::get(pPr, u"w:ind") : XmlElement(QStringLiteral("w:ind"));
    // Removes the character-based, start and hanging attributes, which would otherwise compete
    // with the w:left and w:firstLine set below.
    for (const char16_t* name :
        { u"w:leftChars", u"w:startChars", u"w:start", u"w:hanging", u"w:hangingChars", u"w:firstLineChars" })
        ind.removeAttribute(name);
    // Converts points to twips at 20 per point: a left of 18pt is written as "360".
    ind.setAttribute(QStringLiteral("w:left"), QString::number(qRound(left * 20)));
    ind.setAttribute(QStringLiteral("w:firstLine"), QStringLiteral("0"));
    Props::set(pPr, std::move(ind));
}

/// Style values in points, written as Word writes them.
QString points(double value) { return QString::number(value, 'g', 6) + QStringLiteral("pt"); }

} // namespace

// Drawings float when anchored, VML objects float according to their shape's style, and alternate
// content floats according to the alternative it chooses. Any other element counts as in line.
bool isFloating(const XmlElement& object)
{
    if (object.name == u"w:drawing")
        return object.child(u"wp:anchor") != nullptr;
    if (isVml(object))
        return vmlFloats(object);
    if (object.name == u"mc:AlternateContent") {
        const XmlElement* content = chosen(object);
        return content && isFloating(*content);
    }
    return false;
}

// For alternate content, the in-line form of the chosen alternative stands for the whole element,
// so the other alternatives are dropped; there is no result when nothing is chosen. A VML object
// already in line and any other element are returned unchanged. Nullopt means the object's size
// cannot be read.
std::optional<XmlElement> inLine(const XmlElement& object)
{
    if (object.name == u"mc:AlternateContent") {
        const XmlElement* content = chosen(object);
        return content ? inLine(*content) : std::nullopt;
    }
    if (object.name == u"w:drawing")
        return drawingInLine(object);
    if (isVml(object) && vmlFloats(object))
        return vmlInLine(object);
    return object;
}

// Replaces each floating object in the range with its in-line form; objects that inLine cannot
// convert are left floating. The range's end is read on each pass, so the loop follows the
// erasures and insertions it makes.
void setInLine(WordRange range)
{
    DocModel& model = range.model();
    bool changed = false;
    // The objects set apart from one paragraph follow it in their order: each after the one before.
    int apartFrom = -1; ///< the mark of the paragraph whose objects were last set apart
    int apartEnd = -1; ///< where the paragraphs set apart from it end
    for (int pos = range.Start(); pos < range.End(); ++pos) {
        const Atom& atom = model.atom(pos);
        if (atom.kind != AtomKind::Object || !atom.xml || !isFloating(*atom.xml))
            continue;
        std::optional<XmlElement> placed = inLine(*atom.xml);
        if (!placed)
            continue;
        // In a paragraph of its own after its paragraph: other office software draws the text of a text box in line
        // with other text at the start of its paragraph, over that text. The new paragraph is its paragraph's without
        // a number; a paragraph that ends a cell or a section, or the story, keeps the object where it stands.
        const PropsPtr format = atom.rp;
        // True when an atom other than a break comes before the object in its paragraph, or when
        // the next atom does not end the paragraph. An object alone in its paragraph, or at its
        // end right after a break, is replaced where it stands.
        const bool besideText = (pos > model.paragraphStart(pos) && model.atom(pos - 1).kind != AtomKind::Break)
            || !model.atom(pos + 1).endsParagraph();
        const int mark = model.paragraphEnd(pos);
        const Atom& end = model.atom(mark);
        const bool followsOneSetApart = mark == apartFrom;
        if ((besideText || followsOneSetApart) && end.kind == AtomKind::ParagraphEnd && !end.mark->sectPr
            && mark < model.storyEnd()) {
            // The new paragraph end copies the original mark's info, so the object's paragraph
            // gets the same paragraph properties except numbering. The object's own run format
            // goes with it.
            auto own = std::make_shared<MarkInfo>(*end.mark);
            unnumbered(own->pPr, range.document().Range(mark, mark).ParagraphFormat().LeftIndent());
            std::vector<Atom> atoms { Atom::object(std::move(*placed), format),
                Atom::paragraphEnd(std::move(own), end.rp) };
            // Example: with the mark at 10 and an object at 4, erasing the object moves the mark
            // to 9, and the new pair goes in at 10 and 11, giving apartFrom 9 and apartEnd 12. A
            // later object of that paragraph then finds its mark at 9; once it is erased, its pair
            // goes in at apartEnd - 1 = 11, after the first pair.
            const int at = followsOneSetApart ? apartEnd - 1 : mark;
            model.erase(pos, pos + 1);
            // A part (a question, an answer) that ends with the paragraph holds the object's paragraph too.
            std::vector<std::shared_ptr<LiveRange>> endingThere;
            for (const Bookmark& bookmark : model.bookmarks())
                if (bookmark.range->end == at && bookmark.range->start < at)
                    endingThere.push_back(bookmark.range);
            model.insert(at, std::move(atoms));
            // Bookmarks that ended at the insertion point are extended over the two inserted
            // atoms.
            for (const auto& range : endingThere)
                range->end = at + 2;
            apartFrom = mark - 1;
            apartEnd = at + 2;
            // Makes the loop look again at pos, which now holds the atom that followed the erased
            // object.
            --pos;
        } else {
            std::vector<Atom> atoms { Atom::object(std::move(*placed), format) };
            WordSpans::replace(model, pos, pos + 1, std::move(atoms));
        }
        changed = true;
    }
    if (changed)
        range.document().markDirty();
}

// Replaces alternate content whose chosen alternative is an in-line drawing holding a wps:txbx
// with that drawing alone, keeping the run format. Anchored drawings and alternatives without a
// text box are left as they are.
void chooseTextBoxes(WordRange range)
{
    DocModel& model = range.model();
    bool changed = false;
    for (int pos = range.Start(); pos < range.End(); ++pos) {
        const Atom& atom = model.atom(pos);
        if (atom.kind != AtomKind::Object || !atom.xml || atom.xml->name != u"mc:AlternateContent")
            continue;
        const XmlElement* content = chosen(*atom.xml);
        if (!content || content->name != u"w:drawing" || !content->child(u"wp:inline"))
            continue;
        bool textBox = false;
        // Visits the drawing's elements and records whether any of them is a wps:txbx.
        content->forEach([&](const XmlElement& e) { textBox = textBox || e.name == u"wps:txbx"; });
        if (!textBox)
            continue;
        WordSpans::replace(model, pos, pos + 1, { Atom::object(*content, atom.rp) });
        changed = true;
    }
    if (changed)
        range.document().markDirty();
}

// Clears the floating position (w:tblpPr) and w:tblOverlap of each positioned table in the range.
// The table info is read from the first row's end, and a copy without those properties is given to
// every row of the table.
void setTablesInLine(WordRange range)
{
    DocModel& model = range.model();
    bool changed = false;
    for (const TableLayout& table : model.tables(range.Start(), range.End())) {
        const auto& info = model.atom(table.rows.front().rowEnd).row->table;
        if (!info || !Props::get(info->tblPr, u"w:tblpPr"))
            continue;
        auto placed = std::make_shared<TableInfo>(*info);
        Props::remove(placed->tblPr, u"w:tblpPr");
        Props::remove(placed->tblPr, u"w:tblOverlap");
        for (const TableLayout::Row& row : table.rows) {
            // Each row gets its own copy of its RowInfo, pointing at the one shared edited
            // TableInfo, so the infos held before are not changed.
            auto rowInfo = std::make_shared<RowInfo>(*model.atom(row.rowEnd).row);
            rowInfo->table = placed;
            model.setRow(row.rowEnd, std::move(rowInfo));
        }
        changed = true;
    }
    if (changed)
        range.document().markDirty();
}

// Lists the position and the width in points of each in-line VML object in the range whose shape
// has a readable width, in document order. These are the candidates that narrowVml can shrink.
std::vector<std::pair<int, double>> inLineVmlWidths(WordRange range)
{
    const DocModel& model = range.model();
    std::vector<std::pair<int, double>> found;
    for (int pos = range.Start(); pos < range.End(); ++pos) {
        const Atom& atom = model.atom(pos);
        if (atom.kind != AtomKind::Object || !atom.xml || !isVml(*atom.xml) || vmlFloats(*atom.xml))
            continue;
        const XmlElement* shape = vmlShape(*atom.xml);
        if (!shape)
            continue;
        if (const std::optional<double> width = vmlLength(styleValue(parseStyle(shape->attribute(u"style")),
                QStringLiteral("width"))))
            found.emplace_back(pos, *width);
    }
    return found;
}

// Shrinks the in-line VML object at pos to `width` points when it is wider, and leaves it
// unchanged when it is not wider or its size is unreadable. The atom at pos must hold XML.
// Example: 400pt by 200pt narrowed to 300 gives a factor of 0.75 and a height of 150pt. With a
// text box, the height is left alone and fit-to-text is set, and the box's twip widths are scaled,
// so a 2880 grid column becomes 2160.
void narrowVml(WordDocument& document, int pos, double width)
{
    DocModel& model = document.model();
    const Atom& atom = model.atom(pos);
    XmlElement object = *atom.xml;
    XmlElement* shape = vmlShape(object);
    if (!shape)
        return;
    Style style = parseStyle(shape->attribute(u"style"));
    const std::optional<double> oldWidth = vmlLength(styleValue(style, QStringLiteral("width")));
    const std::optional<double> oldHeight = vmlLength(styleValue(style, QStringLiteral("height")));
    if (!oldWidth || !oldHeight || *oldWidth <= width)
        return;
    const double factor = width / *oldWidth;
    XmlElement* box = shape->child(u"v:textbox");
    // Only width and height properties already present in the style are rewritten; none is added.
    for (auto& [name, value] : style) {
        if (name == u"width")
            value = points(width);
        else if (name == u"height" && !box)
            value = points(*oldHeight * factor);
    }
    shape->setAttribute(QStringLiteral("style"), joinStyle(style));
    if (box) {
        Style boxStyle = parseStyle(box->attribute(u"style"));
        std::erase_if(boxStyle, [](const auto& item) { return item.first == u"mso-fit-shape-to-text"; });
        boxStyle.emplace_back(QStringLiteral("mso-fit-shape-to-text"), QStringLiteral("t"));
        box->setAttribute(QStringLiteral("style"), joinStyle(boxStyle));
        narrowTables(*box, factor);
    }
    std::vector<Atom> atoms { Atom::object(std::move(object), atom.rp) };
    WordSpans::replace(model, pos, pos + 1, std::move(atoms));
    document.markDirty();
}

// Removes w:framePr from the mark of each paragraph in the range, except drop caps (w:dropCap drop
// or margin), which keep their frame. Each changed mark gets a copied MarkInfo.
void removeFrames(WordRange range)
{
    DocModel& model = range.model();
    bool changed = false;
    for (int pos : model.paragraphMarks(range.Start(), range.End())) {
        const XmlElement* frame = Props::get(model.atom(pos).mark->pPr, u"w:framePr");
        if (!frame)
            continue;
        const QString dropCap = frame->attribute(u"w:dropCap");
        if (dropCap == u"drop" || dropCap == u"margin")
            continue;
        auto mark = std::make_shared<MarkInfo>(*model.atom(pos).mark);
        Props::remove(mark->pPr, u"w:framePr");
        model.setMark(pos, std::move(mark));
        changed = true;
    }
    if (changed)
        range.document().markDirty();
}

// Gives one message for each floating object in [from, to) whose in-line form cannot be built,
// saying that its size cannot be read. Objects are numbered from 1 among the floating objects
// only, so the third floating object gives number 3.
QStringList unplaceable(const DocModel& model, int from, int to)
{
    QStringList found;
    int floating = 0;
    for (int pos = from; pos < to; ++pos) {
        const Atom& atom = model.atom(pos);
        if (atom.kind != AtomKind::Object || !atom.xml || !isFloating(*atom.xml))
            continue;
        ++floating;
        if (!inLine(*atom.xml))
            found << QStringLiteral("第 %1 個浮動物件的大小無法讀取").arg(floating);
    }
    return found;
}

} // namespace WordPlacement
