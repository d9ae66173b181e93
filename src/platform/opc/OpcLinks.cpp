#include "platform/opc/OpcLinks.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cstring>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

const char* const kRelationshipsNs[] = { "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
    "http://purl.oclc.org/ooxml/officeDocument/relationships" };
const QByteArray kVmlOfficeNs = "urn:schemas-microsoft-com:office:office";
const QByteArray kVmlNs = "urn:schemas-microsoft-com:vml";

bool isHyperlink(const OpcRelationship& rel)
{
    return rel.type.section(QLatin1Char('/'), -1) == QLatin1String("hyperlink");
}

/// An attribute that names something the element does not hold: a relationship id, or an address outside the
/// package (a picture's source, a file to include) written in the attribute itself.
struct Reference
{
    pugi::xml_node element;
    pugi::xml_attribute attribute;
    QByteArray localName; ///< the attribute's
    bool address = false;
    pugi::xml_node whole; ///< the outermost of the rules' wholes around the element, or the element itself
};

QByteArray localNameOf(const char* name)
{
    const char* colon = std::strchr(name, ':');
    return QByteArray(colon ? colon + 1 : name);
}

/// True for the elements that give a VML shape its picture (its image, fill, outline): what they name is fetched.
bool isShapePicture(const pugi::xml_node& element)
{
    const QByteArray name = localNameOf(element.name());
    return name == "imagedata" || name == "fill" || name == "stroke";
}

/// True for a reference a reader follows by clicking: a hyperlink's (w:hyperlink, a spreadsheet's hyperlink,
/// DrawingML's a:hlinkClick and a:hlinkHover) and the target of a clickable VML shape (r:href; on the shape's
/// picture, r:href is the picture's source).
bool clicked(const Reference& ref)
{
    if (ref.localName == "href")
        return !isShapePicture(ref.element);
    const QByteArray element = localNameOf(ref.element.name());
    return ref.localName == "id" && (element == "hyperlink" || element == "hlinkClick" || element == "hlinkHover");
}

/// The namespaces a walk over references tells apart.
enum class Vocabulary
{
    Other,
    Relationships,
    VmlOffice,
    Vml,
};

Vocabulary vocabularyOf(const char* uri)
{
    for (const char* ns : kRelationshipsNs)
        if (std::strcmp(uri, ns) == 0)
            return Vocabulary::Relationships;
    if (kVmlOfficeNs == uri)
        return Vocabulary::VmlOffice;
    return kVmlNs == uri ? Vocabulary::Vml : Vocabulary::Other;
}

/// True for an address outside the package that attribute `localName` (`prefixed` or not) of `element` holds: a VML
/// picture's source or original (src, o:href, o:althref), what a foreign element includes (href, xlink:href); not the
/// hyperlink of a VML shape (href), which a reader clicks, nor a place inside the document ("#name").
bool isAddress(const pugi::xml_attribute& attribute, const QByteArray& localName, bool prefixed,
    const pugi::xml_node& element, Vocabulary elementVocabulary)
{
    if (localName != "src" && localName != "href" && localName != "althref")
        return false;
    const char* value = attribute.value();
    while (*value == ' ' || *value == '\t' || *value == '\r' || *value == '\n')
        ++value;
    if (*value == '\0' || *value == '#')
        return false;
    return prefixed || localName != "href" || elementVocabulary != Vocabulary::Vml || isShapePicture(element);
}

