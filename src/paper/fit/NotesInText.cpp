#include "paper/fit/NotesInText.h"

#include "common/QuestionParts.h"
#include "platform/word/WordDocument.h"
#include "platform/word/format/WordFormat.h"
#include "platform/word/model/DocModel.h"

#include <cstring>
#include <map>
#include <optional>

namespace NotesInText {

namespace {

/// A note's paragraph as atoms: its text and its paragraph properties.
struct NoteParagraph
{
    std::vector<Atom> atoms;
    XmlElement pPr { QStringLiteral("w:pPr") };
    PropsPtr markProps = DocModel::emptyRunProps();
};

bool is(const pugi::xml_node& node, const char* name) { return std::strcmp(node.name(), name) == 0; }

/// Run properties `rPr` (null for none) with the mark of a note written above the line.
PropsPtr superscript(const XmlElement* rPr)
{
    XmlElement props = rPr ? *rPr : XmlElement(QStringLiteral("w:rPr"));
    Props::set(props, Props::valElement(QStringLiteral("w:vertAlign"), QStringLiteral("superscript")));
    return std::make_shared<const XmlElement>(std::move(props));
}

void appendText(std::vector<Atom>& atoms, const QString& text, const PropsPtr& rp)
{
    for (const QChar c : text)
        atoms.push_back(Atom::character(c.unicode(), rp));
}

/// Reads the runs of a note's paragraph content `node` into `atoms`, the note's own mark (w:footnoteRef) as `mark`.
/// False where it holds what this reading leaves out.
bool readContent(const pugi::xml_node& node, const QString& mark, std::vector<Atom>& atoms)
{
    for (const pugi::xml_node child : node.children()) {
        if (is(child, "w:pPr") || is(child, "w:proofErr") || is(child, "w:bookmarkStart") || is(child, "w:bookmarkEnd")
            || is(child, "w:permStart") || is(child, "w:permEnd"))
            continue;
        if (is(child, "w:hyperlink") || is(child, "w:smartTag") || is(child, "w:ins") || is(child, "w:fldSimple")
            || is(child, "w:customXml") || is(child, "w:dir") || is(child, "w:bdo")) {
            if (!readContent(child, mark, atoms))
                return false;
            continue;
        }
        if (is(child, "w:sdt")) {
            if (!readContent(child.child("w:sdtContent"), mark, atoms))
                return false;
            continue;
        }
        if (is(child, "m:oMath") || is(child, "m:oMathPara")) {
            Atom equation;
            equation.kind = AtomKind::ParagraphObject;
            equation.ch = 0x01;
            equation.xml = std::make_shared<const XmlElement>(XmlElement::fromNode(child));
            equation.rp = DocModel::emptyRunProps();
            atoms.push_back(std::move(equation));
            continue;
        }
        if (!is(child, "w:r"))
            return false;
        const pugi::xml_node rPr = child.child("w:rPr");
        const std::optional<XmlElement> props = rPr ? std::optional(XmlElement::fromNode(rPr)) : std::nullopt;
        const PropsPtr rp = props ? std::make_shared<const XmlElement>(*props) : DocModel::emptyRunProps();
        for (const pugi::xml_node content : child.children()) {
            if (is(content, "w:rPr") || is(content, "w:lastRenderedPageBreak") || is(content, "w:softHyphen"))
                continue;
            if (is(content, "w:t"))
                appendText(atoms, QString::fromUtf8(content.text().get()), rp);
            else if (is(content, "w:tab"))
                atoms.push_back(Atom::tab(rp));
            else if (is(content, "w:br") || is(content, "w:cr"))
                atoms.push_back(Atom::lineBreak(0x0B, rp));
            else if (is(content, "w:noBreakHyphen"))
                atoms.push_back(Atom::character(0x2011, rp));
            else if (is(content, "w:footnoteRef"))
                appendText(atoms, mark, superscript(props ? &*props : nullptr));
            else if (is(content, "w:sym"))
                atoms.push_back(Atom::object(XmlElement::fromNode(content), rp));
            else
                return false;
        }
    }
    return true;
}

/// Footnote `note` (its w:footnote) as paragraphs opening with `mark`, or nullopt where it holds what these cannot.
std::optional<std::vector<NoteParagraph>> readNote(const pugi::xml_node& note, const QString& mark)
{
    std::vector<NoteParagraph> paragraphs;
    for (const pugi::xml_node block : note.children()) {
        if (!is(block, "w:p"))
            return std::nullopt;
        NoteParagraph paragraph;
        if (const pugi::xml_node pPr = block.child("w:pPr")) {
            paragraph.pPr = XmlElement::fromNode(pPr);
            if (const XmlElement* markProps = Props::get(paragraph.pPr, u"w:rPr"))
                paragraph.markProps = std::make_shared<const XmlElement>(*markProps);
            Props::remove(paragraph.pPr, u"w:rPr");
            Props::remove(paragraph.pPr, u"w:sectPr");
        }
        if (!readContent(block, mark, paragraph.atoms))
            return std::nullopt;
        paragraphs.push_back(std::move(paragraph));
    }
    if (paragraphs.empty())
        return std::nullopt;
    return paragraphs;
}

/// Where the notes referred to from `pos` print: after the table holding it (at its last row end), else after its
/// paragraph (at its mark). In a cell, they would widen its column and lengthen its row; and a cell's end stays
/// where it is.
int notesPlace(const DocModel& model, int pos)
{
    if (model.inTable(pos)) {
        const std::vector<TableLayout> tables = model.tables(pos, pos);
        if (!tables.empty())
            return tables.front().end - 1;
    }
    return model.paragraphEnd(pos);
}

/// Puts `notes` after the table whose last row ends at `place`, or after the paragraph whose mark stands there: that
/// paragraph ends at a copy of its mark, the notes' paragraphs follow, and the paragraph's own mark (its section's end
/// with it) ends the last of them. Every range that ended with the table or the paragraph's text holds them.
void insertNotes(DocModel& model, int place, const std::vector<NoteParagraph>& notes)
{
    const bool afterTable = model.atom(place).kind == AtomKind::RowEnd;
    std::vector<Atom> atoms;
    if (!afterTable)
        atoms.push_back(model.splitMarkFor(place));
    for (size_t i = 0; i < notes.size(); ++i) {
        atoms.insert(atoms.end(), notes[i].atoms.begin(), notes[i].atoms.end());
        if (afterTable || i + 1 < notes.size()) {
            auto mark = std::make_shared<MarkInfo>();
            mark->pPr = notes[i].pPr;
            atoms.push_back(Atom::paragraphEnd(mark, notes[i].markProps));
        }
    }
    // A question's part ends after its table, or before its paragraph's mark: the notes stay within it.
    const int at = afterTable ? place + 1 : place;
    std::vector<std::shared_ptr<LiveRange>> endingHere;
    for (const Bookmark& bookmark : model.bookmarks())
        if (bookmark.range->end == at && bookmark.range->start < at)
            endingHere.push_back(bookmark.range);
    const int count = int(atoms.size());
    model.insert(at, std::move(atoms));
    for (const auto& range : endingHere)
        range->end = at + count;
    if (afterTable)
        return;
    const int end = place + count;
    auto mark = std::make_shared<MarkInfo>(*model.atom(end).mark);
    mark->pPr = notes.back().pPr;
    model.setMark(end, std::move(mark));
    model.setRunProps(end, notes.back().markProps);
}

} // namespace

void place(WordDocument& document, const QStringList& quesNos)
{
    DocModel& model = document.model();
    NotesPart* notes = model.notes(NoteKind::Footnote);
    if (!notes)
        return;
    bool changed = false;
    for (const std::shared_ptr<LiveRange>& range : QuestionParts::ranges(model, quesNos)) {
        // The references of the part, numbered as they come, by the place their notes print.
        std::map<int, std::vector<std::pair<int, QString>>> byPlace;
        int number = 0;
        for (int pos = range->start; pos < range->end; ++pos) {
            const Atom& atom = model.atom(pos);
            if (atom.kind == AtomKind::Object && atom.xml && atom.xml->name == u"w:footnoteReference") {
                const QString follows = atom.xml->attribute(u"w:customMarkFollows");
                const bool customMark = follows == u"1" || follows == u"true" || follows == u"on";
                byPlace[notesPlace(model, pos)].emplace_back(
                    pos, customMark ? QString() : QString::number(++number));
            }
        }
        // From the last place back, so that the positions before each edit hold.
        for (auto place = byPlace.rbegin(); place != byPlace.rend(); ++place) {
            std::vector<NoteParagraph> text;
            std::vector<std::pair<int, QString>> printed;
            for (const auto& [pos, mark] : place->second) {
                const pugi::xml_node note = notes->xml.document_element().find_child_by_attribute(
                    "w:footnote", "w:id", model.atom(pos).xml->attribute(u"w:id").toUtf8().constData());
                std::optional<std::vector<NoteParagraph>> read = note ? readNote(note, mark) : std::nullopt;
                if (!read)
                    continue;
                text.insert(text.end(), read->begin(), read->end());
                printed.emplace_back(pos, mark);
                notes->xml.document_element().remove_child(note);
            }
            if (printed.empty())
                continue;
            insertNotes(model, place->first, text);
            for (auto reference = printed.rbegin(); reference != printed.rend(); ++reference) {
                std::vector<Atom> mark;
                appendText(mark, reference->second, superscript(model.atom(reference->first).rp.get()));
                WordSpans::replace(model, reference->first, reference->first + 1, std::move(mark));
            }
            changed = true;
        }
    }
    if (changed)
        document.markDirty();
}

} // namespace NotesInText
