#include "platform/word/model/TrackedChanges.h"

#include <cstring>
#include <vector>

namespace {

bool is(const pugi::xml_node& node, const char* name) { return std::strcmp(node.name(), name) == 0; }

bool isAnyOf(const pugi::xml_node& node, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (is(node, name))
            return true;
    return false;
}

/// The former form a formatting change keeps, and the marks of changes that leave nothing behind once accepted.
bool isChangeRecord(const pugi::xml_node& node)
{
    return isAnyOf(node,
        { "w:rPrChange", "w:pPrChange", "w:sectPrChange", "w:tblPrChange", "w:tblPrExChange", "w:trPrChange",
            "w:tcPrChange", "w:tblGridChange", "w:numberingChange", "w:cellIns", "w:cellMerge", "w:moveFromRangeStart",
            "w:moveFromRangeEnd", "w:moveToRangeStart", "w:moveToRangeEnd", "w:customXmlInsRangeStart",
            "w:customXmlInsRangeEnd", "w:customXmlDelRangeStart", "w:customXmlDelRangeEnd",
            "w:customXmlMoveFromRangeStart", "w:customXmlMoveFromRangeEnd", "w:customXmlMoveToRangeStart",
            "w:customXmlMoveToRangeEnd" });
}

bool isRemoval(const pugi::xml_node& node) { return is(node, "w:del") || is(node, "w:moveFrom"); }
bool isInsertion(const pugi::xml_node& node) { return is(node, "w:ins") || is(node, "w:moveTo"); }

/// Markers that may stand between two paragraphs without being content.
bool isRangeMarker(const pugi::xml_node& node)
{
    return isAnyOf(node,
        { "w:bookmarkStart", "w:bookmarkEnd", "w:commentRangeStart", "w:commentRangeEnd", "w:permStart", "w:permEnd",
            "w:proofErr" });
}

/// The node after `node` and all it holds in document order, without leaving `root`.
pugi::xml_node after(pugi::xml_node node, const pugi::xml_node& root)
{
    for (; node && node != root; node = node.parent())
        if (pugi::xml_node next = node.next_sibling())
            return next;
    return {};
}

/// The node after `node` in document order (its first child, if any), without leaving `root`.
pugi::xml_node next(const pugi::xml_node& node, const pugi::xml_node& root)
{
    if (pugi::xml_node child = node.first_child())
        return child;
    return after(node, root);
}

/// Removes `node` and returns what followed it.
pugi::xml_node removed(const pugi::xml_node& node, const pugi::xml_node& root)
{
    const pugi::xml_node following = after(node, root);
    node.parent().remove_child(node);
    return following;
}

/// Copies the bookmark starts and ends inside `node` before it, in their order, so that a bookmark that
/// starts or ends in content that goes keeps its place.
void keepBookmarks(const pugi::xml_node& node)
{
    for (pugi::xml_node n = node.first_child(); n; n = next(n, node))
        if (is(n, "w:bookmarkStart") || is(n, "w:bookmarkEnd"))
            node.parent().insert_copy_before(n, node);
}

bool isDeletedCell(const pugi::xml_node& tc) { return bool(tc.child("w:tcPr").child("w:cellDel")); }

/// A row deleted as a whole, or one whose every cell was deleted.
bool isDeletedRow(const pugi::xml_node& tr)
{
    const pugi::xml_node trPr = tr.child("w:trPr");
    if (trPr.child("w:del") || trPr.child("w:moveFrom"))
        return true;
    bool cells = false;
    for (pugi::xml_node tc : tr.children("w:tc")) {
        if (!isDeletedCell(tc))
            return false;
        cells = true;
    }
    return cells;
}

/// A table whose every row was deleted.
bool isDeletedTable(const pugi::xml_node& tbl)
{
    bool rows = false;
    for (pugi::xml_node tr : tbl.children("w:tr")) {
        if (!isDeletedRow(tr))
            return false;
        rows = true;
    }
    return rows;
}

bool hasDeletedMark(const pugi::xml_node& p)
{
    const pugi::xml_node mark = p.child("w:pPr").child("w:rPr");
    return mark.child("w:del") || mark.child("w:moveFrom");
}

/// Joins paragraph `p`, whose mark was deleted, with the paragraph after it: its content and the markers
/// between the two go to the start of the next paragraph, which keeps its own properties. A paragraph that
/// no paragraph follows (the last of a cell, one before a table) keeps its mark.
void joinWithNext(const pugi::xml_node& p)
{
    pugi::xml_node following = p.next_sibling();
    while (following && (following.type() != pugi::node_element || isRangeMarker(following)))
        following = following.next_sibling();
    if (!is(following, "w:p"))
        return;
    const pugi::xml_node pPr = following.child("w:pPr");
    const pugi::xml_node at = pPr ? pPr.next_sibling() : following.first_child();
    const auto place = [&](const pugi::xml_node& node) {
        if (at)
            following.insert_move_before(node, at);
        else
            following.append_move(node);
    };
    for (pugi::xml_node c = p.first_child(); c;) {
        const pugi::xml_node n = c.next_sibling();
        if (!is(c, "w:pPr"))
            place(c);
        c = n;
    }
    for (pugi::xml_node c = p.next_sibling(); c != following;) {
        const pugi::xml_node n = c.next_sibling();
        place(c);
        c = n;
    }
    p.parent().remove_child(p);
}

} // namespace

namespace TrackedChanges {

bool accept(pugi::xml_node root)
{
    bool changed = false;
    std::vector<pugi::xml_node> joins; // paragraphs whose marks were deleted, in document order
    pugi::xml_node node = root.first_child();
    while (node) {
        if (node.type() != pugi::node_element) {
            node = after(node, root);
            continue;
        }
        pugi::xml_node parent = node.parent();
        // The marks of a paragraph's or a row's change (in w:rPr, w:trPr) go; what they mark is handled at the
        // paragraph, the row.
        const bool mark = is(parent, "w:rPr") || is(parent, "w:trPr");
        if (isChangeRecord(node) || (mark && (isRemoval(node) || isInsertion(node)))) {
            changed = true;
            node = removed(node, root);
        } else if (isRemoval(node) || (is(node, "w:tbl") && isDeletedTable(node))
            || (is(node, "w:tr") && isDeletedRow(node)) || (is(node, "w:tc") && isDeletedCell(node))) {
            changed = true;
            keepBookmarks(node);
            node = removed(node, root);
        } else if (isInsertion(node)) {
            changed = true;
            const pugi::xml_node first = node.first_child();
            const pugi::xml_node following = first ? first : after(node, root);
            while (pugi::xml_node c = node.first_child())
                parent.insert_move_before(c, node);
            parent.remove_child(node);
            node = following;
        } else {
            if (is(node, "w:p") && hasDeletedMark(node))
                joins.push_back(node);
            node = next(node, root);
        }
    }
    // From the last, so that a run of paragraphs with deleted marks ends in the paragraph after them all.
    for (auto it = joins.rbegin(); it != joins.rend(); ++it)
        joinWithNext(*it);
    return changed;
}

} // namespace TrackedChanges
