#include "paper/fit/NotesInText.h"

#include "common/QuestionParts.h"
#include "platform/word/WordDocument.h"
#include "platform/word/format/WordFormat.h"
#include "platform/word/model/DocModel.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cstring>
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

/// The formats of the marks of notes printed as text: run properties with the mark written above the line, what their
/// character style gives (the style of a note's reference, as a rule) made their own. LibreOffice takes text in the
/// style of a note's reference after the reference of a custom mark for that mark.
class MarkFormats
{
public:
    explicit MarkFormats(DocModel& model)
        : m_model(model)
    {
    }

    /// The format of a mark printed in run properties `rPr` (null for none).
    PropsPtr of(const XmlElement* rPr)
    {
        XmlElement props = rPr ? *rPr : XmlElement(QStringLiteral("w:rPr"));
        if (const XmlElement* style = Props::get(props, u"w:rStyle")) {
            const QString id = style->attribute(u"w:val");
            auto given = m_styles.find(id);
            if (given == m_styles.end())
                given = m_styles.insert(id, WordStyles::runProperties(m_model, id, u"character"));
            Props::remove(props, u"w:rStyle");
            props = WordStyles::overlay(*given, props);
            props.name = QStringLiteral("w:rPr");
        }
        Props::set(props, Props::valElement(QStringLiteral("w:vertAlign"), QStringLiteral("superscript")));
        return std::make_shared<const XmlElement>(std::move(props));
    }

private:
    DocModel& m_model;
    QHash<QString, XmlElement> m_styles; ///< what each character style met gives, looked up once
};

void appendText(std::vector<Atom>& atoms, const QString& text, const PropsPtr& rp)
{
    for (const QChar c : text)
        atoms.push_back(Atom::character(c.unicode(), rp));
}

/// Reads the runs of a note's paragraph content `node` into `atoms`, the note's own mark (w:footnoteRef) as `mark`.
/// False where it holds what this reading leaves out.
bool readContent(MarkFormats& formats, const pugi::xml_node& node, const QString& mark, std::vector<Atom>& atoms)
{
    for (const pugi::xml_node child : node.children()) {
        if (is(child, "w:pPr") || is(child, "w:proofErr") || is(child, "w:bookmarkStart") || is(child, "w:bookmarkEnd")
            || is(child, "w:permStart") || is(child, "w:permEnd"))
            continue;
        if (is(child, "w:hyperlink") || is(child, "w:smartTag") || is(child, "w:ins") || is(child, "w:fldSimple")
            || is(child, "w:customXml") || is(child, "w:dir") || is(child, "w:bdo")) {
            if (!readContent(formats, child, mark, atoms))
                return false;
            continue;
        }
        if (is(child, "w:sdt")) {
            if (!readContent(formats, child.child("w:sdtContent"), mark, atoms))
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
                appendText(atoms, mark, formats.of(props ? &*props : nullptr));
            else if (is(content, "w:sym"))
                atoms.push_back(Atom::object(XmlElement::fromNode(content), rp));
            else
                return false;
        }
    }
    return true;
}

/// Footnote `note` (its w:footnote) as paragraphs opening with `mark`, or nullopt where it holds what these cannot.
std::optional<std::vector<NoteParagraph>> readNote(
    MarkFormats& formats, const pugi::xml_node& note, const QString& mark)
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
        if (!readContent(formats, block, mark, paragraph.atoms))
            return std::nullopt;
        paragraphs.push_back(std::move(paragraph));
    }
    if (paragraphs.empty())
        return std::nullopt;
    return paragraphs;
}

/// A reference to a footnote in a question's part.
struct Reference
{
    int pos = 0;
    QString id;
    bool customMark = false;
};

/// The references to footnotes in [from, to) that lie in the story, and the ids of the notes referred to from within
/// content kept as XML (a table in a cell): those stay footnotes, for their references there stay.
void findReferences(const DocModel& model, int from, int to, std::vector<Reference>& references, QSet<QString>& held)
{
    for (int pos = from; pos < to; ++pos) {
        const Atom& atom = model.atom(pos);
        if (!atom.xml)
            continue;
        if (atom.kind == AtomKind::Object && atom.xml->name == u"w:footnoteReference") {
            const QString follows = atom.xml->attribute(u"w:customMarkFollows");
            references.push_back(Reference {
                pos, atom.xml->attribute(u"w:id"), follows == u"1" || follows == u"true" || follows == u"on" });
            continue;
        }
        atom.xml->forEach([&held](const XmlElement& e) {
            if (e.name == u"w:footnoteReference")
                held.insert(e.attribute(u"w:id"));
        });
    }
}