/// The references under `root` (itself included) in document order, each element's together, with the outermost of
/// `wholes` around each. The walk keeps the prefixes bound to the namespaces it tells apart where it stands, and what
/// each declaration replaced, to put it back as it leaves the element: it costs what the part holds, whatever the part
/// declares.
std::vector<Reference> collectReferences(const pugi::xml_node& root, const std::vector<QByteArray>& wholes)
{
    std::vector<Reference> found;
    QHash<QByteArray, Vocabulary> bound { { "r", Vocabulary::Relationships }, { "o", Vocabulary::VmlOffice },
        { "v", Vocabulary::Vml } };
    std::vector<std::pair<QByteArray, Vocabulary>> replaced; ///< a prefix and what it stood for before
    struct Open
    {
        size_t replaced; ///< how many replacements were made before the element
        pugi::xml_node whole;
    };
    std::vector<Open> open;

    const auto isDeclaration
        = [](const char* name) { return std::strncmp(name, "xmlns", 5) == 0 && (name[5] == ':' || name[5] == '\0'); };
    const auto enter = [&](const pugi::xml_node& node) {
        Open frame { replaced.size(), open.empty() ? pugi::xml_node() : open.back().whole };
        if (!frame.whole && node != root
            && std::any_of(wholes.begin(), wholes.end(), [&](const QByteArray& w) { return w == node.name(); }))
            frame.whole = node;
        for (const pugi::xml_attribute& a : node.attributes()) {
            if (!isDeclaration(a.name()))
                continue;
            const QByteArray prefix(a.name()[5] == ':' ? a.name() + 6 : "");
            const Vocabulary was = bound.value(prefix, Vocabulary::Other);
            const Vocabulary now = vocabularyOf(a.value());
            if (was == now)
                continue;
            replaced.emplace_back(prefix, was);
            if (now == Vocabulary::Other)
                bound.remove(prefix);
            else
                bound.insert(prefix, now);
        }
        const char* elementColon = std::strchr(node.name(), ':');
        const Vocabulary elementVocabulary = bound.value(
            elementColon ? QByteArray(node.name(), elementColon - node.name()) : QByteArray(""), Vocabulary::Other);
        for (const pugi::xml_attribute& a : node.attributes()) {
            const char* name = a.name();
            if (isDeclaration(name))
                continue;
            const char* colon = std::strchr(name, ':');
            const Vocabulary vocabulary
                = colon ? bound.value(QByteArray(name, colon - name), Vocabulary::Other) : Vocabulary::Other;
            const QByteArray local(colon ? colon + 1 : name);
            const bool relationship
                = vocabulary == Vocabulary::Relationships || (vocabulary == Vocabulary::VmlOffice && local == "relid");
            const bool address = !relationship && isAddress(a, local, colon, node, elementVocabulary);
            if (relationship || address)
                found.push_back({ node, a, local, address, frame.whole ? frame.whole : node });
        }
        open.push_back(frame);
    };
    const auto leave = [&] {
        for (; replaced.size() > open.back().replaced; replaced.pop_back()) {
            if (replaced.back().second == Vocabulary::Other)
                bound.remove(replaced.back().first);
            else
                bound.insert(replaced.back().first, replaced.back().second);
        }
        open.pop_back();
    };
    const auto elementFrom = [](pugi::xml_node node) {
        while (node && node.type() != pugi::node_element)
            node = node.next_sibling();
        return node;
    };

    pugi::xml_node node = root;
    enter(node);
    while (!open.empty()) {
        if (const pugi::xml_node child = elementFrom(node.first_child())) {
            node = child;
            enter(node);
            continue;
        }
        // Out of the elements that end here, to the next one.
        for (;;) {
            leave();
            if (open.empty())
                break;
            if (const pugi::xml_node sibling = elementFrom(node.next_sibling())) {
                node = sibling;
                enter(node);
                break;
            }
            node = node.parent();
        }
    }
    return found;
}

} // namespace

