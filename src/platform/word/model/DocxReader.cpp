#include "platform/word/model/DocxReader.h"

#include "platform/opc/AlternateContent.h"
#include "platform/opc/OpcPackage.h"
#include "platform/opc/OpcXml.h"
#include "platform/word/model/DocModel.h"
#include "platform/word/model/DocxLinks.h"
#include "platform/word/model/DrawingSizes.h"
#include "platform/word/model/TrackedChanges.h"

#include <QHash>

#include <algorithm>

#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <tuple>
#include <unordered_set>

namespace {

bool is(const pugi::xml_node& node, const char* name) { return std::strcmp(node.name(), name) == 0; }

/// Where the fields of an element kept as XML end at the latest: a paragraph (of a text box, a nested table),
/// a ruby's base text or guide, a simple field's result.
bool isFieldScope(const pugi::xml_node& node)
{
    return is(node, "w:p") || is(node, "w:rubyBase") || is(node, "w:rt") || is(node, "w:fldSimple");
}

/// True for an element of WordprocessingML's namespace that Word defines nowhere among a story's blocks
/// (`<w:p2>`): LibreOffice reads past it and all it holds, and so does the program, so that the story around it
/// reads as that document shows. Elements of other vocabularies (math) are kept as blocks.
bool isUndefinedBlock(const pugi::xml_node& node)
{
    if (std::strncmp(node.name(), "w:", 2) != 0)
        return false;
    // Word's block-level elements that reach the blocks kept whole (a table in a cell among them): the others are
    // read or dropped before.
    static const char* const defined[] = { "w:tbl", "w:altChunk", "w:ins", "w:del", "w:moveFrom", "w:moveTo",
        "w:customXmlMoveFromRangeStart", "w:customXmlMoveFromRangeEnd", "w:customXmlMoveToRangeStart",
        "w:customXmlMoveToRangeEnd" };
    return std::none_of(std::begin(defined), std::end(defined), [&](const char* name) { return is(node, name); });
}

bool isRubyText(const pugi::xml_node& node) { return is(node, "w:rubyBase") || is(node, "w:rt"); }

bool isFieldCode(const pugi::xml_node& node)
{
    return is(node, "w:fldChar") || is(node, "w:instrText") || is(node, "w:delInstrText");
}

/// Ruby text holds no field for other office software, which loses its place in the story over one: a field there
/// shows its result alone, its begin, separator, end and code gone. A field that begins in ruby text and goes on
/// after the ruby begins after the ruby instead, so that what follows stays its code and result, as in a story.
/// Returns how many fields were moved so.
int moveFieldsOutOfRuby(const pugi::xml_node& element)
{
    struct Ruby
    {
        pugi::xml_node text; ///< w:rubyBase or w:rt
        std::vector<pugi::xml_node> chars; ///< its own field characters, in document order
    };
    std::vector<Ruby> rubies; ///< ruby texts that no ruby text holds, in document order
    std::vector<pugi::xml_node> codes; ///< everything of fields inside ruby text
    std::vector<pugi::xml_node> scopes; ///< the scopes the walk stands in
    int rubyDepth = 0;
    OpcXml::walk(
        element,
        [&](const pugi::xml_node& node) {
            if (rubyDepth > 0 && isFieldCode(node)) {
                codes.push_back(node);
                if (rubyDepth == 1 && is(node, "w:fldChar") && scopes.back() == rubies.back().text)
                    rubies.back().chars.push_back(node);
            }
            if (isFieldScope(node)) {
                scopes.push_back(node);
                if (isRubyText(node) && rubyDepth++ == 0)
                    rubies.push_back({ node, {} });
            }
        },
        [&](const pugi::xml_node& node) {
            if (isFieldScope(node)) {
                scopes.pop_back();
                rubyDepth -= isRubyText(node);
            }
        });
    if (codes.empty())
        return 0;
    // The begins of fields left open in each ruby text, which go on after it.
    std::unordered_set<pugi::xml_node_struct*> moving;
    std::vector<std::pair<pugi::xml_node, pugi::xml_node>> moves; ///< a begin, and the ruby it leaves
    for (const Ruby& ruby : rubies) {
        std::vector<std::pair<pugi::xml_node, bool>> open; // begin, separated
        for (const pugi::xml_node& c : ruby.chars) {
            const std::string_view type = c.attribute("w:fldCharType").value();
            if (type == "begin")
                open.emplace_back(c, false);
            else if (type == "separate" && !open.empty())
                open.back().second = true;
            else if (type == "end" && !open.empty())
                open.pop_back();
        }
        for (const auto& [begin, separated] : open) {
            moving.insert(begin.internal_object());
            moves.emplace_back(begin, ruby.text.parent());
        }
    }
    std::unordered_set<pugi::xml_node_struct*> runs; ///< that lost a code
    for (pugi::xml_node& code : codes) {
        if (moving.count(code.internal_object()))
            continue;
        runs.insert(code.parent().internal_object());
        code.parent().remove_child(code);
    }
    // After the ruby, in the order they came; out of the element when the ruby is the element.
    pugi::xml_node after;
    pugi::xml_node from;
    for (const auto& [begin, ruby] : moves) {
        if (ruby != from)
            after = ruby;
        from = ruby;
        runs.insert(begin.parent().internal_object());
        after = ruby.parent().insert_move_after(begin, after);
    }
    // Runs left with nothing but their properties go too.
    for (pugi::xml_node_struct* raw : runs) {
        pugi::xml_node run(raw);
        bool empty = is(run, "w:r");
        for (pugi::xml_node child : run.children())
            empty = empty && (child.type() != pugi::node_element || is(child, "w:rPr"));
        if (empty)
            run.parent().remove_child(run);
    }
    return int(moves.size());
}

/// Balances the field characters of an element kept as XML within each of its scopes (and the element itself
/// outside them), as the story's own are: a separator or end without its field goes, and a field left open
/// ends where its scope ends; in ruby text a field keeps its result alone, and one that goes on after the ruby begins
/// after it (out of the element, when the element is the ruby). Nothing else inside the element can open or close a
/// field around it. Returns how many mends were made.
int balanceFieldsWithin(const pugi::xml_node& element)
{
    int mends = moveFieldsOutOfRuby(element);
    // The field characters of each scope, in document order.
    std::vector<std::pair<pugi::xml_node, std::vector<pugi::xml_node>>> scopes { { element, {} } };
    std::vector<size_t> open { 0 }; ///< the scopes the walk stands in, by index into `scopes`
    OpcXml::walk(
        element,
        [&](const pugi::xml_node& node) {
            if (is(node, "w:fldChar"))
                scopes[open.back()].second.push_back(node);
            if (isFieldScope(node)) {
                open.push_back(scopes.size());
                scopes.push_back({ node, {} });
            }
        },
        [&](const pugi::xml_node& node) {
            if (isFieldScope(node))
                open.pop_back();
        });
    for (auto& [scope, chars] : scopes) {
        std::vector<std::pair<pugi::xml_node, bool>> fields; // begin, separated
        for (const pugi::xml_node& c : chars) {
            const std::string_view type = c.attribute("w:fldCharType").value();
            if (type == "begin") {
                fields.emplace_back(c, false);
            } else if (type == "separate" && !fields.empty() && !fields.back().second) {
                fields.back().second = true;
            } else if (type == "end" && !fields.empty()) {
                fields.pop_back();
            } else {
                c.parent().remove_child(c);
                ++mends;
            }
        }
        for (auto it = fields.rbegin(); it != fields.rend(); ++it) {
            const pugi::xml_node begin = it->first;
            pugi::xml_node holder = scope;
            if (begin.parent() != scope) {
                holder = scope.append_child("w:r");
                if (pugi::xml_node rPr = begin.parent().child("w:rPr"); rPr && is(begin.parent(), "w:r"))
                    holder.append_copy(rPr);
            }
            holder.append_child("w:fldChar").append_attribute("w:fldCharType") = "end";
            ++mends;
        }
    }
    return mends;
}

/// Calls `visit` for each child element of a table or a row, in document order, looking through the content
/// controls and custom XML around rows and cells however deeply they nest (Word's repeating section holds a
/// control for each item inside the section's own); the wrappers' properties are no content.
template <class Visit> void forEachUnwrapped(const pugi::xml_node& parent, const Visit& visit)
{
    for (pugi::xml_node node : parent.children()) {
        if (node.type() != pugi::node_element)
            continue;
        if (is(node, "w:sdt"))
            forEachUnwrapped(node.child("w:sdtContent"), visit);
        else if (is(node, "w:customXml"))
            forEachUnwrapped(node, visit);
        else if (!is(node, "w:sdtPr") && !is(node, "w:sdtEndPr") && !is(node, "w:customXmlPr"))
            visit(node);
    }
}

/// Walks the body of the main part and appends atoms to the model.
class BodyReader
{
public:
    /// Thrown when the story holds more than the limits allow.
    struct Refused
    {
        QString reason;
    };

