#pragma once

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

/// The namespaces of Office Open XML and the prefixes the program spells them with: "w" for WordprocessingML, "r"
/// for relationships, "mc", "a", "v", "w14" and the rest (Strict's URIs too), and no prefix for the package's,
/// SpreadsheetML's and the document properties' namespaces. Every XML part is brought to these spellings as it is
/// read, so whatever looks at qualified names ("w:instrText", "r:id", "Relationship") sees one spelling whatever
/// prefix the file bound; and every part written declares each prefix it uses.
namespace XmlNamespaces {

/// The separator of the names the strict reading hands on: "uri SEP local SEP prefix", "uri SEP local" for the
/// default namespace, "local" for none. XML does not allow the character, so no name or URI holds it.
inline constexpr char kSeparator = '\x1F';

/// Hashes the keys of maps of text that are looked up with views of it.
struct TextHash
{
    using is_transparent = void;
    size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>()(text); }
};
template <class T> using TextMap = std::unordered_map<std::string, T, TextHash, std::equal_to<>>;

/// What the strict reading of one part finds about its namespaces, element by element: whether the part spells
/// them as the program does already. In that canonical form a namespace of the table is bound to its own prefix
/// only (to the default namespace only on the root, as the root's own namespace, and only if the table gives it no
/// prefix); any other namespace is declared on the root, under a prefix the table does not hold, and used; and the
/// root's lists of markup compatibility name declared prefixes only.
class Survey
{
public:
    /// A namespace declaration (prefix empty for the default namespace, URI empty to undeclare it) of the element
    /// that starts next, at `depth` (the root is 1).
    void declaration(const char* prefix, const char* uri, int depth);
    /// An element at `depth`: its name and attributes (name, value, ..., null) as the reading separates them.
    void element(const char* name, const char** attributes, int depth);

    /// True when the part needs no rewriting.
    bool canonical() const;

private:
    void use(std::string_view prefix);

    bool m_canonical = true;
    TextMap<bool> m_foreignPrefixes; ///< the root's prefixes of namespaces of no table entry -> used
    TextMap<bool> m_rootPrefixes; ///< every prefix the root declares
    std::string m_rootDefault; ///< the default namespace the root declares
};

/// `xml` (sound, but not canonical) read strictly again and written in canonical form: each namespace of the table
/// under its prefix (or as the default namespace for the root's, where the table says so), Strict and transitional
/// spellings of one namespace as the first met; another namespace under the prefix the file gave it unless the
/// table holds that one or another namespace took it, else under a fresh one; every declaration on the root, and
/// only of namespaces something uses. The prefixes that mc:Ignorable, mc:ProcessContent, mc:MustUnderstand,
/// mc:PreserveElements, mc:PreserveAttributes, mc:Choice's Requires and xsi:type name follow their namespaces; a
/// prefix bound to nothing goes from its list. An element in the root's namespace where the default namespace is undone
/// is written under a prefix. Comments and processing instructions are left out and CDATA sections written as text,
/// so that the character data of an element is one text; the declaration, if any, says UTF-8.
QByteArray rewritten(const QByteArray& xml);

/// `xml` without the namespace declarations that nothing in it could use, when it holds far more declarations than
/// office software writes (else `xml` itself): so that however many a file crams into its elements, reading it
/// strictly costs no more than its size. Found by a walk over the tags alone; a part that walk cannot follow (a
/// document type declaration, what is not well-formed) is returned as it is, for the strict reading to refuse.
QByteArray uncrowded(const QByteArray& xml);

/// A namespace that content taken from another part may use: the URI its prefix is bound to there, and whether
/// that part's mc:Ignorable lists it.
struct Binding
{
    QByteArray uri;
    bool ignorable = false;
};

/// The declarations of a part's root of namespaces the table does not hold, by prefix.
class Bindings
{
public:
    static std::shared_ptr<const Bindings> ofRoot(const pugi::xml_node& root);
    const Binding* find(std::string_view prefix) const;

private:
    TextMap<Binding> m_byPrefix;
};

/// The transitional spelling of `uri` when the table holds it in its Strict one ("http://purl.oclc.org/ooxml/drawingml/
/// picture" -> "http://schemas.openxmlformats.org/drawingml/2006/picture"), else `uri` itself: for the namespaces an
/// attribute value names, which a part's rewriting does not reach.
QString transitionalUri(const QString& uri);

/// Declares on `root` each prefix that the tree under it uses where it is not declared: in element and attribute
/// names, and in the lists of mc:Ignorable, mc:ProcessContent, mc:MustUnderstand, mc:PreserveElements,
/// mc:PreserveAttributes and mc:Choice's Requires. A prefix of the table is bound to its namespace; another to the
/// namespace the first of `taken` binds it to. The root's mc:Ignorable lists every extension prefix used (w14, w15,
/// w16cid, ...) and every one `taken` marks ignorable, and only declared prefixes; the other lists lose a prefix
/// that nothing binds. A name or a requirement whose prefix nothing binds is given a namespace of its own that
/// readers pass over, so the part stays well-formed. Walks the tree without recursion.
void declareUsed(pugi::xml_node root, const std::vector<std::shared_ptr<const Bindings>>& taken = {});

/// True when `prefix` is one the table gives a namespace: the program knows what stands under it.
bool knows(std::string_view prefix);

} // namespace XmlNamespaces
