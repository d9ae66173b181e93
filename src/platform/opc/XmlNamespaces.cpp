#include "platform/opc/XmlNamespaces.h"

#include <expat.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <unordered_set>

namespace {

using namespace std::string_view_literals;
using XmlNamespaces::TextMap;
using TextSet = std::unordered_set<std::string, XmlNamespaces::TextHash, std::equal_to<>>;

/// A namespace of the table: its prefix (empty: the default namespace), its URI, its URI in Strict documents, and
/// whether it extends an Office vocabulary so that readers of the part may pass over it (mc:Ignorable lists it).
struct Entry
{
    const char* prefix;
    const char* uri;
    const char* strict;
    bool extension;
};

const char* const kXmlUri = "http://www.w3.org/XML/1998/namespace";
const char* const kMcUri = "http://schemas.openxmlformats.org/markup-compatibility/2006";
const char* const kXsiUri = "http://www.w3.org/2001/XMLSchema-instance";

const Entry kTable[] = {
    // The package, SpreadsheetML and the document properties: the default namespace of their parts.
    { "", "http://schemas.openxmlformats.org/package/2006/relationships", nullptr, false },
    { "", "http://schemas.openxmlformats.org/package/2006/content-types", nullptr, false },
    { "", "http://schemas.openxmlformats.org/spreadsheetml/2006/main", "http://purl.oclc.org/ooxml/spreadsheetml/main",
        false },
    { "", "http://schemas.openxmlformats.org/officeDocument/2006/extended-properties",
        "http://purl.oclc.org/ooxml/officeDocument/extendedProperties", false },
    { "", "http://schemas.openxmlformats.org/officeDocument/2006/custom-properties",
        "http://purl.oclc.org/ooxml/officeDocument/customProperties", false },
    // WordprocessingML, relationships, math, DrawingML.
    { "w", "http://schemas.openxmlformats.org/wordprocessingml/2006/main",
        "http://purl.oclc.org/ooxml/wordprocessingml/main", false },
    { "r", "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
        "http://purl.oclc.org/ooxml/officeDocument/relationships", false },
    { "m", "http://schemas.openxmlformats.org/officeDocument/2006/math",
        "http://purl.oclc.org/ooxml/officeDocument/math", false },
    { "sl", "http://schemas.openxmlformats.org/schemaLibrary/2006/main",
        "http://purl.oclc.org/ooxml/schemaLibrary/main", false },
    { "ds", "http://schemas.openxmlformats.org/officeDocument/2006/customXml",
        "http://purl.oclc.org/ooxml/officeDocument/customXml", false },
    { "vt", "http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes",
        "http://purl.oclc.org/ooxml/officeDocument/docPropsVTypes", false },
    { "wp", "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing",
        "http://purl.oclc.org/ooxml/drawingml/wordprocessingDrawing", false },
    { "a", "http://schemas.openxmlformats.org/drawingml/2006/main", "http://purl.oclc.org/ooxml/drawingml/main",
        false },
    { "pic", "http://schemas.openxmlformats.org/drawingml/2006/picture", "http://purl.oclc.org/ooxml/drawingml/picture",
        false },
    { "c", "http://schemas.openxmlformats.org/drawingml/2006/chart", "http://purl.oclc.org/ooxml/drawingml/chart",
        false },
    { "cdr", "http://schemas.openxmlformats.org/drawingml/2006/chartDrawing",
        "http://purl.oclc.org/ooxml/drawingml/chartDrawing", false },
    { "dgm", "http://schemas.openxmlformats.org/drawingml/2006/diagram", "http://purl.oclc.org/ooxml/drawingml/diagram",
        false },
    { "lc", "http://schemas.openxmlformats.org/drawingml/2006/lockedCanvas",
        "http://purl.oclc.org/ooxml/drawingml/lockedCanvas", false },
    { "xdr", "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing",
        "http://purl.oclc.org/ooxml/drawingml/spreadsheetDrawing", false },
    // Markup compatibility, the document properties' vocabularies, XML itself.
    { "mc", kMcUri, nullptr, false },
    { "cp", "http://schemas.openxmlformats.org/package/2006/metadata/core-properties", nullptr, false },
    { "dc", "http://purl.org/dc/elements/1.1/", nullptr, false },
    { "dcterms", "http://purl.org/dc/terms/", nullptr, false },
    { "dcmitype", "http://purl.org/dc/dcmitype/", nullptr, false },
    { "xsi", kXsiUri, nullptr, false },
    { "xml", kXmlUri, nullptr, false },
    // VML.
    { "v", "urn:schemas-microsoft-com:vml", nullptr, false },
    { "o", "urn:schemas-microsoft-com:office:office", nullptr, false },
    { "w10", "urn:schemas-microsoft-com:office:word", nullptr, false },
    { "x", "urn:schemas-microsoft-com:office:excel", nullptr, false },
    { "pvml", "urn:schemas-microsoft-com:office:powerpoint", nullptr, false },
    { "mv", "urn:schemas-microsoft-com:mac:vml", nullptr, false },
    { "mo", "http://schemas.microsoft.com/office/mac/office/2008/main", nullptr, false },
    // The Office extensions.
    { "wne", "http://schemas.microsoft.com/office/word/2006/wordml", nullptr, false },
    { "w14", "http://schemas.microsoft.com/office/word/2010/wordml", nullptr, true },
    { "wp14", "http://schemas.microsoft.com/office/word/2010/wordprocessingDrawing", nullptr, true },
    { "wpc", "http://schemas.microsoft.com/office/word/2010/wordprocessingCanvas", nullptr, false },
    { "wpg", "http://schemas.microsoft.com/office/word/2010/wordprocessingGroup", nullptr, false },
    { "wpi", "http://schemas.microsoft.com/office/word/2010/wordprocessingInk", nullptr, false },
    { "wps", "http://schemas.microsoft.com/office/word/2010/wordprocessingShape", nullptr, false },
    { "w15", "http://schemas.microsoft.com/office/word/2012/wordml", nullptr, true },
    { "w16se", "http://schemas.microsoft.com/office/word/2015/wordml/symex", nullptr, true },
    { "w16cid", "http://schemas.microsoft.com/office/word/2016/wordml/cid", nullptr, true },
    { "w16", "http://schemas.microsoft.com/office/word/2018/wordml", nullptr, true },
    { "w16cex", "http://schemas.microsoft.com/office/word/2018/wordml/cex", nullptr, true },
    { "w16sdtdh", "http://schemas.microsoft.com/office/word/2020/wordml/sdtdatahash", nullptr, true },
    { "w16du", "http://schemas.microsoft.com/office/word/2023/wordml/word16du", nullptr, true },
    { "w16sdtfl", "http://schemas.microsoft.com/office/word/2024/wordml/sdtformatlock", nullptr, true },
    { "a14", "http://schemas.microsoft.com/office/drawing/2010/main", nullptr, false },
    { "a15", "http://schemas.microsoft.com/office/drawing/2012/main", nullptr, false },
    { "a16", "http://schemas.microsoft.com/office/drawing/2014/main", nullptr, false },
    { "aink", "http://schemas.microsoft.com/office/drawing/2016/ink", nullptr, false },
    { "am3d", "http://schemas.microsoft.com/office/drawing/2017/model3d", nullptr, false },
    { "dsp", "http://schemas.microsoft.com/office/drawing/2008/diagram", nullptr, false },
    { "c14", "http://schemas.microsoft.com/office/drawing/2007/8/2/chart", nullptr, false },
    { "c16", "http://schemas.microsoft.com/office/drawing/2014/chart", nullptr, false },
    { "c16r2", "http://schemas.microsoft.com/office/drawing/2015/06/chart", nullptr, true },
    { "c16r3", "http://schemas.microsoft.com/office/drawing/2017/03/chart", nullptr, true },
    { "cx", "http://schemas.microsoft.com/office/drawing/2014/chartex", nullptr, false },
    { "cx1", "http://schemas.microsoft.com/office/drawing/2015/9/8/chartex", nullptr, false },
    { "cx2", "http://schemas.microsoft.com/office/drawing/2015/10/21/chartex", nullptr, false },
    { "cx3", "http://schemas.microsoft.com/office/drawing/2016/5/9/chartex", nullptr, false },
    { "cx4", "http://schemas.microsoft.com/office/drawing/2016/5/10/chartex", nullptr, false },
    { "cx5", "http://schemas.microsoft.com/office/drawing/2016/5/11/chartex", nullptr, false },
    { "cx6", "http://schemas.microsoft.com/office/drawing/2016/5/12/chartex", nullptr, false },
    { "cx7", "http://schemas.microsoft.com/office/drawing/2016/5/13/chartex", nullptr, false },
    { "cx8", "http://schemas.microsoft.com/office/drawing/2016/5/14/chartex", nullptr, false },
    { "thm15", "http://schemas.microsoft.com/office/thememl/2012/main", nullptr, false },
    { "oel", "http://schemas.microsoft.com/office/2019/extlst", nullptr, false },
    { "xm", "http://schemas.microsoft.com/office/excel/2006/main", nullptr, false },
    { "x14", "http://schemas.microsoft.com/office/spreadsheetml/2009/9/main", nullptr, false },
    { "x14ac", "http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac", nullptr, true },
    { "x15", "http://schemas.microsoft.com/office/spreadsheetml/2010/11/main", nullptr, false },
    { "x15ac", "http://schemas.microsoft.com/office/spreadsheetml/2010/11/ac", nullptr, true },
    { "xr", "http://schemas.microsoft.com/office/spreadsheetml/2014/revision", nullptr, true },
    { "xr2", "http://schemas.microsoft.com/office/spreadsheetml/2015/revision2", nullptr, true },
    { "xr3", "http://schemas.microsoft.com/office/spreadsheetml/2016/revision3", nullptr, true },
    { "xr6", "http://schemas.microsoft.com/office/spreadsheetml/2016/revision6", nullptr, true },
    { "xr10", "http://schemas.microsoft.com/office/spreadsheetml/2016/revision10", nullptr, true },
    { "xcalcf", "http://schemas.microsoft.com/office/spreadsheetml/2018/calcfeatures", nullptr, false },
};

struct Index
{
    TextMap<const Entry*> byUri; ///< both spellings
    TextMap<const Entry*> byPrefix; ///< prefixed entries only
};

const Index& index()
{
    static const Index built = [] {
        Index index;
        for (const Entry& e : kTable) {
            index.byUri.emplace(e.uri, &e);
            if (e.strict)
                index.byUri.emplace(e.strict, &e);
            if (*e.prefix)
                index.byPrefix.emplace(e.prefix, &e);
        }
        return index;
    }();
    return built;
}

const Entry* entryOfUri(std::string_view uri)
{
    const auto it = index().byUri.find(uri);
    return it == index().byUri.end() ? nullptr : it->second;
}

const Entry* entryOfPrefix(std::string_view prefix)
{
    const auto it = index().byPrefix.find(prefix);
    return it == index().byPrefix.end() ? nullptr : it->second;
}

/// A prefix that only the table's namespace may have.
bool isReserved(std::string_view prefix) { return prefix == "xmlns"sv || entryOfPrefix(prefix); }

QByteArray bytes(std::string_view text) { return QByteArray(text.data(), qsizetype(text.size())); }

/// A name as the strict reading gives it.
struct Name
{
    std::string_view uri;
    std::string_view local;
    std::string_view prefix;
};

Name split(const char* name)
{
    const std::string_view all(name);
    const size_t first = all.find(XmlNamespaces::kSeparator);
    if (first == std::string_view::npos)
        return { {}, all, {} };
    const std::string_view rest = all.substr(first + 1);
    const size_t second = rest.find(XmlNamespaces::kSeparator);
    if (second == std::string_view::npos)
        return { all.substr(0, first), rest, {} };
    return { all.substr(0, first), rest.substr(0, second), rest.substr(second + 1) };
}

/// The prefix of a qualified name as written ("w:p" -> "w"), empty for none.
std::string_view prefixOfName(std::string_view name)
{
    const size_t colon = name.find(':');
    return colon == std::string_view::npos ? std::string_view() : name.substr(0, colon);
}

/// The whitespace-separated items of an attribute value.
std::vector<std::string_view> items(std::string_view value)
{
    std::vector<std::string_view> found;
    size_t at = 0;
    while (at < value.size()) {
        at = value.find_first_not_of(" \t\r\n", at);
        if (at == std::string_view::npos)
            break;
        const size_t end = std::min(value.find_first_of(" \t\r\n", at), value.size());
        found.push_back(value.substr(at, end - at));
        at = end;
    }
    return found;
}

/// What kind of prefix list an attribute holds, if any: markup compatibility's lists, mc:Choice's Requires and
/// xsi:type's qualified name.
enum class List
{
    None,
    Prefixes,
    QualifiedNames,
};

List listOf(const Name& element, const Name& attribute)
{
    if (attribute.uri == kMcUri) {
        if (attribute.local == "Ignorable"sv || attribute.local == "MustUnderstand"sv)
            return List::Prefixes;
        if (attribute.local == "ProcessContent"sv || attribute.local == "PreserveElements"sv
            || attribute.local == "PreserveAttributes"sv)
            return List::QualifiedNames;
    }
    if (attribute.uri.empty() && attribute.local == "Requires"sv && element.uri == kMcUri
        && element.local == "Choice"sv)
        return List::Prefixes;
    if (attribute.uri == kXsiUri && attribute.local == "type"sv)
        return List::QualifiedNames;
    return List::None;
}

/// The same for a qualified name as the program writes it.
List listOf(std::string_view element, std::string_view attribute)
{
    if (attribute == "mc:Ignorable"sv || attribute == "mc:MustUnderstand"sv
        || (attribute == "Requires"sv && element == "mc:Choice"sv))
        return List::Prefixes;
    if (attribute == "mc:ProcessContent"sv || attribute == "mc:PreserveElements"sv
        || attribute == "mc:PreserveAttributes"sv)
        return List::QualifiedNames;
    return List::None;
}

/// The prefix of one item of such a list: the item itself, or what stands before its colon.
std::string_view prefixOfItem(std::string_view item, List list)
{
    return list == List::Prefixes ? item : prefixOfName(item);
}

std::string joined(const std::vector<std::string>& parts)
{
    std::string all;
    for (const std::string& part : parts)
        all += (all.empty() ? "" : " ") + part;
    return all;
}

} // namespace