    /// What cleaning the links left out of runs, by run.
    using RunLosses = std::map<const void*, QStringList>;

    /// `closeEarly`: the fields (by the order of their begins) that the document leaves open, as a first
    /// reading found them; each ends with its paragraph as soon as no field inside it is open. `runLosses`:
    /// the pictures and objects cleaning left out of runs (DocxLinks), noted where their run starts.
    /// `mendedWhole`: the elements kept as XML whose fields were balanced, which a second reading finds
    /// balanced already.
    BodyReader(std::vector<Atom>& atoms, const DocxLimits& limits, const std::set<int>& closeEarly,
        const RunLosses& runLosses, std::set<const void*>& mendedWhole)
        : m_atoms(atoms)
        , m_limits(limits)
        , m_closeEarly(closeEarly)
        , m_runLosses(runLosses)
        , m_mendedWhole(mendedWhole)
    {
    }

    void readBlocks(const pugi::xml_node& parent, bool inCell);
    void finish(const pugi::xml_node& bodySectPr);
    int maxDrawingId() const { return m_maxDrawingId; }

    std::vector<std::pair<QString, std::pair<int, int>>> bookmarks; ///< name, start, end in reading order
    /// The starts that no end closes: their id taken over by a later start, or never ended (complete after
    /// finish()).
    std::vector<std::pair<QString, int>> unended;
    std::vector<int> repairs; ///< where field characters were dropped, and the begins of fields closed
    std::vector<std::pair<int, QString>> losses; ///< where pictures and objects were left out, and what is missing
    std::set<int> unclosed; ///< fields closed where their cell, simple field or story ends (by order of begin)

private:
    int pos() const { return int(m_atoms.size()); }
    void readParagraph(const pugi::xml_node& p, bool inCell);
    void readParagraphContent(const pugi::xml_node& parent);
    void readRun(const pugi::xml_node& r);
    void readRunContent(const pugi::xml_node& parent, const PropsPtr& rp);
    void readTable(const pugi::xml_node& tbl);
    void readSimpleField(const pugi::xml_node& fld);
    void readFieldChar(const pugi::xml_node& node, const PropsPtr& rp);
    /// Closes the fields left open, innermost first, by end characters inserted before atom `at`; returns
    /// how many.
    size_t closeOpenFields(size_t at);
    /// Ends the innermost open fields while they are ones to close early.
    void closeEarlyFields();
    bool readRangeMarker(const pugi::xml_node& node);
    /// Balances the fields of an element about to be kept as XML, noting a mend where it stands.
    void keepWhole(const pugi::xml_node& node);
    void addBlock(const pugi::xml_node& node);
    PropsPtr runProps(const pugi::xml_node& rPr);
    void push(Atom atom);
    void noteDrawingIds(const XmlElement& element);

