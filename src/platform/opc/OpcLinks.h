#pragma once

#include "platform/opc/OpcPackage.h"

#include <QString>
#include <QStringList>

#include <pugixml.hpp>

#include <functional>
#include <map>

/// The links of a package that reach outside it or lead nowhere. Office software fetches what a linked
/// picture, an attached template, a frame or an OLE link names as soon as the document opens (a network
/// share, a web address); a relationship to a part the package lacks makes some readers refuse the whole
/// file. Both are dropped when a package is read, with every reference to them.
namespace OpcLinks {

/// A relationship that reading dropped: where it pointed (the missing part's name, for one whose part is
/// missing), whether that was outside the package, and whether it was a place in the document itself ("#name").
struct Dropped
{
    QString target;
    bool outside = false;
    bool place = false;
};
/// The dropped relationships of one source part, by id.
using DroppedIds = std::map<QString, Dropped>;

/// Drops from the relationships of every part (and of the package) those that point outside the package
/// (TargetMode="External"), except those of the hyperlink type; the internal ones whose part is missing; the
/// internal hyperlinks to a place in the document ("#name"), which name no part; and those `outsideToo` picks
/// (counted as outside). Returns them by source part. An internal target that names
/// its part in another case or percent-encoded is written as the part's own name.
std::map<QString, DroppedIds> dropRelationships(
    OpcPackage& package, const std::function<bool(const OpcRelationship&)>& outsideToo = {});

/// How references go in one vocabulary (WordprocessingML, SpreadsheetML).
struct ReferenceRules
{
    QStringList wholes; ///< elements that go as a whole when a reference inside them goes: a picture, an object
    QStringList keepers; ///< elements that lose only the reference: a hyperlink keeps its text
};

/// What removeReferences() did.
struct Removal
{
    bool changed = false;
    bool outside = false; ///< a reference to a relationship that pointed outside, or an outside address, went
};

/// Removes from the tree under `root` each reference to a relationship that `rels` (the part's relationships
/// as they stay) does not hold, and each reference to an outside relationship but a hyperlink's a reader clicks
/// (w:hyperlink, a:hlinkClick, a:hlinkHover, a VML shape's r:href), which counts as outside: relationship-id
/// attributes (whatever prefix the file binds the namespace to) and VML's o:relid. Addresses outside the package
/// written in attributes go the same way and count as outside: a VML picture's source or original (src, o:href,
/// o:althref), what a foreign element includes (href); a VML shape's hyperlink (href) stays, as a reader clicks it.
/// The element holding one goes, or the outermost of `rules.wholes` around it, or only the attribute for
/// `rules.keepers`; a link to a place in the document goes alone (a:hlinkClick and a:hlinkHover, else the attribute); a
/// picture linked (r:link, r:href, an address) and embedded at once keeps its embedded copy. `dropped` says why an id
/// is gone; an id in neither leads nowhere. `onLost` hears of each element that goes for a reference leading nowhere,
/// just before it goes, with what is missing ("缺少 word/media/image1.png", "缺少關聯 rId9"). The walk is iterative and
/// costs what the tree holds.
Removal removeReferences(pugi::xml_node root, const OpcRelationships& rels, const DroppedIds& dropped,
    const ReferenceRules& rules, const std::function<void(pugi::xml_node, const QString&)>& onLost = {});

/// True when `rels` holds a relationship that points outside the package: the part's references must be
/// cleaned with removeReferences() even when it lost no relationship.
bool holdsOutside(const OpcRelationships& rels);

/// The files an application dropped outside links from, each once, in the order met. A working copy is named
/// as the file it was copied from: to the teacher, a paper's working copy is its template.
class Notices
{
public:
    const QStringList& files() const { return m_files; }
    void note(const QString& file);
    void setOriginal(const QString& copy, const QString& original);

private:
    QStringList m_files;
    std::map<QString, QString> m_originals; ///< copy -> original, absolute clean paths
};

} // namespace OpcLinks