namespace XmlNamespaces {

// ---------------------------------------------------------------- the survey

void Survey::declaration(const char* prefix, const char* uri, int depth)
{
    if (!m_canonical || !*uri)
        return; // xmlns="": what follows stands in no namespace, which no prefix could say otherwise
    const std::string_view p(prefix);
    if (depth == 1)
        m_rootPrefixes.emplace(p, true);
    const Entry* known = entryOfUri(uri);
    if (p.empty()) {
        m_canonical = depth == 1 && !(known && *known->prefix);
        m_rootDefault = uri;
    } else if (known)
        m_canonical = p == known->prefix;
    else if (depth != 1 || isReserved(p))
        m_canonical = false;
    else
        m_foreignPrefixes.emplace(p, false);
}

void Survey::use(std::string_view prefix)
{
    if (prefix.empty())
        return;
    if (const auto it = m_foreignPrefixes.find(prefix); it != m_foreignPrefixes.end())
        it->second = true;
}

void Survey::element(const char* name, const char** attributes, int depth)
{
    if (!m_canonical)
        return;
    const Name element = split(name);
    // The default namespace is the root's own: content taken from the part elsewhere keeps its namespace only by a
    // prefix. A prefix that the root's mc:Ignorable (or another of its lists) names must be declared, as Word
    // requires: a list naming one that is not is rewritten without it.
    if (depth == 1 && !m_rootDefault.empty() && (!element.prefix.empty() || element.uri != m_rootDefault))
        m_canonical = false;
    if (depth == 1)
        for (const char** a = attributes; *a; a += 2)
            if (const List list = listOf(element, split(a[0])); list != List::None)
                for (const std::string_view item : items(a[1]))
                    if (const std::string_view prefix = prefixOfItem(item, list);
                        !prefix.empty() && prefix != "xml"sv && !m_rootPrefixes.count(prefix))
                        m_canonical = false;
    // Without namespaces of other vocabularies there is nothing to follow: the common case costs nothing here.
    if (m_foreignPrefixes.empty())
        return;
    use(element.prefix);
    for (const char** a = attributes; *a; a += 2) {
        const Name attribute = split(a[0]);
        use(attribute.prefix);
        if (const List list = listOf(element, attribute); list != List::None)
            for (const std::string_view item : items(a[1]))
                use(prefixOfItem(item, list));
    }
}

bool Survey::canonical() const
{
    return m_canonical
        && std::all_of(m_foreignPrefixes.begin(), m_foreignPrefixes.end(), [](const auto& p) { return p.second; });
}

// ---------------------------------------------------------------- the rewrite

namespace {

/// Writes a part anew from a second strict reading. Every declaration goes to the root, whose start tag is
/// completed once the whole part is written, so that each namespace is declared only when something uses it, under
/// the prefix its first use decides.
class Rewriter
{
public:
    QByteArray run(const QByteArray& xml);

private:
    static void XMLCALL onXmlDeclaration(void* self, const XML_Char* version, const XML_Char*, int standalone);
    static void XMLCALL onDeclaration(void* self, const XML_Char* prefix, const XML_Char* uri);
    static void XMLCALL onDeclarationEnd(void* self, const XML_Char* prefix);
    static void XMLCALL onStart(void* self, const XML_Char* name, const XML_Char** attributes);
    static void XMLCALL onEnd(void* self, const XML_Char* name);
    static void XMLCALL onText(void* self, const XML_Char* text, int length);