    struct PendingBookmark
    {
        QString name;
        int start;
    };
    struct OpenField
    {
        std::shared_ptr<FieldState> state;
        int begin = 0;
        int ordinal = 0; ///< the how-manieth begin of the story
        bool separated = false;
    };

    Atom endOf(const OpenField& field) const;

    std::vector<Atom>& m_atoms;
    const DocxLimits& m_limits;
    const std::set<int>& m_closeEarly;
    const RunLosses& m_runLosses;
    std::set<const void*>& m_mendedWhole;
    /// The fields open in the cell, simple field or story being read, innermost last. Each of those
    /// starts with none: a field closes where it opened.
    std::vector<OpenField> m_fields;
    int m_fieldCount = 0;
    std::map<QString, PendingBookmark> m_openBookmarks; ///< by w:id
    QHash<QByteArray, PropsPtr> m_propsCache; ///< equal w:rPr XML shares one PropsPtr
    int m_maxDrawingId = 0;
};

PropsPtr BodyReader::runProps(const pugi::xml_node& rPr)
{
    if (!rPr)
        return DocModel::emptyRunProps();
    XmlElement element = XmlElement::fromNode(rPr);
    element.name = QStringLiteral("w:rPr");
    if (element.children.empty())
        return DocModel::emptyRunProps();
    QByteArray key;
    for (const XmlElement& c : element.children) {
        key += c.name.toUtf8();
        for (const auto& [n, v] : c.attributes)
            key += ' ' + n.toUtf8() + '=' + v.toUtf8();
        if (!c.children.empty())
            key += "{" + QByteArray::number(qHash(c.innerText())) + QByteArray::number(int(c.children.size())) + "}";
        key += ';';
    }
    auto it = m_propsCache.find(key);
    if (it != m_propsCache.end() && **it == element)
        return *it;
    PropsPtr shared = std::make_shared<const XmlElement>(std::move(element));
    m_propsCache.insert(key, shared);
    return shared;
}

void BodyReader::push(Atom atom)
{
    if (int(m_atoms.size()) >= m_limits.maxPositions)
        throw Refused { QStringLiteral("文字超過 %1 字").arg(m_limits.maxPositions) };
    if (!atom.rp)
        atom.rp = DocModel::emptyRunProps();
    m_atoms.push_back(std::move(atom));
}

void BodyReader::noteDrawingIds(const XmlElement& element)
{
    // Drawing ids (wp:docPr) and VML shape ids ("_x0000_i1025") come from one counter, so ids handed out
    // later collide with neither.
    element.forEach([&](const XmlElement& e) {
        if (e.name == QLatin1String("wp:docPr"))
            m_maxDrawingId = std::max(m_maxDrawingId, e.attribute(u"id").toInt());
        else if (e.name == QLatin1String("v:shape") && e.attribute(u"id").startsWith(QLatin1String("_x0000_")))
            m_maxDrawingId = std::max(m_maxDrawingId, e.attribute(u"id").mid(8).toInt() - 1024);
    });
}

bool BodyReader::readRangeMarker(const pugi::xml_node& node)
{
    if (is(node, "w:bookmarkStart")) {
        const PendingBookmark started { QString::fromUtf8(node.attribute("w:name").value()), pos() };
        const auto [it, fresh]
            = m_openBookmarks.try_emplace(QString::fromUtf8(node.attribute("w:id").value()), started);
        if (!fresh) {
            // A start with the id of one still open: that one can end no more.
            unended.emplace_back(it->second.name, it->second.start);
            it->second = started;
        }
        return true;
    }
    if (is(node, "w:bookmarkEnd")) {
        auto it = m_openBookmarks.find(QString::fromUtf8(node.attribute("w:id").value()));
        if (it != m_openBookmarks.end()) {
            bookmarks.emplace_back(it->second.name, std::pair { it->second.start, pos() });
            m_openBookmarks.erase(it);
        }
        return true;
    }
    // Proofing marks, comment and permission ranges, move ranges: dropped.
    static const char* const dropped[] = { "w:proofErr", "w:commentRangeStart", "w:commentRangeEnd", "w:permStart",
        "w:permEnd", "w:moveFromRangeStart", "w:moveFromRangeEnd", "w:moveToRangeStart", "w:moveToRangeEnd",
        "w:customXmlInsRangeStart", "w:customXmlInsRangeEnd", "w:customXmlDelRangeStart", "w:customXmlDelRangeEnd" };
    for (const char* name : dropped)
        if (is(node, name))
            return true;
    return false;
}

void BodyReader::keepWhole(const pugi::xml_node& node)
{
    if (balanceFieldsWithin(node) > 0)
        m_mendedWhole.insert(node.internal_object());
    if (m_mendedWhole.count(node.internal_object()))
        repairs.push_back(pos());
}

void BodyReader::addBlock(const pugi::xml_node& node)
{
    keepWhole(node);
    Atom a;
    a.kind = AtomKind::Block;
    a.ch = u'\r';
    a.xml = std::make_shared<const XmlElement>(XmlElement::fromNode(node));
    noteDrawingIds(*a.xml);
    push(std::move(a));
}

void BodyReader::readBlocks(const pugi::xml_node& parent, bool inCell)
{
    for (pugi::xml_node node : parent.children()) {
        if (node.type() != pugi::node_element)
            continue;
        if (is(node, "w:p"))
            readParagraph(node, inCell);
        else if (is(node, "w:tbl") && !inCell)
            readTable(node);
        else if (is(node, "w:sdt"))
            readBlocks(node.child("w:sdtContent"), inCell);
        else if (is(node, "w:customXml"))
            readBlocks(node, inCell);
        else if (is(node, "w:sectPr") || is(node, "w:tcPr") || is(node, "w:sdtPr") || is(node, "w:sdtEndPr")
            || is(node, "w:customXmlPr"))
            continue;
        else if (readRangeMarker(node) || isUndefinedBlock(node))
            continue;
        else
            addBlock(node);
    }
}

void BodyReader::readParagraph(const pugi::xml_node& p, bool inCell)
{
    auto mark = std::make_shared<MarkInfo>();
    mark->inCell = inCell;
    PropsPtr markProps = DocModel::emptyRunProps();
    if (pugi::xml_node pPr = p.child("w:pPr")) {
        mark->pPr = XmlElement::fromNode(pPr);
        if (pPr.child("w:rPr"))
            markProps = runProps(pPr.child("w:rPr"));
        if (const XmlElement* sectPr = mark->pPr.child(u"w:sectPr"))
            mark->sectPr = std::make_shared<const XmlElement>(*sectPr);
        Props::remove(mark->pPr, u"w:rPr");
        Props::remove(mark->pPr, u"w:sectPr");
    }
    readParagraphContent(p);
    closeEarlyFields();
    push(Atom::paragraphEnd(mark, markProps));
}

void BodyReader::readParagraphContent(const pugi::xml_node& parent)
{
    for (pugi::xml_node node : parent.children()) {
        // The properties of a smart tag or custom XML element go with the wrapper that is unwrapped.
        if (node.type() != pugi::node_element || is(node, "w:pPr") || is(node, "w:smartTagPr")
            || is(node, "w:customXmlPr"))
            continue;
        if (is(node, "w:r")) {
            readRun(node);
        } else if (is(node, "w:hyperlink") || is(node, "w:smartTag") || is(node, "w:customXml") || is(node, "w:dir")
            || is(node, "w:bdo")) {
            readParagraphContent(node);
        } else if (is(node, "w:sdt")) {
            readParagraphContent(node.child("w:sdtContent"));
        } else if (is(node, "w:fldSimple")) {
            readSimpleField(node);
        } else if (!readRangeMarker(node)) {
            keepWhole(node);
            Atom a;
            a.kind = AtomKind::ParagraphObject;
            a.ch = 0x01;
            a.xml = std::make_shared<const XmlElement>(XmlElement::fromNode(node));
            noteDrawingIds(*a.xml);
            push(std::move(a));
        }
    }
}

void BodyReader::readSimpleField(const pugi::xml_node& fld)
{
    if (++m_fieldCount > m_limits.maxFields)
        throw Refused { QStringLiteral("功能變數超過 %1 個").arg(m_limits.maxFields) };
    PropsPtr rp = runProps(fld.child("w:r").child("w:rPr"));
    auto field = std::make_shared<FieldState>();
    field->fldChar = XmlElement(QStringLiteral("w:fldChar"));
    if (QString::fromUtf8(fld.attribute("w:fldLock").value()) == QLatin1String("1")
        || QString::fromUtf8(fld.attribute("w:fldLock").value()) == QLatin1String("true"))
        field->fldChar.setAttribute(QStringLiteral("w:fldLock"), QStringLiteral("1"));
    Atom begin;
    begin.kind = AtomKind::FieldBegin;
    begin.ch = 0x13;
    begin.field = field;
    begin.rp = rp;
    push(begin);
    for (QChar c : QString::fromUtf8(fld.attribute("w:instr").value()))
        push(Atom::character(c.unicode(), rp));
    Atom sep = begin;
    sep.kind = AtomKind::FieldSeparator;
    sep.ch = 0x14;
    push(sep);
    std::vector<OpenField> outer;
    std::swap(outer, m_fields);
    readParagraphContent(fld);
    closeOpenFields(m_atoms.size());
    std::swap(outer, m_fields);
    Atom end = begin;
    end.kind = AtomKind::FieldEnd;
    end.ch = 0x15;
    push(end);
}

void BodyReader::readRun(const pugi::xml_node& r)
{
    if (const auto lost = m_runLosses.find(r.internal_object()); lost != m_runLosses.end())
        for (const QString& what : lost->second)
            losses.emplace_back(pos(), what);
    readRunContent(r, runProps(r.child("w:rPr")));
}

void BodyReader::readRunContent(const pugi::xml_node& parent, const PropsPtr& rp)
{
    for (pugi::xml_node node : parent.children()) {
        if (node.type() != pugi::node_element || is(node, "w:rPr") || is(node, "w:lastRenderedPageBreak"))
            continue;
        if (is(node, "w:t") || is(node, "w:instrText") || is(node, "w:delText") || is(node, "w:delInstrText")) {
            for (QChar c : QString::fromUtf8(node.text().get()))
                push(Atom::character(c.unicode(), rp));
        } else if (is(node, "w:tab")) {
            push(Atom::tab(rp));
        } else if (is(node, "w:br") || is(node, "w:cr")) {
            const QString type = QString::fromUtf8(node.attribute("w:type").value());
            char16_t kind = 0x0B;
            if (type == QLatin1String("page"))
                kind = 0x0C;
            else if (type == QLatin1String("column"))
                kind = 0x0E;
            Atom a = Atom::lineBreak(kind, rp);
            if (node.attribute("w:clear"))
                a.xml = std::make_shared<const XmlElement>(XmlElement::fromNode(node));
            push(std::move(a));
        } else if (is(node, "w:fldChar")) {
            readFieldChar(node, rp);
        } else {
            keepWhole(node);
            Atom a = Atom::object(XmlElement::fromNode(node), rp);
            if (is(node, "w:noBreakHyphen"))
                a.ch = 0x1E;
            else if (is(node, "w:softHyphen"))
                a.ch = 0x1F;
            else if (is(node, "w:sym"))
                a.ch = u'(';

            noteDrawingIds(*a.xml);
            push(std::move(a));
        }
    }
}

void BodyReader::readFieldChar(const pugi::xml_node& node, const PropsPtr& rp)
{
    const QByteArray type = node.attribute("w:fldCharType").value();
    Atom a;
    a.rp = rp;
    if (type == "begin") {
        if (++m_fieldCount > m_limits.maxFields)
            throw Refused { QStringLiteral("功能變數超過 %1 個").arg(m_limits.maxFields) };
        auto field = std::make_shared<FieldState>();
        field->fldChar = XmlElement::fromNode(node);
        field->fldChar.removeAttribute(u"w:fldCharType");
        m_fields.push_back(OpenField { field, pos(), m_fieldCount });
        a.kind = AtomKind::FieldBegin;
        a.ch = 0x13;
        a.field = field;
    } else if (type == "separate" && !m_fields.empty() && !m_fields.back().separated) {
        m_fields.back().separated = true;
        a.kind = AtomKind::FieldSeparator;
        a.ch = 0x14;
        a.field = m_fields.back().state;
    } else if (type == "end" && !m_fields.empty()) {
        a.kind = AtomKind::FieldEnd;
        a.ch = 0x15;
        a.field = m_fields.back().state;
        m_fields.pop_back();
    } else {
        // A separator or end without its field, a field's second separator, a type Word does not know.
        repairs.push_back(pos());
        return;
    }
    push(std::move(a));
}

Atom BodyReader::endOf(const OpenField& field) const
{
    field.state->closedOnReading = true;
    Atom end;
    end.kind = AtomKind::FieldEnd;
    end.ch = 0x15;
    end.field = field.state;
    end.rp = m_atoms[size_t(field.begin)].rp;
    return end;
}

void BodyReader::closeEarlyFields()
{
    while (!m_fields.empty() && m_closeEarly.count(m_fields.back().ordinal)) {
        repairs.push_back(m_fields.back().begin);
        push(endOf(m_fields.back()));
        m_fields.pop_back();
    }
}

size_t BodyReader::closeOpenFields(size_t at)
{
    std::vector<Atom> ends;
    for (auto it = m_fields.rbegin(); it != m_fields.rend(); ++it) {
        unclosed.insert(it->ordinal);
        repairs.push_back(it->begin);
        ends.push_back(endOf(*it));
    }
    m_fields.clear();
    // A first reading that closes a field here is read again, the fields it leaves open ending with their paragraph
    // (see fromPackage): what it read is not kept, so nothing moves. Nothing lies after the end of what was read.
    if (ends.empty() || m_closeEarly.empty())
        return 0;
    if (at == m_atoms.size()) {
        for (Atom& end : ends)
            push(std::move(end));
        return ends.size();
    }
    const int count = int(ends.size());
    m_atoms.insert(
        m_atoms.begin() + qsizetype(at), std::make_move_iterator(ends.begin()), std::make_move_iterator(ends.end()));
    // What was read after `at` moves with the atoms.
    const auto shift = [&](int& p) {
        if (p > int(at))
            p += count;
    };
    for (auto& [name, span] : bookmarks) {
        shift(span.first);
        shift(span.second);
    }
    for (auto& [id, pending] : m_openBookmarks)
        shift(pending.start);
    for (auto& [name, start] : unended)
        shift(start);
    for (int& r : repairs)
        shift(r);
    for (auto& [p, what] : losses)
        shift(p);
    return ends.size();
}

void BodyReader::readTable(const pugi::xml_node& tbl)
{
    auto table = std::make_shared<TableInfo>();
    if (pugi::xml_node tblPr = tbl.child("w:tblPr"))
        table->tblPr = XmlElement::fromNode(tblPr);
    if (pugi::xml_node grid = tbl.child("w:tblGrid"))
        table->tblGrid = XmlElement::fromNode(grid);

    auto readRow = [&](const pugi::xml_node& tr) {
        auto row = std::make_shared<RowInfo>();
        row->table = table;
        if (pugi::xml_node trPr = tr.child("w:trPr"))
            row->trPr = XmlElement::fromNode(trPr);
        if (pugi::xml_node ex = tr.child("w:tblPrEx"))
            row->tblPrEx = std::make_shared<const XmlElement>(XmlElement::fromNode(ex));
        auto readCell = [&](const pugi::xml_node& tc) {
            const size_t first = m_atoms.size();
            std::vector<OpenField> outer;
            std::swap(outer, m_fields);
            readBlocks(tc, true);
            // The cell's last paragraph mark is the cell end.
            size_t last = m_atoms.size();
            while (last > first && !m_atoms[last - 1].isMark())
                --last;
            // Fields left open end with the cell's text.
            last += closeOpenFields(last > first ? last - 1 : m_atoms.size());
            std::swap(outer, m_fields);
            MarkInfo cellMark;
            PropsPtr markProps = DocModel::emptyRunProps();
            if (last > first) {
                cellMark = *m_atoms[last - 1].mark;
                markProps = m_atoms[last - 1].rp;
                m_atoms.erase(m_atoms.begin() + long(last - 1));
            }
            cellMark.inCell = false;
            if (pugi::xml_node tcPr = tc.child("w:tcPr"))
                cellMark.tcPr = XmlElement::fromNode(tcPr);
            m_atoms.insert(m_atoms.begin() + long(last > first ? last - 1 : m_atoms.size()),
                Atom::cellEnd(std::make_shared<const MarkInfo>(std::move(cellMark)), markProps));
        };
        forEachUnwrapped(tr, [&](const pugi::xml_node& node) {
            if (is(node, "w:tc"))
                readCell(node);
            else
                readRangeMarker(node);
        });
        push(Atom::rowEnd(row, DocModel::emptyRunProps()));
    };
    forEachUnwrapped(tbl, [&](const pugi::xml_node& node) {
        if (is(node, "w:tr"))
            readRow(node);
        else
            readRangeMarker(node);
    });
}

void BodyReader::finish(const pugi::xml_node& bodySectPr)
{
    // Fields left open end with the story's text.
    const bool endsWithMark = !m_atoms.empty() && m_atoms.back().kind == AtomKind::ParagraphEnd;
    closeOpenFields(endsWithMark ? m_atoms.size() - 1 : m_atoms.size());
    for (const auto& [id, pending] : m_openBookmarks)
        unended.emplace_back(pending.name, pending.start);
    if (!endsWithMark)
        push(Atom::paragraphEnd(std::make_shared<MarkInfo>(), DocModel::emptyRunProps()));
    if (bodySectPr) {
        auto mark = std::make_shared<MarkInfo>(*m_atoms.back().mark);
        mark->sectPr = std::make_shared<const XmlElement>(XmlElement::fromNode(bodySectPr));
        m_atoms.back().mark = mark;
    }
}

/// The name a bookmark stands for, case-folded: its own, or for "NAME_Copy_<n>", the name LibreOffice gives the
/// second bookmark of one name as it saves, NAME's (again while the rest is such a name).
QString namedPart(QString folded)
{
    const QLatin1String copy("_copy_");
    for (;;) {
        const qsizetype at = folded.lastIndexOf(copy);
        const qsizetype digits = at + copy.size();
        if (at <= 0 || digits == folded.size())
            return folded;
        for (qsizetype i = digits; i < folded.size(); ++i) {
            if (folded[i] < u'0' || folded[i] > u'9')
                return folded;
        }
        folded.truncate(at);
    }
}

/// The bookmarks of one name as read, with those of its "_Copy_<n>" companions once they join it.
struct NameMarks
{
    QString name; ///< as its first start spells it
    int nameAt = 0; ///< where that start stands
    int starts = 0;
    bool irregular = false; ///< a start never ended, an empty range, a companion
    int first = 0; ///< the first start
    int last = -1; ///< the last end, -1 when none is ended
    std::pair<int, int> own; ///< the last range ended, the name's own when it is started once
};

/// The bookmarks of a document as a reader sees them in the word processor that saved it. Word writes one start
/// and one end for each name, which are read as they stand. LibreOffice keeps no bookmark that ends where the next
/// paragraph starts, as question documents mark their parts: it saves one as a point at the part's start and a
/// second of the same name at the next part's start (or as a start never ended), and a second save names the
/// second one "NAME_Copy_1". Where a name's bookmarks are so (started more than once, left unended, empty, or
/// with companions), the name runs from the first start of any of them to the last end. A name whose starts are
/// all left unended has no range: it is said in the faults.
std::pair<std::vector<std::tuple<QString, int, int>>, QHash<QString, BookmarkFault>> readBookmarks(
    const std::vector<std::pair<QString, std::pair<int, int>>>& ended,
    const std::vector<std::pair<QString, int>>& unended)
{
    std::vector<NameMarks> names;
    QHash<QString, size_t> byName; // case-folded name -> index in names
    const auto note = [&](const QString& name, int start, int end) {
        const QString folded = name.toCaseFolded();
        auto it = byName.constFind(folded);
        if (it == byName.cend()) {
            it = byName.insert(folded, names.size());
            names.push_back(NameMarks { name, start, 0, false, start, -1, {} });
        }
        NameMarks& marks = names[*it];
        if (start < marks.nameAt) {
            marks.name = name;
            marks.nameAt = start;
        }
        ++marks.starts;
        marks.first = std::min(marks.first, start);
        marks.last = std::max(marks.last, end);
        marks.irregular = marks.irregular || end <= start;
        if (end >= 0)
            marks.own = { start, end };
    };
    for (const auto& [name, span] : ended)
        note(name, span.first, span.second);
    for (const auto& [name, start] : unended)
        note(name, start, -1);

    // Companions join the name they stand for, when the document has it.
    std::vector<bool> joined(names.size());
    for (auto it = byName.cbegin(); it != byName.cend(); ++it) {
        const auto named = byName.constFind(namedPart(it.key()));
        if (named == byName.cend() || *named == *it)
            continue;
        NameMarks& to = names[*named];
        const NameMarks& from = names[*it];
        to.starts += from.starts;
        to.irregular = true;
        to.first = std::min(to.first, from.first);
        to.last = std::max(to.last, from.last);
        joined[*it] = true;
    }

    std::pair<std::vector<std::tuple<QString, int, int>>, QHash<QString, BookmarkFault>> read;
    for (size_t i = 0; i < names.size(); ++i) {
        const NameMarks& marks = names[i];
        if (joined[i])
            continue;
        if (marks.starts == 1 && !marks.irregular)
            read.first.emplace_back(marks.name, marks.own.first, marks.own.second);
        else if (marks.last < 0)
            read.second.insert(marks.name.toCaseFolded(), BookmarkFault::NotEnded);
        else
            read.first.emplace_back(marks.name, marks.first, marks.last);
    }
    return read;
}

} // namespace

