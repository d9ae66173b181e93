#include "platform/opc/AlternateContent.h"

#include "platform/opc/XmlNamespaces.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace AlternateContent {

namespace {

/// The alternate content at or under `root`, in document order.
std::vector<pugi::xml_node> alternativesIn(pugi::xml_node root)
{
    std::vector<pugi::xml_node> alternatives;
    for (pugi::xml_node node = root; node;) {
        if (std::strcmp(node.name(), "mc:AlternateContent") == 0)
            alternatives.push_back(node);
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node != root && !node.next_sibling())
            node = node.parent();
        node = node == root ? pugi::xml_node() : node.next_sibling();
    }
    return alternatives;
}

/// Puts what `alternative` holds in its place, and the alternative goes.
void replaceBy(pugi::xml_node alternative, pugi::xml_node alternativeContent)
{
    pugi::xml_node parent = alternative.parent();
    if (alternativeContent)
        while (pugi::xml_node content = alternativeContent.first_child())
            parent.insert_move_before(content, alternative);
    parent.remove_child(alternative);
}

/// The element children of `node`.
std::vector<pugi::xml_node> elementsOf(pugi::xml_node node)
{
    std::vector<pugi::xml_node> elements;
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element)
            elements.push_back(c);
    return elements;
}

/// The text of the w:t elements under `node`, in document order.
std::string textOf(pugi::xml_node node)
{
    struct Collector : pugi::xml_tree_walker
    {
        std::string text;
        bool for_each(pugi::xml_node& n) override
        {
            if (std::strcmp(n.name(), "w:t") == 0)
                text += n.child_value();
            return true;
        }
    } collector;
    node.traverse(collector);
    return collector.text;
}

/// True for Word's own pair of a drawing: one Choice holding one w:drawing, then a Fallback holding its VML w:pict
/// with the same text (with any text when `anyText`). Both show the one drawing, so the pair stays as Word wrote it:
/// the paper's placement may take the VML form where other office software prints it better, and every reader still
/// takes the Choice.
bool drawingPair(pugi::xml_node alternative, pugi::xml_node taken, bool anyText)
{
    const std::vector<pugi::xml_node> parts = elementsOf(alternative);
    if (parts.size() != 2 || parts[0] != taken || std::strcmp(parts[1].name(), "mc:Fallback") != 0)
        return false;
    const std::vector<pugi::xml_node> drawing = elementsOf(taken);
    const std::vector<pugi::xml_node> pict = elementsOf(parts[1]);
    return drawing.size() == 1 && std::strcmp(drawing[0].name(), "w:drawing") == 0 && pict.size() == 1
        && std::strcmp(pict[0].name(), "w:pict") == 0 && (anyText || textOf(taken) == textOf(parts[1]));
}

/// True when `requirements` (prefixes as written) name at least one prefix and `holds` holds for each.
template <class Holds> bool eachPrefix(std::string_view requirements, Holds holds)
{
    bool any = false;
    size_t at = 0;
    while (at < requirements.size()) {
        at = requirements.find_first_not_of(" \t\r\n", at);
        if (at == std::string_view::npos)
            break;
        const size_t end = std::min(requirements.find_first_of(" \t\r\n", at), requirements.size());
        if (!holds(requirements.substr(at, end - at)))
            return false;
        any = true;
        at = end;
    }
    return any;
}

} // namespace

bool readAlone(std::string_view requirements)
{
    static constexpr std::string_view kReadAlone[] = { "wps", "wpg" };
    return eachPrefix(requirements, [](std::string_view prefix) {
        return std::find(std::begin(kReadAlone), std::end(kReadAlone), prefix) != std::end(kReadAlone);
    });
}

bool readable(std::string_view requirements)
{
    return eachPrefix(requirements, [](std::string_view prefix) { return XmlNamespaces::knows(prefix); });
}

void resolve(pugi::xml_node root)
{
    const std::vector<pugi::xml_node> alternatives = alternativesIn(root);
    // Inner alternatives first: an outer one may move them, never the other way round.
    for (auto it = alternatives.rbegin(); it != alternatives.rend(); ++it) {
        // Word takes the first Choice it can read wherever the Fallback stands, and the Fallback only without one.
        pugi::xml_node taken;
        for (pugi::xml_node c = it->child("mc:Choice"); c && !taken; c = c.next_sibling("mc:Choice"))
            if (readable(c.attribute("Requires").value()))
                taken = c;
        // A Choice that other office software reads only through its Fallback keeps it, whatever text either shows.
        const bool needsFallback = taken && !readAlone(taken.attribute("Requires").value());
        if (!drawingPair(*it, taken, needsFallback))
            replaceBy(*it, taken ? taken : it->child("mc:Fallback"));
    }
}

QByteArray chosen(const QByteArray& xml)
{
    pugi::xml_document doc;
    const unsigned options = pugi::parse_escapes | pugi::parse_ws_pcdata | pugi::parse_declaration | pugi::parse_eol;
    if (!doc.load_buffer(xml.constData(), size_t(xml.size()), options, pugi::encoding_utf8))
        return xml;
    const std::vector<pugi::xml_node> alternatives = alternativesIn(doc.document_element());
    for (auto it = alternatives.rbegin(); it != alternatives.rend(); ++it) {
        pugi::xml_node alternative = *it;
        bool choice = false;
        for (pugi::xml_node c = alternative.first_child(); c;) {
            const pugi::xml_node next = c.next_sibling();
            if (std::strcmp(c.name(), "mc:Choice") == 0) {
                if (readable(c.attribute("Requires").value()))
                    choice = true;
                else
                    alternative.remove_child(c);
            }
            c = next;
        }
        if (!choice)
            replaceBy(alternative, alternative.child("mc:Fallback"));
    }
    struct Writer : pugi::xml_writer
    {
        QByteArray bytes;
        void write(const void* data, size_t size) override
        {
            bytes.append(static_cast<const char*>(data), qsizetype(size));
        }
    } writer;
    doc.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return writer.bytes;
}

} // namespace AlternateContent