    std::string fresh(std::string_view uri) const;
    /// The prefix `uri` is written with (empty: the default namespace), decided on its first use; `asRead` is the
    /// prefix the file used there. With `prefixed` (an attribute, an element where the default namespace is undone)
    /// the default namespace is written under a prefix as well.
    std::string prefixFor(std::string_view uri, std::string_view asRead, bool prefixed);
    void assign(std::string_view uri, const std::string& prefix);
    std::string rewrittenList(std::string_view value, List list);
    void closeStartTag();
    void escaped(std::string_view text, bool inAttribute);

    // How the part is written.
    TextMap<std::string> m_out; ///< URI as read -> prefix written (empty: the default namespace)
    TextMap<std::string> m_prefixedOut; ///< the default namespace -> the prefix written where it needs one
    TextSet m_taken; ///< prefixes written
    std::vector<std::pair<std::string, std::string>> m_declarations; ///< of the root: prefix, URI; in order of use
    std::string m_default; ///< the root's namespace when the root is written unprefixed

    // Where the reading stands: the bindings of the file's prefixes, innermost last.
    struct Bound
    {
        std::string_view prefix; ///< a key of m_innermost
        std::string_view uri; ///< an element of m_uris
        int previous; ///< the binding of the same prefix that this one hides, or -1
    };
    std::vector<Bound> m_bindings;
    TextMap<int> m_innermost; ///< prefix -> its binding in m_bindings
    TextSet m_uris; ///< each URI once, for the bindings to it