DocxLimits DocxLimits::forInsertion()
{
    DocxLimits limits;
    limits.package.maxXmlPartBytes = qint64(4) << 20;
    limits.package.maxElements = 50'000;
    limits.maxFields = 2'000;
    limits.maxPositions = 300'000;
    limits.package.maxMediaBytes = qint64(16) << 20;
    limits.package.maxTotalBytes = qint64(64) << 20;
    limits.maxDepth = OpcXml::kMaxDepth - kPaperNesting;
    return limits;
}

DocxLimits DocxLimits::forTemplate()
{
    DocxLimits limits;
    limits.package = OpcLimits::forTemplate();
    limits.maxFields = 20'000;
    limits.maxPositions = 500'000;
    return limits;
}

std::unique_ptr<DocModel> DocxReader::read(const QString& path, QString* error, const DocxLimits& limits)
{
    auto package = OpcPackage::open(path, error, limits.package);
    if (!package)
        return nullptr;
    return fromPackage(std::move(package), path, error, limits);
}

std::unique_ptr<DocModel> DocxReader::fromPackage(
    std::unique_ptr<OpcPackage> package, const QString& nameForErrors, QString* error, const DocxLimits& limits)
{
    const QString mainPart = package->mainPartName();
    const DocxLinks::Cleaning cleaning = DocxLinks::cleanPackage(*package, mainPart);
    const QByteArray bytes = mainPart.isEmpty() ? QByteArray() : package->part(mainPart);
    auto model = std::make_unique<DocModel>();
    pugi::xml_document doc;
    const bool parsed
        = !bytes.isEmpty() && OpcXml::load(doc, bytes, pugi::parse_default | pugi::parse_ws_pcdata_single);
    pugi::xml_node body = doc.document_element().child("w:body");
    if (!parsed || !body) {
        if (error)
            *error = QStringLiteral("不是Word文件(.docx):") + nameForErrors;
        return nullptr;
    }
    if (limits.maxDepth < OpcXml::kMaxDepth && OpcXml::nestsTooDeeply(doc, limits.maxDepth)) {
        if (error)
            *error = QStringLiteral("檔案內容超過上限，無法讀取（%1）:%2")
                         .arg(OpcXml::tooDeepReason(limits.maxDepth), nameForErrors);
        return nullptr;
    }

    // The document is read as it prints: of alternate content the alternative Word takes, its tracked changes
    // accepted.
    AlternateContent::resolve(doc.document_element());
    TrackedChanges::accept(doc.document_element());

    // Links to outside files and to missing parts go before anything is read; pictures and objects that
    // go for a missing part are noted where they stood.
    BodyReader::RunLosses runLosses;
    const OpcRelationships rels = package->relationships(mainPart);
    const bool outsideInMain = DocxLinks::cleanTree(
        doc.document_element(), rels, cleaning.mainDropped, [&runLosses](pugi::xml_node gone, const QString& what) {
            if (is(gone.parent(), "w:r"))
                runLosses[gone.parent().internal_object()] << what;
        });
    // A drawing whose size is no number goes as Word refuses it; every other size is read within Word's range.
    DrawingSizes::bound(doc.document_element(),
        [&runLosses](pugi::xml_node run, const QString& what) { runLosses[run.internal_object()] << what; });
    model->m_outsideLinksRemoved = cleaning.outside || outsideInMain;
    model->m_embeddedContentRemoved = cleaning.embedded;
    model->m_mainPart = mainPart;
    model->m_rels = rels;
    model->m_package = std::move(package);

    std::vector<Atom> atoms;
    std::set<int> closeEarly;
    std::set<const void*> mendedWhole;
    std::optional<BodyReader> reader;
    try {
        // Fields the document leaves open end with their paragraph where they can, as other office software
        // keeps no paragraph inside a field's code; a second reading knows which they are.
        for (;;) {
            atoms.clear();
            reader.emplace(atoms, limits, closeEarly, runLosses, mendedWhole);
            reader->readBlocks(body, false);
            reader->finish(body.child("w:sectPr"));
            if (reader->unclosed.empty() || !closeEarly.empty())
                break;
            closeEarly = reader->unclosed;
        }
    } catch (const BodyReader::Refused& refused) {
        if (error)
            *error = QStringLiteral("檔案內容超過上限，無法讀取（%1）:%2").arg(refused.reason, nameForErrors);
        return nullptr;
    }
    model->m_atoms = std::move(atoms);
    model->m_maxDrawingId = reader->maxDrawingId();
    auto [bookmarks, faults] = readBookmarks(reader->bookmarks, reader->unended);
    for (const auto& [name, start, end] : bookmarks)
        model->addBookmark(name, start, end);
    model->m_bookmarkFaults = std::move(faults);
    for (const int position : reader->repairs)
        model->noteRepair(position);
    for (const auto& [position, what] : reader->losses)
        model->noteLoss(position, what);
    // Read (and mended) now, so a document whose styles other software cannot resolve is saved mended.
    model->styles();

    // Keep the XML around the body; the body is rebuilt from the atoms on save.
    model->m_skeleton.reset(doc);
    pugi::xml_node skeletonBody = model->m_skeleton.document_element().child("w:body");
    while (pugi::xml_node c = skeletonBody.first_child())
        skeletonBody.remove_child(c);
    return model;
}
