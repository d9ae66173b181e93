/*
 * Strips links to other workbooks and other outside relationships from an OPC package in two
 * passes. OpcLinks::dropRelationships first removes each externalLink relationship and reports,
 * per source part, the ids and targets it dropped; the externalLink parts the workbook pointed at
 * are then removed. The second pass reloads only the parts that need it (they lost relationships,
 * hold outside ones, or are sheets or the workbook once other workbooks went), removes their
 * references to dropped ids, and writes back just the parts that changed.
 */
#include "platform/excel/XlsxLinks.h"

#include "platform/opc/OpcLinks.h"
#include "platform/opc/OpcPackage.h"
#include "platform/opc/OpcXml.h"

#include <QRegularExpression>

#include <cstring>

namespace {

// The last segment of the relationship type, so a type ending in "/externalLink" yields
// "externalLink".
QString kindOf(const OpcRelationship& rel) { return rel.type.section(QLatin1Char('/'), -1); }

/// A formula or defined name that reads another workbook: "[1]Sheet1!A1".
bool readsOtherWorkbook(const char* formula)
{
    // A bracketed run of digits anywhere in the text: "[1]Sheet1!A1" matches, "Sheet1!A1" does
    // not.
    static const QRegularExpression external(QStringLiteral("\\[\\d+\\]"));
    return external.match(QString::fromUtf8(formula)).hasMatch();
}

/// Formulas reading other workbooks keep the value they show; their cells stay as they are.
bool dropExternalFormulas(pugi::xml_node node)
{
    bool changed = false;
    // The next sibling is taken before any removal, since a removed child can no longer lead to
    // it.
    for (pugi::xml_node child = node.first_child(); child;) {
        const pugi::xml_node next = child.next_sibling();
        // Only the <f> element goes; a cached <v> beside it stays, so the cell keeps showing its
        // last value.
        if (std::strcmp(child.name(), "f") == 0 && readsOtherWorkbook(child.text().get())) {
            node.remove_child(child);
            changed = true;
        } else if (child.type() == pugi::node_element) {
            // The recursive call stands first so that it runs even once `changed` is already true.
            changed = dropExternalFormulas(child) || changed;
        }
        child = next;
    }
    return changed;
}

} // namespace

namespace XlsxLinks {

bool cleanPackage(OpcPackage& package, const QString& workbookPart)
{
    const auto toOtherWorkbook
        = [](const OpcRelationship& rel) { return kindOf(rel) == QLatin1String("externalLink"); };
    const std::map<QString, OpcLinks::DroppedIds> dropped = OpcLinks::dropRelationships(package, toOtherWorkbook);
    bool outside = false;
    bool otherWorkbooks = false;
    // True when any dropped relationship, from any part, pointed outside the package.
    for (const auto& [source, ids] : dropped)
        for (const auto& [id, link] : ids)
            outside = outside || link.outside;
    // The parts of links to other workbooks go with their relationships.
    if (auto fromWorkbook = dropped.find(workbookPart); fromWorkbook != dropped.end()) {
        for (const auto& [id, link] : fromWorkbook->second) {
            const QString part = OpcPackage::resolveTarget(workbookPart, link.target);
            // A part is removed only when it exists and its content type names externalLink, and
            // only then do sheets and the workbook get the formula and name clean-up below.
            if (link.outside && package.hasPart(part)
                && package.contentType(part).contains(QLatin1String("externalLink"), Qt::CaseInsensitive)) {
                package.removePart(part);
                otherWorkbooks = true;
            }
        }
    }

    static const OpcLinks::ReferenceRules rules { { QStringLiteral("xdr:twoCellAnchor"),
                                                      QStringLiteral("xdr:oneCellAnchor"),
                                                      QStringLiteral("xdr:absoluteAnchor") },
        { QStringLiteral("sheet"), QStringLiteral("hyperlink") } };
    // An empty id set for parts that lost no relationship, so removeReferences still runs over
    // their outside references.
    const OpcLinks::DroppedIds none;
    for (const QString& part : package.partNames()) {
        const auto lost = dropped.find(part);
        const bool sheet = package.contentType(part).contains(QLatin1String("worksheet"), Qt::CaseInsensitive);
        const bool workbook = part.compare(workbookPart, Qt::CaseInsensitive) == 0;
        const OpcRelationships rels = package.relationships(part);
        // Parts with nothing to lose are skipped without loading: no dropped ids, no pending
        // formula or name clean-up, and no outside relationship.
        if (lost == dropped.end() && !(otherWorkbooks && (sheet || workbook)) && !OpcLinks::holdsOutside(rels))
            continue;
        pugi::xml_document doc;
        // A part that does not load as XML is left as it is.
        if (!OpcXml::load(doc, package.part(part)))
            continue;
        pugi::xml_node root = doc.document_element();
        const OpcLinks::Removal removal
            = OpcLinks::removeReferences(root, rels, lost == dropped.end() ? none : lost->second, rules);
        outside = outside || removal.outside;
        bool changed = removal.changed;
        if (otherWorkbooks && sheet)
            changed = dropExternalFormulas(root) || changed;
        if (otherWorkbooks && workbook) {
            // An empty list of references is no list; names that read other workbooks go.
            if (const pugi::xml_node references = root.child("externalReferences");
                references && !references.child("externalReference")) {
                root.remove_child(references);
                changed = true;
            }
            pugi::xml_node names = root.child("definedNames");
            for (pugi::xml_node name = names.first_child(); name;) {
                const pugi::xml_node next = name.next_sibling();
                if (readsOtherWorkbook(name.text().get())) {
                    names.remove_child(name);
                    changed = true;
                }
                name = next;
            }
            // An empty definedNames would be left behind, so it goes with its last name.
            if (names && !names.child("definedName"))
                root.remove_child(names);
        }
        // Untouched parts keep their original bytes.
        if (changed)
            package.setPart(part, OpcXml::partBytes(doc));
    }
    return outside;
}

} // namespace XlsxLinks
