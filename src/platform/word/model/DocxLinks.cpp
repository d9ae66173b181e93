#include "platform/word/model/DocxLinks.h"

#include "platform/opc/OpcPackage.h"
#include "platform/opc/OpcXml.h"

#include <cstring>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace {

bool is(const pugi::xml_node& node, const char* name) { return std::strcmp(node.name(), name) == 0; }

QString kindOf(const OpcRelationship& rel) { return rel.type.section(QLatin1Char('/'), -1); }

/// A field's keyword as Word reads it: after the leading spaces, up to the first space, quote or backslash
/// ("INCLUDEPICTURE\"x.png\"" is an INCLUDEPICTURE field).
QString keywordOf(const QString& code)
{
    qsizetype from = 0;
    while (from < code.size() && code[from].isSpace())
        ++from;
    qsizetype to = from;
    while (to < code.size() && !code[to].isSpace() && code[to] != u'"' && code[to] != u'\\' && code[to] != u'\u201C'
        && code[to] != u'\u201D')
        ++to;
    return code.mid(from, to - from);
}

/// Fields that fetch a file (or data, or start a program) when Word opens or updates the document.
bool fetches(const QString& code)
{
    static const QStringList keywords = { QStringLiteral("INCLUDEPICTURE"), QStringLiteral("INCLUDETEXT"),
        QStringLiteral("INCLUDE"), QStringLiteral("IMPORT"), QStringLiteral("LINK"), QStringLiteral("DDE"),
        QStringLiteral("DDEAUTO"), QStringLiteral("RD"), QStringLiteral("DATABASE") };
    return keywords.contains(keywordOf(code), Qt::CaseInsensitive);
}

/// One complex field while the run contents are walked, by the indexes of its characters among them.
struct OpenField
{
    size_t begin = 0;
    std::optional<size_t> separator;
    QString instr; ///< its own code text
    bool coded = false; ///< its own code text holds more than spaces
    bool computed = false; ///< the code starts with a nested field: Word runs whatever that field gives
};

/// The run contents (children of w:r but their properties) and the simple fields, in document order, each with the
/// index among them of the last content of its paragraph (the innermost: a text box's paragraph is one of its own).
struct RunContents
{
    std::vector<pugi::xml_node> nodes;
    std::vector<size_t> paragraphLast;
};

RunContents collectRunContents(const pugi::xml_node& root)
{
    RunContents found;
    std::vector<size_t> paragraphOf; // each content's paragraph, by its place in `lastOf`
    std::vector<size_t> lastOf { 0 }; // each paragraph's last content; the first stands for contents in none
    std::vector<size_t> open; // the paragraphs the walk stands in, innermost last
    OpcXml::walk(
        root,
        [&](const pugi::xml_node& node) {
            if (node.type() != pugi::node_element)
                return;
            if (is(node, "w:p")) {
                open.push_back(lastOf.size());
                lastOf.push_back(0);
            }
            // A run's content may hold runs of its own (a text box): those follow it.
            if (is(node, "w:fldSimple") || (is(node.parent(), "w:r") && !is(node, "w:rPr"))) {
                const size_t paragraph = open.empty() ? 0 : open.back();
                lastOf[paragraph] = found.nodes.size();
                paragraphOf.push_back(paragraph);
                found.nodes.push_back(node);
            }
        },
        [&](const pugi::xml_node& node) {
            if (is(node, "w:p"))
                open.pop_back();
        });
    lastOf[0] = found.nodes.empty() ? 0 : found.nodes.size() - 1;
    found.paragraphLast.reserve(paragraphOf.size());
    for (const size_t paragraph : paragraphOf)
        found.paragraphLast.push_back(lastOf[paragraph]);
    return found;
}

/// The node after `node` in document order, its children skipped when `skipChildren`, without leaving `root`.
pugi::xml_node following(const pugi::xml_node& node, const pugi::xml_node& root, bool skipChildren)
{
    pugi::xml_node next = skipChildren ? pugi::xml_node() : node.first_child();
    for (pugi::xml_node up = node; !next && up && up != root; up = up.parent())
        next = up.next_sibling();
    return next;
}

} // namespace