    std::vector<std::string> m_names; ///< qualified names of the open elements
    std::vector<std::string> m_defaults; ///< the default namespace in force in the output, per open element
    bool m_startTagOpen = false;
    qsizetype m_rootDeclarationsAt = -1;
    QByteArray m_bytes;
};

std::string Rewriter::fresh(std::string_view uri) const
{
    // Named after the namespace, so that parts of several files that need one for the same namespace agree.
    quint32 hash = 2166136261u;
    for (const char c : uri)
        hash = (hash ^ quint8(c)) * 16777619u;
    const std::string base = "ns" + QByteArray::number(hash, 16).toStdString();
    std::string prefix = base;
    for (int n = 2; m_taken.count(prefix) || isReserved(prefix); ++n)
        prefix = base + '_' + std::to_string(n);
    return prefix;
}

void Rewriter::assign(std::string_view uri, const std::string& prefix)
{
    m_out.emplace(uri, prefix);
    m_taken.insert(prefix);
    m_declarations.emplace_back(prefix, uri);
}

std::string Rewriter::prefixFor(std::string_view uri, std::string_view asRead, bool prefixed)
{
    if (uri == kXmlUri)
        return "xml";
    if (const auto it = m_out.find(uri); it != m_out.end()) {
        if (!prefixed || !it->second.empty())
            return it->second;
        auto alias = m_prefixedOut.find(uri);
        if (alias == m_prefixedOut.end()) {
            const std::string prefix = fresh(uri);
            m_taken.insert(prefix);
            m_declarations.emplace_back(prefix, uri);
            alias = m_prefixedOut.emplace(uri, prefix).first;
        }
        return alias->second;
    }
    if (const Entry* e = entryOfUri(uri)) {
        const std::string slot(e->prefix);
        const char* other = uri == e->uri ? e->strict : e->uri;
        if (const auto written = other ? m_out.find(std::string_view(other)) : m_out.end();
            written != m_out.end() && written->second == slot) {
            // The other spelling of a namespace written already: one spelling.
            m_out.emplace(uri, slot);
            return prefixFor(uri, asRead, prefixed);
        }
        if (!slot.empty() && !m_taken.count(slot)) {
            assign(uri, slot);
            return slot;
        }
    } else if (!asRead.empty() && !isReserved(asRead) && !m_taken.count(asRead)) {
        const std::string prefix(asRead);
        assign(uri, prefix);
        return prefix;
    }
    const std::string prefix = fresh(uri);
    assign(uri, prefix);
    return prefix;
}

std::string Rewriter::rewrittenList(std::string_view value, List list)
{
    std::vector<std::string> kept;
    for (const std::string_view item : items(value)) {
        const std::string_view prefix = prefixOfItem(item, list);
        std::string rewritten(item);
        if (!prefix.empty()) {
            const auto bound = m_innermost.find(prefix);
            if (bound == m_innermost.end() || m_bindings[size_t(bound->second)].uri.empty())
                continue; // bound to nothing: no reader can take it
            rewritten = prefixFor(m_bindings[size_t(bound->second)].uri, prefix, true)
                + std::string(item.substr(prefix.size()));
        }
        if (std::find(kept.begin(), kept.end(), rewritten) == kept.end())
            kept.push_back(rewritten);
    }
    return joined(kept);
}

void Rewriter::closeStartTag()
{
    if (m_startTagOpen) {
        m_bytes += '>';
        m_startTagOpen = false;
    }
}

void Rewriter::escaped(std::string_view text, bool inAttribute)
{
    for (const char c : text) {
        switch (c) {
        case '&':
            m_bytes += "&amp;";
            break;
        case '<':
            m_bytes += "&lt;";
            break;
        case '>':
            m_bytes += "&gt;";
            break;
        case '"':
            m_bytes += inAttribute ? "&quot;" : "\"";
            break;
        case '\r':
            m_bytes += "&#13;";
            break;
        case '\n':
            m_bytes += inAttribute ? "&#10;" : "\n";
            break;
        case '\t':
            m_bytes += inAttribute ? "&#9;" : "\t";
            break;
        default:
            m_bytes += c;
        }
    }
}

void XMLCALL Rewriter::onXmlDeclaration(void* self, const XML_Char* version, const XML_Char*, int standalone)
{
    Rewriter& r = *static_cast<Rewriter*>(self);
    if (!version)
        return; // a text declaration, which a document does not have
    r.m_bytes += "<?xml version=\"" + QByteArray(version) + "\" encoding=\"UTF-8\"";
    if (standalone >= 0)
        r.m_bytes += standalone ? " standalone=\"yes\"" : " standalone=\"no\"";
    r.m_bytes += "?>";
}

void XMLCALL Rewriter::onDeclaration(void* self, const XML_Char* prefix, const XML_Char* uri)
{
    Rewriter& r = *static_cast<Rewriter*>(self);
    const std::string_view p(prefix ? prefix : "");
    const std::string_view u = *r.m_uris.emplace(uri ? uri : "").first;
    const int at = int(r.m_bindings.size());
    auto innermost = r.m_innermost.find(p);
    const int previous = innermost == r.m_innermost.end() ? -1 : innermost->second;
    if (innermost == r.m_innermost.end())
        innermost = r.m_innermost.emplace(p, at).first;
    else
        innermost->second = at;
    r.m_bindings.push_back({ innermost->first, u, previous });
}

void XMLCALL Rewriter::onDeclarationEnd(void* self, const XML_Char*)
{
    // Expat ends the scopes of an element's declarations in the reverse order of their start; those of the root
    // end with the part.
    Rewriter& r = *static_cast<Rewriter*>(self);
    if (r.m_names.empty())
        return;
    const Bound last = r.m_bindings.back();
    r.m_bindings.pop_back();
    if (last.previous < 0)
        r.m_innermost.erase(r.m_innermost.find(last.prefix));
    else
        r.m_innermost.find(last.prefix)->second = last.previous;
}

void XMLCALL Rewriter::onStart(void* self, const XML_Char* name, const XML_Char** attributes)
{
    Rewriter& r = *static_cast<Rewriter*>(self);
    r.closeStartTag();
    const Name element = split(name);
    const bool root = r.m_names.empty();
    if (root) {
        // The root's namespace is the default one where the table says so, or where the file has it so.
        const Entry* e = entryOfUri(element.uri);
        if (!element.uri.empty() && (e ? !*e->prefix : element.prefix.empty())) {
            r.m_default = element.uri;
            r.m_out.emplace(element.uri, std::string());
            r.m_taken.insert(std::string());
            r.m_declarations.emplace_back(std::string(), element.uri);
        }
    }
    std::string inForce = root ? r.m_default : r.m_defaults.back();
    std::string prefix = element.uri.empty() ? std::string() : r.prefixFor(element.uri, element.prefix, false);
    // Where the default namespace is undone (an island in no namespace), an element in the root's namespace keeps
    // it by a prefix, as every declaration stands on the root.
    if (prefix.empty() && !element.uri.empty() && element.uri != inForce)
        prefix = r.prefixFor(element.uri, element.prefix, true);
    const std::string qualified
        = prefix.empty() ? std::string(element.local) : prefix + ':' + std::string(element.local);
    r.m_bytes += '<';
    r.m_bytes += bytes(qualified);
    if (root)
        r.m_rootDeclarationsAt = r.m_bytes.size();
    // An unprefixed element stands in the default namespace in force, which only the root declares; one in no
    // namespace below it undeclares it.
    if (prefix.empty() && element.uri != inForce) {
        r.m_bytes += " xmlns=\"\"";
        inForce.clear();
    }
    std::vector<std::string> written;
    for (const XML_Char** a = attributes; *a; a += 2) {
        const Name attribute = split(a[0]);
        const std::string attributePrefix
            = attribute.uri.empty() ? std::string() : r.prefixFor(attribute.uri, attribute.prefix, true);
        const std::string qualifiedAttribute = attributePrefix.empty()
            ? std::string(attribute.local)
            : attributePrefix + ':' + std::string(attribute.local);
        // Two spellings of one namespace written as one may give an attribute twice: the first stays.
        if (std::find(written.begin(), written.end(), qualifiedAttribute) != written.end())
            continue;
        written.push_back(qualifiedAttribute);
        const List list = listOf(element, attribute);
        r.m_bytes += ' ';
        r.m_bytes += bytes(qualifiedAttribute);
        r.m_bytes += "=\"";
        r.escaped(list == List::None ? std::string_view(a[1]) : std::string_view(r.rewrittenList(a[1], list)), true);
        r.m_bytes += '"';
    }
    r.m_names.push_back(qualified);
    r.m_defaults.push_back(inForce);
    r.m_startTagOpen = true;
}

void XMLCALL Rewriter::onEnd(void* self, const XML_Char*)
{
    Rewriter& r = *static_cast<Rewriter*>(self);
    if (r.m_startTagOpen) {
        r.m_bytes += "/>";
        r.m_startTagOpen = false;
    } else {
        r.m_bytes += "</";
        r.m_bytes += bytes(r.m_names.back());
        r.m_bytes += '>';
    }
    r.m_names.pop_back();
    r.m_defaults.pop_back();
}

void XMLCALL Rewriter::onText(void* self, const XML_Char* text, int length)
{
    Rewriter& r = *static_cast<Rewriter*>(self);
    r.closeStartTag();
    r.escaped(std::string_view(text, size_t(length)), false);
}

QByteArray Rewriter::run(const QByteArray& xml)
{
    XML_Parser parser = XML_ParserCreateNS("UTF-8", kSeparator);
    XML_SetReturnNSTriplet(parser, 1);
    XML_SetUserData(parser, this);
    XML_SetXmlDeclHandler(parser, onXmlDeclaration);
    XML_SetNamespaceDeclHandler(parser, onDeclaration, onDeclarationEnd);
    XML_SetElementHandler(parser, onStart, onEnd);
    // Comments and processing instructions are left out, and CDATA sections written as the text they hold: the
    // character data of an element reaches every later reader as one text.
    XML_SetCharacterDataHandler(parser, onText);
    m_bytes.reserve(xml.size() + xml.size() / 8);
    // Every declaration has its binding: room for them all at once.
    m_innermost.reserve(size_t(xml.count("xmlns")));
    const bool parsed = XML_Parse(parser, xml.constData(), int(xml.size()), 1) == XML_STATUS_OK;
    XML_ParserFree(parser);
    // The first reading found the part sound; the second reads the same bytes.
    if (!parsed || m_rootDeclarationsAt < 0)
        return {};
    const QByteArray body = std::exchange(m_bytes, QByteArray());
    for (const auto& [prefix, uri] : m_declarations) {
        m_bytes += prefix.empty() ? QByteArray(" xmlns=\"") : " xmlns:" + bytes(prefix) + "=\"";
        escaped(uri, true);
        m_bytes += '"';
    }
    return QByteArray(body).insert(m_rootDeclarationsAt, m_bytes);
}

} // namespace

QByteArray rewritten(const QByteArray& xml) { return Rewriter().run(xml); }

// ---------------------------------------------------------------- crowded parts

namespace {

/// More namespace declarations than a part written by office software holds (a Word document declares some forty on
/// its root and a few per drawing): a part holding more is rid of those nothing uses before it is read strictly.
constexpr qsizetype kCrowded = 4096;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isNameChar(char c) { return !isSpace(c) && c != '=' && c != '>' && c != '/' && c != '<' && c != '"' && c != '\''; }

/// Walks the tags of `xml` without building anything: `element(name)` for the name of each start and end tag,
/// `attribute(name, value, from, to)` for each attribute of a start tag, [from, to) its bytes with the space before
/// it. False at a document type declaration or at what is not well-formed, which the strict reading then refuses.
template <class Element, class Attribute> bool walkTags(std::string_view xml, Element&& element, Attribute&& attribute)
{
    const size_t n = xml.size();
    for (size_t i = xml.find('<'); i != std::string_view::npos; i = xml.find('<', i)) {
        const std::string_view rest = xml.substr(i);
        const auto skipTo = [&](size_t from, std::string_view close) {
            const size_t at = xml.find(close, i + from);
            i = at == std::string_view::npos ? at : at + close.size();
            return at != std::string_view::npos;
        };
        if (rest.substr(0, 4) == "<!--"sv) {
            if (!skipTo(4, "-->"))
                return false;
            continue;
        }
        if (rest.substr(0, 9) == "<![CDATA["sv) {
            if (!skipTo(9, "]]>"))
                return false;
            continue;
        }
        if (rest.substr(0, 2) == "<?"sv) {
            if (!skipTo(2, "?>"))
                return false;
            continue;
        }
        if (rest.substr(0, 2) == "<!"sv)
            return false;
        const bool endTag = rest.substr(0, 2) == "</"sv;
        size_t at = i + (endTag ? 2 : 1);
        const size_t nameStart = at;
        while (at < n && isNameChar(xml[at]))
            ++at;
        element(xml.substr(nameStart, at - nameStart));
        if (endTag) {
            if (!skipTo(at - i, ">"))
                return false;
            continue;
        }
        for (;;) {
            const size_t from = at;
            while (at < n && isSpace(xml[at]))
                ++at;
            if (at + 1 < n && xml[at] == '/' && xml[at + 1] == '>') {
                at += 2;
                break;
            }
            if (at < n && xml[at] == '>') {
                ++at;
                break;
            }
            const size_t attributeStart = at;
            while (at < n && isNameChar(xml[at]))
                ++at;
            const std::string_view name = xml.substr(attributeStart, at - attributeStart);
            while (at < n && isSpace(xml[at]))
                ++at;
            if (name.empty() || at >= n || xml[at] != '=')
                return false;
            for (++at; at < n && isSpace(xml[at]);)
                ++at;
            if (at >= n || (xml[at] != '"' && xml[at] != '\''))
                return false;
            const size_t valueEnd = xml.find(xml[at], at + 1);
            if (valueEnd == std::string_view::npos)
                return false;
            attribute(name, xml.substr(at + 1, valueEnd - at - 1), from, valueEnd + 1);
            at = valueEnd + 1;
        }
        i = at;
    }
    return true;
}

bool isDeclaration(std::string_view name) { return name == "xmlns"sv || name.substr(0, 6) == "xmlns:"sv; }

} // namespace

QByteArray uncrowded(const QByteArray& xml)
{
    if (xml.count("xmlns") <= kCrowded)
        return xml;
    const std::string_view text(xml.constData(), size_t(xml.size()));
    // Every prefix that a name, or an item of an attribute that may list prefixes, could stand for.
    TextSet used;
    const auto useName = [&](std::string_view name) { used.emplace(prefixOfName(name)); };
    const bool walked = walkTags(text, useName, [&](std::string_view name, std::string_view value, size_t, size_t) {
        if (isDeclaration(name))
            return;
        useName(name);
        const std::string_view local = name.substr(name.find(':') + 1);
        if (local == "Ignorable"sv || local == "MustUnderstand"sv || local == "ProcessContent"sv
            || local == "PreserveElements"sv || local == "PreserveAttributes"sv || local == "Requires"sv
            || local == "type"sv)
            for (const std::string_view item : items(value)) {
                used.emplace(item);
                useName(item);
            }
    });
    if (!walked)
        return xml;
    QByteArray kept;
    kept.reserve(xml.size());
    size_t copied = 0;
    walkTags(
        text, [](std::string_view) {},
        [&](std::string_view name, std::string_view, size_t from, size_t to) {
            if (name.substr(0, 6) != "xmlns:"sv || used.count(name.substr(6)))
                return;
            kept.append(xml.constData() + copied, qsizetype(from - copied));
            copied = to;
        });
    kept.append(xml.constData() + copied, xml.size() - qsizetype(copied));
    return kept;
}

// ---------------------------------------------------------------- writing

std::shared_ptr<const Bindings> Bindings::ofRoot(const pugi::xml_node& root)
{
    auto bindings = std::make_shared<Bindings>();
    TextSet ignorable;
    for (const std::string_view item : items(root.attribute("mc:Ignorable").value()))
        ignorable.emplace(item);
    for (pugi::xml_attribute a : root.attributes()) {
        const std::string_view name(a.name());
        if (name.substr(0, 6) != "xmlns:"sv || isReserved(name.substr(6)))
            continue;
        bindings->m_byPrefix.emplace(
            name.substr(6), Binding { QByteArray(a.value()), ignorable.count(name.substr(6)) > 0 });
    }
    return bindings;
}

const Binding* Bindings::find(std::string_view prefix) const
{
    const auto it = m_byPrefix.find(prefix);
    return it == m_byPrefix.end() ? nullptr : &it->second;
}

namespace {

/// Where a walk over a tree stands: the prefixes declared there, each with how many declarations bind it.
class Scope
{
public:
    void enter(const pugi::xml_node& node)
    {
        m_marks.push_back(m_pushed.size());
        for (pugi::xml_attribute a : node.attributes()) {
            const std::string_view name(a.name());
            if (name.substr(0, 6) == "xmlns:"sv) {
                const auto it = m_count.emplace(name.substr(6), 0).first;
                ++it->second;
                m_pushed.push_back(&it->second);
            }
        }
    }
    void leave()
    {
        for (size_t i = m_marks.back(); i < m_pushed.size(); ++i)
            --*m_pushed[i];
        m_pushed.resize(m_marks.back());
        m_marks.pop_back();
    }
    bool declares(std::string_view prefix) const
    {
        if (prefix == "xml"sv || prefix == "xmlns"sv)
            return true;
        const auto it = m_count.find(prefix);
        return it != m_count.end() && it->second > 0;
    }

private:
    TextMap<int> m_count;
    std::vector<int*> m_pushed;
    std::vector<size_t> m_marks;
};

/// The element after `node` in document order (its first child element, else the next element after it or an
/// ancestor), not leaving `root`; null after the last.
pugi::xml_node nextElement(pugi::xml_node node, const pugi::xml_node& root, Scope& scope)
{
    pugi::xml_node next = node.first_child();
    while (next && next.type() != pugi::node_element)
        next = next.next_sibling();
    if (next)
        return next;
    for (;;) {
        scope.leave();
        if (node == root)
            return {};
        for (next = node.next_sibling(); next && next.type() != pugi::node_element;)
            next = next.next_sibling();
        if (next)
            return next;
        node = node.parent();
    }
}

} // namespace

QString transitionalUri(const QString& uri)
{
    const QByteArray bytes = uri.toUtf8();
    const Entry* e = entryOfUri(std::string_view(bytes.constData(), size_t(bytes.size())));
    return e && e->strict && bytes == e->strict ? QString::fromUtf8(e->uri) : uri;
}

void declareUsed(pugi::xml_node root, const std::vector<std::shared_ptr<const Bindings>>& taken)
{
    if (!root)
        return;
    // Prefixes of names and requirements used where they are not declared, in the order met; every prefix used; the
    // other lists with the prefixes of their items that are not declared where they stand.
    std::vector<std::string> missing;
    TextSet missingSet;
    std::vector<std::string> used;
    TextSet usedSet;
    struct Listing
    {
        pugi::xml_attribute attribute;
        List list;
        TextSet undeclared;
    };
    std::vector<Listing> lists;
    Scope scope;
    const auto use = [&](std::string_view prefix) {
        if (prefix.empty() || prefix == "xml"sv || prefix == "xmlns"sv)
            return;
        if (usedSet.emplace(prefix).second)
            used.emplace_back(prefix);
        if (!scope.declares(prefix) && missingSet.emplace(prefix).second)
            missing.emplace_back(prefix);
    };
    for (pugi::xml_node node = root; node; node = nextElement(node, root, scope)) {
        scope.enter(node);
        use(prefixOfName(node.name()));
        for (pugi::xml_attribute a : node.attributes()) {
            const std::string_view name(a.name());
            if (name == "xmlns"sv || name.substr(0, 6) == "xmlns:"sv)
                continue;
            use(prefixOfName(name));
            const List list = listOf(node.name(), name);
            if (list == List::None)
                continue;
            if (name == "Requires"sv) {
                for (const std::string_view item : items(a.value()))
                    use(item);
                continue;
            }
            Listing listing { a, list, {} };
            for (const std::string_view item : items(a.value())) {
                const std::string_view prefix = prefixOfItem(item, list);
                if (!prefix.empty() && !scope.declares(prefix))
                    listing.undeclared.emplace(prefix);
            }
            lists.push_back(std::move(listing));
        }
    }

    // What a prefix is bound to: the table's namespace, or the first taken binding.
    const auto bindingOf = [&](std::string_view prefix) -> std::optional<Binding> {
        if (const Entry* e = entryOfPrefix(prefix))
            return Binding { QByteArray(e->uri), e->extension };
        for (const auto& bindings : taken)
            if (const Binding* b = bindings ? bindings->find(prefix) : nullptr)
                return *b;
        return std::nullopt;
    };
    TextSet declaredAtRoot;
    for (pugi::xml_attribute a : root.attributes())
        if (std::string_view(a.name()).substr(0, 6) == "xmlns:"sv)
            declaredAtRoot.emplace(a.name() + 6);
    const auto declare = [&](const std::string& prefix, const QByteArray& uri) {
        root.append_attribute(("xmlns:" + prefix).c_str()) = uri.constData();
        declaredAtRoot.insert(prefix);
    };
    std::vector<std::string> ignorable;
    const auto listAsIgnorable = [&](std::string_view prefix) {
        if (std::find(ignorable.begin(), ignorable.end(), prefix) == ignorable.end())
            ignorable.emplace_back(prefix);
    };
    for (const std::string_view item : items(root.attribute("mc:Ignorable").value()))
        listAsIgnorable(item);
    for (const std::string& prefix : missing) {
        if (const std::optional<Binding> binding = bindingOf(prefix)) {
            declare(prefix, binding->uri);
        } else {
            declare(prefix, "urn:quellon:undeclared:" + bytes(prefix));
            listAsIgnorable(prefix);
        }
    }
    for (const std::string& prefix : used)
        if (const std::optional<Binding> binding = bindingOf(prefix); binding && binding->ignorable)
            listAsIgnorable(prefix);

    // A listed prefix is declared, or goes from its list when nothing binds it.
    TextSet unbound;
    const auto declarable = [&](const std::string& prefix) {
        if (declaredAtRoot.count(prefix))
            return true;
        if (unbound.count(prefix))
            return false;
        if (const std::optional<Binding> binding = bindingOf(prefix)) {
            declare(prefix, binding->uri);
            return true;
        }
        unbound.insert(prefix);
        return false;
    };
    std::vector<std::string> listed;
    for (const std::string& prefix : ignorable)
        if (declarable(prefix))
            listed.push_back(prefix);
    pugi::xml_attribute rootList = root.attribute("mc:Ignorable");
    if (!listed.empty()) {
        if (!declaredAtRoot.count("mc"))
            declare("mc", kMcUri);
        if (!rootList)
            rootList = root.append_attribute("mc:Ignorable");
        rootList.set_value(joined(listed).c_str());
    } else if (rootList) {
        root.remove_attribute(rootList);
    }
    for (Listing& listing : lists) {
        if (listing.attribute == rootList || listing.undeclared.empty())
            continue;
        std::vector<std::string> kept;
        for (const std::string_view item : items(listing.attribute.value())) {
            const std::string prefix(prefixOfItem(item, listing.list));
            if (!listing.undeclared.count(prefix) || declarable(prefix))
                kept.emplace_back(item);
        }
        listing.attribute.set_value(joined(kept).c_str());
    }
}

bool knows(std::string_view prefix) { return entryOfPrefix(prefix) != nullptr; }

} // namespace XmlNamespaces
