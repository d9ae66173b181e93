#include "platform/opc/OpcLinks.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <set>
#include <vector>

namespace {

const char* const kRelationshipsNs[] = { "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
    "http://purl.oclc.org/ooxml/officeDocument/relationships" };
const char* const kVmlOfficeNs = "urn:schemas-microsoft-com:office:office";

bool isHyperlink(const OpcRelationship& rel)
{
    return rel.type.section(QLatin1Char('/'), -1) == QLatin1String("hyperlink");
}

/// The prefixes bound to the relationships namespace and to VML's office namespace where a walk stands.
struct Prefixes
{
    std::set<QByteArray> relationships { "r" };
    std::set<QByteArray> office { "o" };
};

/// An attribute that holds a relationship id, and the element it stands on.
struct Reference
{
    pugi::xml_node element;
    pugi::xml_attribute attribute;
};

QByteArray prefixOf(const char* name)
{
    const QByteArray qualified(name);
    const qsizetype colon = qualified.indexOf(':');
    return colon < 0 ? QByteArray() : qualified.left(colon);
}

QByteArray localNameOf(const char* name)
{
    const QByteArray qualified(name);
    return qualified.mid(qualified.indexOf(':') + 1);
}

/// True for a reference a reader follows by clicking: a hyperlink's (w:hyperlink, a spreadsheet's hyperlink,
/// DrawingML's a:hlinkClick and a:hlinkHover) and the target of a clickable VML shape (r:href).
bool clicked(const Reference& ref)
{
    const QByteArray attribute = localNameOf(ref.attribute.name());
    const QByteArray element = localNameOf(ref.element.name());
    return attribute == "href"
        || (attribute == "id" && (element == "hyperlink" || element == "hlinkClick" || element == "hlinkHover"));
}

void collectReferences(pugi::xml_node node, Prefixes prefixes, std::vector<Reference>& found)
{
    for (pugi::xml_attribute a : node.attributes()) {
        const QByteArray name(a.name());
        if (!name.startsWith("xmlns:"))
            continue;
        const QByteArray prefix = name.mid(6);
        const QByteArray uri(a.value());
        prefixes.relationships.erase(prefix);
        prefixes.office.erase(prefix);
        for (const char* ns : kRelationshipsNs)
            if (uri == ns)
                prefixes.relationships.insert(prefix);
        if (uri == kVmlOfficeNs)
            prefixes.office.insert(prefix);
    }
    for (pugi::xml_attribute a : node.attributes()) {
        const QByteArray prefix = prefixOf(a.name());
        if (prefix.isEmpty() || prefix == "xmlns")
            continue;
        if (prefixes.relationships.count(prefix)
            || (prefixes.office.count(prefix) && localNameOf(a.name()) == "relid"))
            found.push_back({ node, a });
    }
    for (pugi::xml_node child : node.children())
        if (child.type() == pugi::node_element)
            collectReferences(child, prefixes, found);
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
            const QString part = rel.external ? QString() : OpcPackage::resolveTarget(source, rel.target);
            const QString named = part.isEmpty() ? QString() : package.partName(part);
            const bool missing = !outside && !rel.external && named.isEmpty();
            if (outside || missing) {
                dropped[source][rel.id] = Dropped { missing ? part : rel.target, outside };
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
    std::vector<Reference> references;
    collectReferences(root, Prefixes(), references);

    // First what goes, then the tree is changed: attributes and elements are looked at while all are there.
    Removal removal;
    std::vector<Reference> strayAttributes;
    std::vector<std::pair<pugi::xml_node, QString>> doomed; ///< and what is missing, empty when it pointed outside
    const auto ruled = [](const QStringList& names, const pugi::xml_node& node) {
        return names.contains(QString::fromUtf8(node.name()));
    };
    for (const Reference& ref : references) {
        const QString id = QString::fromUtf8(ref.attribute.value());
        const OpcRelationship* rel = rels.find(id);
        // An outside relationship (a hyperlink's, once reading dropped the others) serves only what a reader
        // clicks: a picture, a template or a frame that names one would be fetched.
        const bool fetched = rel && rel->external && !clicked(ref);
        if (rel && !fetched)
            continue;
        const auto why = dropped.find(id);
        const bool outside = fetched || (why != dropped.end() && why->second.outside);
        removal.changed = true;
        removal.outside = removal.outside || outside;
        // A linked picture that is embedded too keeps the embedded copy.
        const bool embedded = localNameOf(ref.attribute.name()) == "link"
            && std::any_of(references.begin(), references.end(), [&](const Reference& other) {
                   const OpcRelationship* copy = rels.find(QString::fromUtf8(other.attribute.value()));
                   return other.element == ref.element && localNameOf(other.attribute.name()) == "embed" && copy
                       && !copy->external;
               });
        if (embedded || ruled(rules.keepers, ref.element) || ref.element == root) {
            strayAttributes.push_back(ref);
            continue;
        }
        pugi::xml_node gone = ref.element;
        for (pugi::xml_node up = ref.element; up && up != root; up = up.parent())
            if (ruled(rules.wholes, up))
                gone = up;
        QString missing;
        if (!outside)
            missing = why != dropped.end() ? QStringLiteral("缺少 ") + why->second.target
                                           : QStringLiteral("缺少關聯 ") + id;
        doomed.emplace_back(gone, missing);
    }

    // A set of what goes, so a hostile part with many references costs no more than its depth for each.
    std::set<pugi::xml_node_struct*> going;
    for (const auto& d : doomed)
        going.insert(d.first.internal_object());
    const auto goesAbove = [&](pugi::xml_node node) {
        for (node = node.parent(); node; node = node.parent())
            if (going.count(node.internal_object()))
                return true;
        return false;
    };
    for (Reference& ref : strayAttributes)
        if (!going.count(ref.element.internal_object()) && !goesAbove(ref.element))
            ref.element.remove_attribute(ref.attribute);
    // The outermost of what goes, each once.
    std::vector<std::pair<pugi::xml_node, QString>> outermost;
    std::set<pugi::xml_node_struct*> seen;
    for (const auto& entry : doomed)
        if (!goesAbove(entry.first) && seen.insert(entry.first.internal_object()).second)
            outermost.push_back(entry);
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