/// The notes printed after one table or paragraph: where they go, and what they print.
struct Place
{
    int at = 0; ///< where the notes are inserted: before the paragraph's mark, or after the table's last row end
    bool afterTable = false;
    std::vector<NoteParagraph> notes;
};

/// The atoms that put `place`'s notes after its table or paragraph: that paragraph ends at a copy of its mark and the
/// notes' paragraphs follow, the paragraph's own mark (its section's end with it) ending the last of them. Gives the
/// paragraph's mark the last note's properties.
std::vector<Atom> notesAtoms(DocModel& model, const Place& place)
{
    std::vector<Atom> atoms;
    if (!place.afterTable)
        atoms.push_back(model.splitMarkFor(place.at));
    const std::vector<NoteParagraph>& notes = place.notes;
    for (size_t i = 0; i < notes.size(); ++i) {
        atoms.insert(atoms.end(), notes[i].atoms.begin(), notes[i].atoms.end());
        if (place.afterTable || i + 1 < notes.size()) {
            auto mark = std::make_shared<MarkInfo>();
            mark->pPr = notes[i].pPr;
            atoms.push_back(Atom::paragraphEnd(mark, notes[i].markProps));
        }
    }
    if (!place.afterTable) {
        auto mark = std::make_shared<MarkInfo>(*model.atom(place.at).mark);
        mark->pPr = notes.back().pPr;
        model.setMark(place.at, std::move(mark));
        model.setRunProps(place.at, notes.back().markProps);
    }
    return atoms;
}

/// `text` as atoms of the properties `rp`.
std::vector<Atom> textAtoms(const QString& text, const PropsPtr& rp)
{
    std::vector<Atom> atoms;
    appendText(atoms, text, rp);
    return atoms;
}

/// Whether `xml` is a note's reference.
bool isReference(const PropsPtr& xml)
{
    return xml && (xml->name == u"w:footnoteReference" || xml->name == u"w:endnoteReference");
}

/// Gives the reference and custom mark that splice `i` of `splices` (the references' edits, in story order) puts
/// properties of their own where what follows them has the same: the mark ends its reference's run, and a run does
/// not end between atoms of one format. The properties differ in proofing alone.
void keepMarkApart(const DocModel& model, std::vector<DocModel::Splice>& splices, size_t i)
{
    std::vector<Atom>& mark = splices[i].atoms;
    const PropsPtr& rp = mark.back().rp;
    // What follows the mark once every edit is made.
    const Atom* next = nullptr;
    for (size_t after = i + 1, at = size_t(splices[i].to); !next; ++after) {
        if (after < splices.size() && splices[after].from == int(at) && !splices[after].atoms.empty())
            next = &splices[after].atoms.front();
        else if (after < splices.size() && splices[after].from == int(at))
            at = size_t(splices[after].to);
        else
            next = &model.atom(int(at));
    }
    if (next->endsParagraph() || next->kind == AtomKind::ParagraphObject || next->kind == AtomKind::Block
        || isReference(next->xml) || *next->rp != *rp)
        return;
    XmlElement apart = *rp;
    const XmlElement* noProof = Props::get(apart, u"w:noProof");
    const QString value = noProof ? noProof->attribute(u"w:val", QStringLiteral("1")) : QStringLiteral("0");
    const bool on = value != u"0" && value != u"false" && value != u"off";
    Props::set(apart, Props::valElement(QStringLiteral("w:noProof"), on ? QStringLiteral("0") : QStringLiteral("1")));
    const auto shared = std::make_shared<const XmlElement>(std::move(apart));
    for (Atom& atom : mark)
        atom.rp = shared;
}

} // namespace

bool printsInText(const QString& layoutCode) { return layoutCode != u"1"; }