namespace OpcLinks {

std::map<QString, DroppedIds> dropRelationships(
    OpcPackage& package, const std::function<bool(const OpcRelationship&)>& outsideToo)
{
    std::map<QString, DroppedIds> dropped;
    QStringList sources = package.partNames();
    sources.prepend(QString()); // the package's own relationships
    for (const QString& source : sources) {
        if (!package.hasPart(OpcPackage::relationshipsPartName(source)))
            continue;
        const OpcRelationships rels = package.relationships(source);
        OpcRelationships kept;
        bool renamed = false;
        for (OpcRelationship rel : rels.items()) {
            const bool outside = (rel.external && !isHyperlink(rel)) || (outsideToo && outsideToo(rel));
            // Word links a picture to a bookmark of its own document by a hyperlink to "#name" not marked external.
            const bool place = !outside && !rel.external && isHyperlink(rel) && rel.target.startsWith(QLatin1Char('#'));
            const QString part = rel.external || place ? QString() : OpcPackage::resolveTarget(source, rel.target);
            const QString named = part.isEmpty() ? QString() : package.partName(part);
            const bool missing = !outside && !place && !rel.external && named.isEmpty();
            if (outside || missing || place) {
                dropped[source][rel.id] = Dropped { missing ? part : rel.target, outside, place };
                continue;
            }
            // A target written in another case or percent-encoded is written as the part's own name, which is how
            // stricter readers look it up.
            if (!rel.external && (part != named || rel.target.contains(QLatin1Char('%')))) {
                rel.target = OpcPackage::relativeTarget(source, named);
                renamed = true;
            }
            kept.append(rel);
        }
        if (renamed || dropped.count(source))
            package.setRelationships(source, kept);
    }
    return dropped;
}

Removal removeReferences(pugi::xml_node root, const OpcRelationships& rels, const DroppedIds& dropped,
    const ReferenceRules& rules, const std::function<void(pugi::xml_node, const QString&)>& onLost)
{
    std::vector<QByteArray> wholes;
    for (const QString& name : rules.wholes)
        wholes.push_back(name.toUtf8());
    std::set<QByteArray> keepers;
    for (const QString& name : rules.keepers)
        keepers.insert(name.toUtf8());
    QHash<QString, const OpcRelationship*> byId;
    for (const OpcRelationship& rel : rels.items())
        if (!byId.contains(rel.id))
            byId.insert(rel.id, &rel); // the first of an id, as OpcRelationships::find() gives it
    const auto relationshipOf = [&byId](const Reference& ref) {
        return ref.address ? nullptr : byId.value(QString::fromUtf8(ref.attribute.value()), nullptr);
    };
    const std::vector<Reference> references = collectReferences(root, wholes);

    // First what goes, then the tree is changed: attributes and elements are looked at while all are there.
    Removal removal;
    std::vector<Reference> strayAttributes;
    std::vector<std::pair<pugi::xml_node, QString>> doomed; ///< and what is missing, empty when it pointed outside
    for (size_t first = 0; first < references.size();) {
        // The references of one element: a link that goes beside a picture embedded in the package leaves the
        // embedded copy.
        size_t last = first;
        bool embedded = false;
        for (; last < references.size() && references[last].element == references[first].element; ++last) {
            const Reference& ref = references[last];
            const OpcRelationship* copy = relationshipOf(ref);
            embedded = embedded
                || (copy && !copy->external
                    && (ref.localName == "embed" || ref.localName == "id" || ref.localName == "pict"
                        || ref.localName == "relid"));
        }
        for (; first < last; ++first) {
            const Reference& ref = references[first];
            const QString id = QString::fromUtf8(ref.attribute.value());
            const OpcRelationship* rel = relationshipOf(ref);
            // An outside relationship (a hyperlink's, once reading dropped the others) serves only what a reader
            // clicks: a picture, a template or a frame that names one would be fetched; so would an address.
            const bool fetched = ref.address || (rel && rel->external && !clicked(ref));
            if (rel && !fetched)
                continue;
            const auto why = ref.address ? dropped.end() : dropped.find(id);
            removal.changed = true;
            if (!fetched && why != dropped.end() && why->second.place) {
                // A link to a place in the document: the link goes, what it is on stays, and nothing is missing.
                const QByteArray element = localNameOf(ref.element.name());
                if (element == "hlinkClick" || element == "hlinkHover")
                    doomed.emplace_back(ref.element, QString());
                else
                    strayAttributes.push_back(ref);
                continue;
            }
            const bool outside = fetched || (why != dropped.end() && why->second.outside);
            removal.outside = removal.outside || outside;
            const bool link = ref.address || ref.localName == "link" || (ref.localName == "href" && !clicked(ref));
            if ((link && embedded) || keepers.count(ref.element.name()) || ref.element == root) {
                strayAttributes.push_back(ref);
                continue;
            }
            QString missing;
            if (!outside)
                missing = why != dropped.end() ? QStringLiteral("缺少 ") + why->second.target
                                               : QStringLiteral("缺少關聯 ") + id;
            doomed.emplace_back(ref.whole, missing);
        }
    }
    if (doomed.empty() && strayAttributes.empty())
        return removal;

    // One walk in document order finds the outermost of what goes, each once, and the elements that stay to lose an
    // attribute; what lies inside what goes goes with it.
    std::unordered_map<pugi::xml_node_struct*, QString> going; ///< and what is missing, the first reason given
    for (const auto& [node, missing] : doomed)
        going.emplace(node.internal_object(), missing);
    std::unordered_set<pugi::xml_node_struct*> losing;
    for (const Reference& ref : strayAttributes)
        losing.insert(ref.element.internal_object());
    std::unordered_set<pugi::xml_node_struct*> staying;
    std::vector<std::pair<pugi::xml_node, QString>> outermost;
    for (pugi::xml_node node = root; node;) {
        const auto goes = going.find(node.internal_object());
        if (goes != going.end())
            outermost.emplace_back(node, goes->second);
        else if (losing.count(node.internal_object()))
            staying.insert(node.internal_object());
        pugi::xml_node next = goes != going.end() ? pugi::xml_node() : node.first_child();
        for (pugi::xml_node up = node; !next && up && up != root; up = up.parent())
            next = up.next_sibling();
        node = next;
    }
    for (Reference& ref : strayAttributes)
        if (staying.count(ref.element.internal_object()))
            ref.element.remove_attribute(ref.attribute);
    for (auto& [node, missing] : outermost) {
        if (onLost && !missing.isEmpty())
            onLost(node, missing);
        node.parent().remove_child(node);
    }
    return removal;
}

bool holdsOutside(const OpcRelationships& rels)
{
    return std::any_of(
        rels.items().begin(), rels.items().end(), [](const OpcRelationship& rel) { return rel.external; });
}

namespace {
QString cleanAbsolute(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }
} // namespace

void Notices::note(const QString& file)
{
    const auto original = m_originals.find(cleanAbsolute(file));
    const QString named = original == m_originals.end() ? file : original->second;
    if (!m_files.contains(named))
        m_files << named;
}

void Notices::setOriginal(const QString& copy, const QString& original)
{
    m_originals[cleanAbsolute(copy)] = cleanAbsolute(original);
}

} // namespace OpcLinks
