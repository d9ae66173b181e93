/*
 * Serializes a DocModel back into a Word package. BodyWriter walks the model's atoms in position
 * order and emits tables, paragraphs and kept blocks into w:body. It places bookmarks from
 * position-keyed maps that its constructor fills and that are emptied as each marker is written.
 * documentXml fills the model's document skeleton through BodyWriter. updatePackage stores that
 * part and its relationships, then the styles, numbering and changed notes parts. save runs
 * updatePackage before writing the package to disk.
 */
#include "platform/word/model/DocxWriter.h"

#include "platform/opc/OpcPackage.h"
#include "platform/opc/OpcXml.h"
#include "platform/opc/XmlNamespaces.h"
#include "platform/word/model/DocModel.h"

#include <QHash>
#include <QRegularExpression>

#include <map>
#include <string_view>

namespace {

// Equal when both pointers are the same (two nulls included) or both are set with equal content; a
// null and an empty set of properties differ, so they start separate runs.
bool sameProps(const PropsPtr& a, const PropsPtr& b) { return a == b || (a && b && *a == *b); }

bool isNoteReference(const XmlElement& element)
{
    return element.name == QLatin1String("w:footnoteReference") || element.name == QLatin1String("w:endnoteReference");
}

/// Whether the text after a note's reference in its run is the note's custom mark.
bool marksFollow(const XmlElement& reference)
{
    // Only "1", "true" and "on" count; any other value reads as no custom mark.
    const QString follows = reference.attribute(u"w:customMarkFollows");
    return follows == u"1" || follows == u"true" || follows == u"on";
}

/// True for the code of an EQ field that overstrikes shifted characters, "eq \o(\s\do 3(１),\s\do -3(２))",
/// which stacks a number's digits in vertical text.
bool isStackedCharactersCode(const QString& code)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*eq\\s*\\\\o\\s*\\(\\s*\\\\s\\s*\\\\(up|do)"), QRegularExpression::CaseInsensitiveOption);
    return pattern.match(code).hasMatch();
}

/// Builds the body from the atoms.
class BodyWriter
{
public:
    // Each bookmark is sorted into one of three position-keyed maps: starts, ends, or collapsed
    // when its range is empty.
    BodyWriter(const DocModel& model)
        : m_model(model)
    {
        // Bookmark ids renumbered from 0 in document order.
        int id = 0;
        for (const Bookmark& b : model.bookmarks()) {
            const int start = b.range->start;
            // An end before its start is raised to the start, so a range 5..3 becomes a collapsed
            // bookmark at 5.
            const int end = std::max(b.range->end, start);
            if (start == end)
                m_collapsed[start].push_back({ b.name, id });
            else {
                m_starts[start].push_back({ b.name, id });
                m_ends[end].push_back({ b.name, id });
            }
            // Incremented for every bookmark, so two bookmarks sharing a name still get distinct
            // ids.
            ++id;
        }
    }

    // A table is taken whole when the walk reaches its start, and the walk resumes at its end;
    // every other position begins a paragraph or block.
    void write(pugi::xml_node body)
    {
        const std::vector<TableLayout> tables = m_model.tables();
        size_t nextTable = 0;
        int p = 0;
        while (p < m_model.size()) {
            if (nextTable < tables.size() && tables[nextTable].start == p) {
                writeTable(body, tables[nextTable]);
                p = tables[nextTable].end;
                ++nextTable;
                continue;
            }
            p = writeParagraph(body, p);
        }
        // Flushes bookmarks that sit at the model's size, past the last atom.
        markers(body, m_model.size());
        // The story end's section properties close the body; writeParagraph leaves them out of
        // that paragraph's pPr so they are not written twice.
        const Atom& final = m_model.atom(m_model.storyEnd());
        if (final.mark && final.mark->sectPr)
            final.mark->sectPr->appendTo(body);
    }

private:
    struct Marker
    {
        QString name;
        int id;
    };

    // Erasing each written entry lets this be called more than once for a position without writing
    // a bookmark twice.
    void markers(pugi::xml_node parent, int pos)
    {
        auto start = [&](const Marker& m) {
            pugi::xml_node s = parent.append_child("w:bookmarkStart");
            s.append_attribute("w:id") = m.id;
            s.append_attribute("w:name") = m.name.toUtf8().constData();
        };
        auto end = [&](const Marker& m) { parent.append_child("w:bookmarkEnd").append_attribute("w:id") = m.id; };
        // Ends before starts, then the collapsed bookmarks, each start followed by its end.
        if (auto it = m_ends.find(pos); it != m_ends.end()) {
            for (const Marker& m : it->second)
                end(m);
            m_ends.erase(it);
        }
        if (auto it = m_starts.find(pos); it != m_starts.end()) {
            for (const Marker& m : it->second)
                start(m);
            m_starts.erase(it);
        }
        if (auto it = m_collapsed.find(pos); it != m_collapsed.end()) {
            for (const Marker& m : it->second) {
                start(m);
                end(m);
            }
            m_collapsed.erase(it);
        }
    }