void place(WordDocument& document, const QStringList& quesNos)
{
    DocModel& model = document.model();
    NotesPart* notes = model.notes(NoteKind::Footnote);
    if (!notes)
        return;
    std::vector<Reference> references;
    QSet<QString> held;
    for (const std::shared_ptr<LiveRange>& range : QuestionParts::ranges(model, quesNos)) {
        const size_t first = references.size();
        findReferences(model, range->start, range->end, references, held);
        // Each part numbers its notes from 1: a sentinel between parts.
        if (references.size() > first)
            references.push_back(Reference { -1, {}, false });
    }
    if (references.empty())
        return;
    // The notes by id, read once: a question may refer to thousands.
    QHash<QString, pugi::xml_node> byId;
    for (const pugi::xml_node note : notes->xml.document_element().children("w:footnote")) {
        const QString id = QString::fromUtf8(note.attribute("w:id").value());
        if (!byId.contains(id))
            byId.insert(id, note);
    }

    MarkFormats formats(model);
    std::vector<DocModel::Splice> splices; // the references' edits, in story order, then the places' insertions
    std::vector<size_t> customMarks; // the edits that give a note staying a footnote its mark
    std::vector<Place> places;
    QHash<QString, QString> marks; // of each note met, the mark it printed with
    int number = 0;
    int placeEnd = -1; // the last position whose notes print at places.back()
    for (const Reference& reference : references) {
        if (reference.pos < 0) {
            number = 0;
            placeEnd = -1;
            continue;
        }
        const Atom& atom = model.atom(reference.pos);
        const pugi::xml_node note = byId.value(reference.id);
        if (held.contains(reference.id) || (!note && !marks.contains(reference.id)))
            continue;
        if (const auto met = marks.constFind(reference.id); met != marks.cend()) {
            // A later reference to a note prints the mark the note printed with: its text is printed, or at the page's
            // foot, once.
            splices.push_back({ reference.pos, reference.pos + 1,
                reference.customMark ? std::vector<Atom>() : textAtoms(*met, formats.of(atom.rp.get())) });
            continue;
        }
        const QString mark = reference.customMark ? QString() : QString::number(++number);
        marks.insert(reference.id, mark);
        std::optional<std::vector<NoteParagraph>> read = readNote(formats, note, mark);
        if (!read) {
            // It stays a footnote, marked as the notes printed in the text are counted: its reference names its mark,
            // which LibreOffice prints at the reference and at the page's foot alike.
            if (!reference.customMark) {
                XmlElement custom = *atom.xml;
                custom.setAttribute(QStringLiteral("w:customMarkFollows"), QStringLiteral("1"));
                std::vector<Atom> atoms { Atom::object(std::move(custom), atom.rp) };
                appendText(atoms, mark, atom.rp);
                customMarks.push_back(splices.size());
                splices.push_back({ reference.pos, reference.pos + 1, std::move(atoms) });
            }
            continue;
        }
        notes->xml.document_element().remove_child(note);
        byId.remove(reference.id);
        // Its notes print after the table holding it (in a cell, they would widen its column and lengthen its row),
        // else after its paragraph: a reference past the last one's paragraph or table opens a new place.
        if (reference.pos > placeEnd) {
            const int end = model.paragraphEnd(reference.pos);
            const Atom& closing = model.atom(end);
            const bool inTable = closing.kind == AtomKind::CellEnd || closing.kind == AtomKind::RowEnd
                || (closing.kind == AtomKind::ParagraphEnd && closing.mark->inCell);
            const std::vector<TableLayout> tables
                = inTable ? model.tables(reference.pos, reference.pos) : std::vector<TableLayout>();
            places.push_back(tables.empty() ? Place { end, false, {} } : Place { tables.front().end, true, {} });
            placeEnd = tables.empty() ? end : tables.front().end - 1;
        }
        places.back().notes.insert(places.back().notes.end(), read->begin(), read->end());
        splices.push_back({ reference.pos, reference.pos + 1,
            reference.customMark ? std::vector<Atom>() : textAtoms(mark, formats.of(atom.rp.get())) });
    }
    if (splices.empty())
        return;
    for (const size_t i : customMarks)
        keepMarkApart(model, splices, i);

    // A question's part ends after its table, or before its paragraph's mark: the notes stay within it.
    QHash<int, std::vector<std::shared_ptr<LiveRange>>> endingAt;
    for (const Place& place : places)
        endingAt.insert(place.at, {});
    for (const Bookmark& bookmark : model.bookmarks())
        if (const auto ending = endingAt.find(bookmark.range->end);
            ending != endingAt.end() && bookmark.range->start < bookmark.range->end)
            ending->push_back(bookmark.range);
    std::vector<std::pair<std::shared_ptr<LiveRange>, int>> widened;
    for (const Place& place : places) {
        std::vector<Atom> atoms = notesAtoms(model, place);
        for (const std::shared_ptr<LiveRange>& range : endingAt.value(place.at))
            widened.emplace_back(range, int(atoms.size()));
        splices.push_back({ place.at, place.at, std::move(atoms) });
    }
    // In story order; an insertion before a reference at the same place.
    std::stable_sort(splices.begin(), splices.end(), [](const DocModel::Splice& a, const DocModel::Splice& b) {
        return a.from != b.from ? a.from < b.from : a.to < b.to;
    });
    model.splice(std::move(splices));
    // A range ending where notes went in stays before them: it takes them in.
    for (const auto& [range, count] : widened)
        range->end += count;
    document.markDirty();
}

} // namespace NotesInText