namespace DocxLinks {

const OpcLinks::ReferenceRules& rules()
{
    static const OpcLinks::ReferenceRules wordRules {
        { QStringLiteral("w:drawing"), QStringLiteral("w:pict"), QStringLiteral("w:object"),
            QStringLiteral("w:frameset"), QStringLiteral("w:mailMerge"), QStringLiteral("w:numPicBullet") },
        { QStringLiteral("w:hyperlink") }
    };
    return wordRules;
}

bool removeFetchingFields(pugi::xml_node root)
{
    const RunContents collected = collectRunContents(root);
    const std::vector<pugi::xml_node>& contents = collected.nodes;

    // What goes is marked on the run contents as ranges of their indexes, counted up in one pass at the end: a
    // field's code is every run content between its begin and its separator or end, nested fields included, so a
    // field that goes takes one range from its begin to its separator or end, and its end.
    std::vector<int> marks(contents.size() + 1, 0);
    const auto mark = [&marks](size_t from, size_t to) {
        ++marks[from];
        --marks[to];
    };
    bool doomed = false;
    std::vector<OpenField> open;
    // A field the part leaves open ends with its paragraph, as reading ends it (DocxReader): what follows is no code.
    const auto close = [&](const OpenField& field, std::optional<size_t> end) {
        if (!field.computed && !fetches(field.instr))
            return;
        doomed = true;
        const size_t codeEnd = field.separator ? *field.separator : end.value_or(collected.paragraphLast[field.begin]);
        mark(field.begin, codeEnd + 1);
        if (end && field.separator)
            mark(*end, *end + 1);
    };
    for (size_t i = 0; i < contents.size(); ++i) {
        const pugi::xml_node& node = contents[i];
        const bool fieldChar = is(node, "w:fldChar");
        const std::string_view type = fieldChar ? node.attribute("w:fldCharType").value() : "";
        // A code that starts with a field, complex or simple, is what that field gives.
        if (type == "begin" || is(node, "w:fldSimple")) {
            if (!open.empty() && !open.back().separator && !open.back().coded)
                open.back().computed = true;
        }
        if (type == "begin") {
            open.push_back(OpenField { i, {}, {}, false, false });
        } else if (type == "separate" && !open.empty() && !open.back().separator) {
            open.back().separator = i;
        } else if (type == "end" && !open.empty()) {
            close(open.back(), i);
            open.pop_back();
        } else if (!open.empty() && !open.back().separator && (is(node, "w:instrText") || is(node, "w:delInstrText"))) {
            const QString text = QString::fromUtf8(node.text().get());
            open.back().instr += text;
            open.back().coded = open.back().coded || !text.trimmed().isEmpty();
        }
    }
    // A field the part leaves open goes with what its paragraph holds after it.
    for (const OpenField& field : open)
        close(field, {});
    std::unordered_set<pugi::xml_node_struct*> going;
    int depth = 0;
    for (size_t i = 0; doomed && i < contents.size(); ++i) {
        depth += marks[i];
        if (depth > 0)
            going.insert(contents[i].internal_object());
    }

    // One walk in document order takes the outermost of what goes, with all it holds, and the simple fields that
    // fetch outside it, a simple field in the code of a field that goes going with it.
    std::vector<pugi::xml_node> outermost;
    std::vector<pugi::xml_node> simple;
    for (pugi::xml_node node = root.first_child(); node;) {
        const bool goes = going.count(node.internal_object()) > 0;
        if (goes)
            outermost.push_back(node);
        else if (is(node, "w:fldSimple") && fetches(QString::fromUtf8(node.attribute("w:instr").value())))
            simple.push_back(node);
        node = following(node, root, goes);
    }
    if (outermost.empty() && simple.empty())
        return false;

    std::unordered_set<pugi::xml_node_struct*> runs;
    for (const pugi::xml_node& node : outermost) {
        runs.insert(node.parent().internal_object());
        node.parent().remove_child(node);
    }
    // Runs left with nothing but their properties go too.
    for (pugi::xml_node_struct* raw : runs) {
        pugi::xml_node run(raw);
        if (!is(run, "w:r"))
            continue; // a simple field's paragraph
        bool empty = true;
        for (pugi::xml_node child : run.children())
            empty = empty && (child.type() != pugi::node_element || is(child, "w:rPr"));
        if (empty && run.parent())
            run.parent().remove_child(run);
    }
    // A simple field gives way to its result, innermost first, so an outer one moves what an inner one left.
    for (auto it = simple.rbegin(); it != simple.rend(); ++it) {
        pugi::xml_node field = *it;
        while (pugi::xml_node child = field.first_child())
            field.parent().insert_move_before(child, field);
        field.parent().remove_child(field);
    }
    return true;
}

bool cleanTree(pugi::xml_node root, const OpcRelationships& rels, const OpcLinks::DroppedIds& dropped,
    const std::function<void(pugi::xml_node, const QString&)>& onLost)
{
    const bool fields = removeFetchingFields(root);
    return OpcLinks::removeReferences(root, rels, dropped, rules(), onLost).outside || fields;
}

Cleaning cleanPackage(OpcPackage& package, const QString& mainPart)
{
    Cleaning cleaning;
    QStringList sources = package.partNames();
    sources.prepend(QString()); // the package's own relationships
    const auto relationshipsOf = [&](const QString& source) {
        return package.hasPart(OpcPackage::relationshipsPartName(source)) ? package.relationships(source)
                                                                          : OpcRelationships();
    };

    // A chunk of another document (HTML, RTF, a whole .docx) is read by Word as the document opens, and what it
    // links to is fetched: one at an address goes as an outside link. One held in the package is content that only
    // Word converts, which no paper can print: it goes with its part, and is said as such.
    std::vector<std::pair<QString, QString>> embedded; // source part, relationship id
    for (const QString& source : sources) {
        const OpcRelationships rels = relationshipsOf(source);
        for (const OpcRelationship& rel : rels.items()) {
            const QString chunk
                = rel.external ? QString() : package.partName(OpcPackage::resolveTarget(source, rel.target));
            if (kindOf(rel) != QLatin1String("aFChunk") || chunk.isEmpty())
                continue;
            embedded.emplace_back(source, rel.id);
            if (chunk.compare(mainPart, Qt::CaseInsensitive) != 0)
                package.removePart(chunk);
        }
    }
    std::map<QString, OpcLinks::DroppedIds> dropped = OpcLinks::dropRelationships(
        package, [](const OpcRelationship& rel) { return kindOf(rel) == QLatin1String("aFChunk"); });
    for (const auto& [source, id] : embedded) {
        if (auto lost = dropped.find(source); lost != dropped.end() && lost->second.count(id))
            lost->second[id].outside = false;
    }
    cleaning.embedded = !embedded.empty();
    for (const auto& [source, ids] : dropped)
        for (const auto& [id, link] : ids)
            cleaning.outside = cleaning.outside || link.outside;
    if (auto main = dropped.find(mainPart); main != dropped.end())
        cleaning.mainDropped = main->second;

    // Stories other than the main one, the settings, the numbering (its picture bullets) and the theme (its picture
    // fills) may hold fields, references and addresses of their own: they are known by the relationships that reach
    // them, whatever content type the package gives them. Any part that lost a relationship, or holds one to outside,
    // may refer to it.
    static const QStringList storyKinds
        = { QStringLiteral("header"), QStringLiteral("footer"), QStringLiteral("footnotes"), QStringLiteral("endnotes"),
              QStringLiteral("comments"), QStringLiteral("glossaryDocument"), QStringLiteral("settings"),
              QStringLiteral("webSettings"), QStringLiteral("numbering"), QStringLiteral("theme") };
    std::set<QString> stories;
    for (const QString& source : sources) {
        const OpcRelationships rels = relationshipsOf(source);
        for (const OpcRelationship& rel : rels.items())
            if (!rel.external && storyKinds.contains(kindOf(rel)))
                stories.insert(package.partName(OpcPackage::resolveTarget(source, rel.target)));
    }
    for (const QString& part : package.partNames()) {
        if (part.compare(mainPart, Qt::CaseInsensitive) == 0)
            continue;
        const auto lost = dropped.find(part);
        const OpcRelationships rels = relationshipsOf(part);
        if (!stories.count(part) && lost == dropped.end() && !OpcLinks::holdsOutside(rels))
            continue;
        pugi::xml_document doc;
        if (!OpcXml::load(doc, package.part(part)))
            continue;
        const OpcLinks::DroppedIds none;
        const bool fields = removeFetchingFields(doc);
        const OpcLinks::Removal removal = OpcLinks::removeReferences(
            doc.document_element(), rels, lost == dropped.end() ? none : lost->second, rules());
        cleaning.outside = cleaning.outside || fields || removal.outside;
        if (fields || removal.changed)
            package.setPart(part, OpcXml::partBytes(doc));
    }
    return cleaning;
}

} // namespace DocxLinks