    // Lets writeParagraph close its open run first, since bookmark elements go between runs in a
    // w:p.
    bool hasMarkers(int pos) const { return m_starts.count(pos) || m_ends.count(pos) || m_collapsed.count(pos); }

    // Table properties and grid come from the first row end's table data; without it, empty
    // w:tblPr and w:tblGrid are written.
    void writeTable(pugi::xml_node parent, const TableLayout& table)
    {
        pugi::xml_node tbl = parent.append_child("w:tbl");
        const Atom& firstRowEnd = m_model.atom(table.rows.front().rowEnd);
        if (firstRowEnd.row && firstRowEnd.row->table) {
            firstRowEnd.row->table->tblPr.appendTo(tbl);
            firstRowEnd.row->table->tblGrid.appendTo(tbl);
        } else {
            tbl.append_child("w:tblPr");
            tbl.append_child("w:tblGrid");
        }
        for (const TableLayout::Row& row : table.rows) {
            pugi::xml_node tr = tbl.append_child("w:tr");
            const Atom& rowEnd = m_model.atom(row.rowEnd);
            if (rowEnd.row) {
                if (rowEnd.row->tblPrEx)
                    rowEnd.row->tblPrEx->appendTo(tr);
                // Row properties are written only when they hold something.
                if (!rowEnd.row->trPr.children.empty() || !rowEnd.row->trPr.attributes.empty())
                    rowEnd.row->trPr.appendTo(tr);
            }
            // The position carries from cell to cell, so each cell begins right after the previous
            // cell's end.
            int p = row.start;
            for (int cellEnd : row.cellEnds) {
                pugi::xml_node tc = tr.append_child("w:tc");
                const Atom& end = m_model.atom(cellEnd);
                // Cell properties come from the mark of the atom that ends the cell.
                if (!end.mark->tcPr.children.empty() || !end.mark->tcPr.attributes.empty())
                    end.mark->tcPr.appendTo(tc);
                // Runs through the cell's end position, so the cell-end mark closes its last
                // paragraph.
                while (p <= cellEnd)
                    p = writeParagraph(tc, p);
            }
            // Bookmarks at the row-end atom go inside the w:tr, after its cells.
            markers(tr, row.rowEnd);
        }
    }

    /// Writes the paragraph starting at `from` (or a block) and returns the position after it.
    int writeParagraph(pugi::xml_node parent, int from)
    {
        // A block takes one position and is copied as kept XML, its bookmarks written just before
        // it.
        const Atom& first = m_model.atom(from);
        if (first.kind == AtomKind::Block) {
            markers(parent, from);
            first.xml->appendTo(parent);
            return from + 1;
        }
        // Scans to the first mark, block, row end or story end; for atoms "a", "b", mark at 10,
        // 11, 12 the content is 10..11 and the call returns 13.
        int end = from;
        while (!m_model.atom(end).isMark() && m_model.atom(end).kind != AtomKind::Block
            && m_model.atom(end).kind != AtomKind::RowEnd && end < m_model.storyEnd())
            ++end;
        const Atom& mark = m_model.atom(end);
        const bool hasMark = mark.isMark();

        pugi::xml_node p = parent.append_child("w:p");
        // Without a mark (the paragraph stops at a block, row end or story end), an empty pPr is
        // started.
        XmlElement pPr = hasMark ? mark.mark->pPr : XmlElement(QStringLiteral("w:pPr"));
        pPr.name = QStringLiteral("w:pPr");
        if (hasMark) {
            const PropsPtr& markRp = mark.rp;
            // The mark's run properties become the paragraph mark's w:rPr inside pPr.
            if (markRp && !markRp->children.empty()) {
                XmlElement rPr = *markRp;
                rPr.name = QStringLiteral("w:rPr");
                Props::set(pPr, rPr);
            }
            // A section break rides in pPr, except at the story end, where write() appends it to
            // the body.
            if (mark.kind == AtomKind::ParagraphEnd && mark.mark->sectPr && end != m_model.storyEnd())
                Props::set(pPr, *mark.mark->sectPr);
        }
        if (!pPr.children.empty() || !pPr.attributes.empty())
            pPr.appendTo(p);

        // State of the run being filled: the open run, its properties, the text element collecting
        // characters and whether that element is w:instrText.
        pugi::xml_node run;
        PropsPtr runRp;
        pugi::xml_node textNode;
        bool textIsCode = false;
        QString text;
        // Consecutive characters accumulate in `text` and become one text node when flushed.
        auto flushText = [&] {
            if (!textNode)
                return;
            const QByteArray utf8 = text.toUtf8();
            textNode.append_child(pugi::node_pcdata).set_value(utf8.constData());
            // Leading or trailing whitespace needs xml:space="preserve", or XML readers may drop
            // it.
            if (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()))
                textNode.append_attribute("xml:space") = "preserve";
            textNode = pugi::xml_node();
            text.clear();
        };
        auto closeRun = [&] {
            flushText();
            run = pugi::xml_node();
        };
        // Reuses the open run while properties match, so three characters with equal properties
        // share one run and one w:t.
        auto runFor = [&](const PropsPtr& rp) {
            if (run && sameProps(runRp, rp))
                return run;
            closeRun();
            run = p.append_child("w:r");
            runRp = rp;
            if (rp && !rp->children.empty()) {
                XmlElement rPr = *rp;
                rPr.name = QStringLiteral("w:rPr");
                rPr.appendTo(run);
            }
            return run;
        };

