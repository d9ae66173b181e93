#pragma once

#include "platform/opc/OpcLinks.h"

#include <QString>

#include <pugixml.hpp>

#include <functional>

class OpcPackage;

/// What reading a Word package drops so that no document made from it makes Word fetch a file from outside
/// when it opens (a linked picture, an attached template, frames, sub-documents, an outside chunk, an OLE link,
/// a mail-merge source, fields that include or link a file), nor names a part the package lacks.
namespace DocxLinks {

/// How references go in WordprocessingML: pictures, objects, frames and mail-merge set-ups go as a whole;
/// a hyperlink keeps its text.
const OpcLinks::ReferenceRules& rules();

/// Removes from the tree under `root` the fields that fetch a file or start a program (INCLUDEPICTURE,
/// INCLUDETEXT, LINK, DDE, ...; and a field whose code a nested field makes): a complex field loses its
/// characters and its code and keeps the result it shows, a simple field gives way to its result. True when
/// one went.
bool removeFetchingFields(pugi::xml_node root);

/// What cleanPackage() found.
struct Cleaning
{
    bool outside = false; ///< outside links or fetching fields went
    bool embedded = false; ///< a chunk of another document held in the package (HTML, RTF, a .docx, text) went
    OpcLinks::DroppedIds mainDropped; ///< the main part's dropped relationships, for the reader's own tree
};

/// Drops the outside links, the chunks of other documents and the relationships to missing parts of `package`, and
/// cleans the stories (headers,
/// footers, notes, comments, the glossary), the settings, the numbering and every part that lost a relationship,
/// `mainPart` excepted: the reader cleans that one on its own tree with cleanTree().
Cleaning cleanPackage(OpcPackage& package, const QString& mainPart);

/// Cleans one part's tree: fetching fields, and references to relationships that `rels` lacks
/// (OpcLinks::removeReferences with `dropped` and `onLost`). True when something outside went.
bool cleanTree(pugi::xml_node root, const OpcRelationships& rels, const OpcLinks::DroppedIds& dropped,
    const std::function<void(pugi::xml_node, const QString&)>& onLost = {});

} // namespace DocxLinks