        for (int i = from; i < end; ++i) {
            // The run is closed first so the bookmark lands between runs, not inside one.
            if (hasMarkers(i)) {
                closeRun();
                markers(p, i);
            }
            const Atom& a = m_model.atom(i);
            if (a.kind == AtomKind::FieldBegin) {
                // The stacked field is written whole; setting i to its end makes the loop resume
                // after it.
                if (const int fieldEnd = stackedCharactersField(i, end); fieldEnd >= 0) {
                    closeRun();
                    writeStackedCharactersField(p, i, fieldEnd);
                    i = fieldEnd;
                    continue;
                }
            }
            switch (a.kind) {
            case AtomKind::Char: {
                // Text inside a field before its separator is code; a switch between code and
                // result starts a new text element.
                const bool code = inCode();
                pugi::xml_node r = runFor(a.rp);
                if (!textNode || textIsCode != code) {
                    flushText();
                    textNode = r.append_child(code ? "w:instrText" : "w:t");
                    textIsCode = code;
                }
                text += QChar(a.ch);
                break;
            }
            case AtomKind::Tab:
                flushText();
                runFor(a.rp).append_child("w:tab");
                break;
            case AtomKind::Break: {
                flushText();
                pugi::xml_node r = runFor(a.rp);
                // A break kept as XML is copied; otherwise 0x0C writes a page break, 0x0E a column
                // break and anything else a plain w:br.
                if (a.xml) {
                    a.xml->appendTo(r);
                } else {
                    pugi::xml_node br = r.append_child("w:br");
                    if (a.ch == 0x0C)
                        br.append_attribute("w:type") = "page";
                    else if (a.ch == 0x0E)
                        br.append_attribute("w:type") = "column";
                }
                break;
            }
            case AtomKind::Object: {
                // A symbol stands alone in its run, as word processors write it: other office software draws
                // the text after a symbol in its run in the symbol's font.
                const bool symbol = a.xml->name == QLatin1String("w:sym");
                // So does a note's reference, with its custom mark after it: other office software takes the text
                // after a reference in its run for the note's mark.
                const bool reference = isNoteReference(*a.xml);
                if (symbol || reference)
                    closeRun();
                else
                    flushText();
                pugi::xml_node r = runFor(a.rp);
                a.xml->appendTo(r);
                // A reference followed by its custom mark keeps the run open, so the mark's text
                // joins the same run.
                if (symbol || (reference && !marksFollow(*a.xml)))
                    closeRun();
                break;
            }
            // Paragraph-level objects are children of w:p, so the open run is closed first.
            case AtomKind::ParagraphObject:
                closeRun();
                a.xml->appendTo(p);
                break;
            case AtomKind::FieldBegin:
            case AtomKind::FieldSeparator:
            case AtomKind::FieldEnd: {
                flushText();
                pugi::xml_node r = runFor(a.rp);
                // Only the begin keeps the stored fldChar's attributes and children; separator and
                // end get a bare element, and w:fldCharType is inserted as the first attribute.
                XmlElement fldChar = a.kind == AtomKind::FieldBegin ? a.field->fldChar : XmlElement();
                fldChar.name = QStringLiteral("w:fldChar");
                fldChar.attributes.insert(fldChar.attributes.begin(),
                    { QStringLiteral("w:fldCharType"),
                        a.kind == AtomKind::FieldBegin           ? QStringLiteral("begin")
                            : a.kind == AtomKind::FieldSeparator ? QStringLiteral("separate")
                                                                 : QStringLiteral("end") });
                fldChar.appendTo(r);
                // Updates the code/result state that inCode reads for the characters that follow.
                trackField(a);
                // Field characters stand alone in their run, as Word writes them.
                closeRun();
                break;
            }
            default:
                break;
            }
        }
        closeRun();
        // When the paragraph stops at a block or row end, that element's writer places the
        // bookmarks at its position instead.
        if (hasMarkers(end) && (hasMark || end == m_model.storyEnd()))
            markers(p, end);
        // With a mark, its position is consumed too.
        return hasMark ? end + 1 : end;
    }

    // Reads the innermost open field only.
    bool inCode() const { return !m_fields.empty() && m_fields.back().second; }

    /// For the begin of an EQ field that stacks characters, the position of its end; else -1. Such a field
    /// is written in one run as an alternative: Word 2016 and later read the field; LibreOffice, which draws
    /// these fields as tiny combined characters above the line (and drops a third digit), reads the field's
    /// result, the digits themselves. The field must lie whole in the paragraph, hold only its code and
    /// result in one format, and no bookmark may start or end inside it.
    int stackedCharactersField(int begin, int paragraphEnd) const
    {
        // The field needs a separator, an end before the paragraph's end and at least one result
        // position; begin 20, separator 25, end 26 gives 26 >= 26 and -1.
        const int separator = m_model.fieldSeparator(begin);
        const int fieldEnd = m_model.fieldEnd(begin);
        if (separator < 0 || fieldEnd < 0 || fieldEnd >= paragraphEnd || separator + 1 >= fieldEnd)
            return -1;
        const PropsPtr& rp = m_model.atom(begin).rp;
        // Starts after the begin, whose bookmarks the caller has already written in front of the
        // field.
        for (int i = begin + 1; i <= fieldEnd; ++i) {
            const Atom& a = m_model.atom(i);
            if (hasMarkers(i) || !sameProps(a.rp, rp))
                return -1;
            if (a.kind != AtomKind::Char && i != separator && i != fieldEnd)
                return -1;
        }
        // The code text is read with code set, then matched against the EQ pattern.
        return isStackedCharactersCode(m_model.text(begin + 1, separator, true).text) ? fieldEnd : -1;
    }

    // Writes one run with the begin's properties, holding mc:AlternateContent: a Choice requiring
    // w16se with begin, code, separator, result and end, and a Fallback with the result text
    // alone. trackField is never called for it, as the field opens and closes here.
    void writeStackedCharactersField(pugi::xml_node p, int begin, int fieldEnd)
    {
        const Atom& first = m_model.atom(begin);
        const int separator = m_model.fieldSeparator(begin);
        pugi::xml_node run = p.append_child("w:r");
        if (first.rp && !first.rp->children.empty()) {
            XmlElement rPr = *first.rp;
            rPr.name = QStringLiteral("w:rPr");
            rPr.appendTo(run);
        }
        const auto text = [&](pugi::xml_node parent, const char* name, int from, int to, bool code) {
            const QString value = m_model.text(from, to, code).text;
            pugi::xml_node node = parent.append_child(name);
            node.append_child(pugi::node_pcdata).set_value(value.toUtf8().constData());
            if (!value.isEmpty() && (value.front().isSpace() || value.back().isSpace()))
                node.append_attribute("xml:space") = "preserve";
        };
        const auto fldChar = [&](pugi::xml_node parent, const char* type) {
            // Like the ordinary path, only the begin keeps the stored fldChar content; separate
            // and end start bare.
            XmlElement element = first.field->fldChar;
            element.name = QStringLiteral("w:fldChar");
            if (std::string_view(type) != "begin")
                element = XmlElement(QStringLiteral("w:fldChar"));
            element.attributes.insert(element.attributes.begin(), { QStringLiteral("w:fldCharType"), QString::fromLatin1(type) });
            element.appendTo(parent);
        };
        pugi::xml_node alternatives = run.append_child("mc:AlternateContent");
        pugi::xml_node choice = alternatives.append_child("mc:Choice");
        choice.append_attribute("Requires") = "w16se";
        fldChar(choice, "begin");
        text(choice, "w:instrText", begin + 1, separator, true);
        fldChar(choice, "separate");
        text(choice, "w:t", separator + 1, fieldEnd, false);
        fldChar(choice, "end");
        text(alternatives.append_child("mc:Fallback"), "w:t", separator + 1, fieldEnd, false);
    }

    // A begin opens a field in its code; a separator or end counts only when it belongs to the
    // innermost open field, else it is ignored.
    void trackField(const Atom& a)
    {
        if (a.kind == AtomKind::FieldBegin)
            m_fields.emplace_back(a.field.get(), true);
        else if (!m_fields.empty() && m_fields.back().first == a.field.get()) {
            if (a.kind == AtomKind::FieldSeparator)
                m_fields.back().second = false;
            else
                m_fields.pop_back();
        }
    }

    const DocModel& m_model;
    std::map<int, std::vector<Marker>> m_starts;
    std::map<int, std::vector<Marker>> m_ends;
    std::map<int, std::vector<Marker>> m_collapsed;
    // Innermost field last.
    std::vector<std::pair<const FieldState*, bool>> m_fields; ///< open fields, true while in their code
};

} // namespace

// Starts from the model's document skeleton, adding a w:document root and a w:body when missing,
// then appends the body content.
QByteArray DocxWriter::documentXml(const DocModel& model)
{
    pugi::xml_document doc;
    doc.reset(model.documentSkeleton());
    pugi::xml_node root = doc.document_element();
    if (!root)
        root = doc.append_child("w:document");
    pugi::xml_node body = root.child("w:body");
    if (!body)
        body = root.append_child("w:body");
    BodyWriter(model).write(body);
    // Declared after the body is built, so prefixes used by content taken from other documents are
    // covered.
    XmlNamespaces::declareUsed(root, model.takenNamespaces());
    return OpcXml::partBytes(doc);
}

// Writes the main part and its relationships first, then the styles, numbering and notes parts
// that the model holds.
void DocxWriter::updatePackage(DocModel& model)
{
    OpcPackage& package = model.package();
    package.setPart(model.mainPart(), documentXml(model));
    package.setRelationships(model.mainPart(), model.relationships());
    const auto partOf = [&](const char* type) {
        const OpcRelationship* rel = model.relationships().findByType(QLatin1String(type));
        return rel ? OpcPackage::resolveTarget(model.mainPart(), rel->target) : QString();
    };
    // Styles, numbering and notes taken from other documents bring the prefixes those documents declared.
    const auto written = [&](pugi::xml_document& part) {
        XmlNamespaces::declareUsed(part.document_element(), model.takenNamespaces());
        return OpcXml::partBytes(part);
    };
    if (model.m_styles) {
        // Styles are mended before they are serialized.
        model.mendStyles();
        QString part = partOf("http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles");
        // With no styles relationship, styles.xml beside the main part is used and a relationship
        // to it added; the main relationships are stored again, as they were already set above.
        if (part.isEmpty()) {
            part = OpcPackage::resolveTarget(model.mainPart(), QStringLiteral("styles.xml"));
            model.relationships().add(
                QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles"),
                OpcPackage::relativeTarget(model.mainPart(), part));
            package.setRelationships(model.mainPart(), model.relationships());
        }
        package.setPart(part, written(*model.m_styles),
            QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"));
    }
    // Numbering is written to the part its relationship names.
    if (model.m_numbering)
        package.setPart(partOf("http://schemas.openxmlformats.org/officeDocument/2006/relationships/numbering"),
            written(*model.m_numbering),
            QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml"));
    // Notes parts are rewritten only when flagged changed, each with its own relationships.
    for (const NoteKind kind : { NoteKind::Footnote, NoteKind::Endnote }) {
        if (!model.m_notesChanged[size_t(kind)])
            continue;
        NotesPart& notes = *model.m_notes[size_t(kind)];
        package.setPart(notes.name, written(notes.xml),
            kind == NoteKind::Footnote
                ? QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.footnotes+xml")
                : QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.endnotes+xml"));
        package.setRelationships(notes.name, notes.rels);
    }
}

bool DocxWriter::save(DocModel& model, const QString& path, QString* error)
{
    // The package is brought up to date with the model first; the result and any error come from
    // the package's save.
    updatePackage(model);
    return model.package().save(path, error);
}
