#pragma once

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

/// How the XML parts of a package are read and written.
namespace OpcXml {

/// How deeply elements of a part may nest. Office documents stay far below it; deeper input is refused
/// (nothing that walks an element tree has to fear for its stack). Every part read from a file is held to it,
/// whether the package's reading checks it (normalized()) or a later reading parses it (load()).
constexpr int kMaxDepth = 256;

/// The reason given for a part nested deeper than `maxDepth`.
QString tooDeepReason(int maxDepth = kMaxDepth);

/// The document as the bytes of a part: UTF-8 without indentation, after the standalone declaration
/// that Office writes. Characters that XML 1.0 does not allow are left out.
QByteArray partBytes(const pugi::xml_document& doc);

/// The UTF-8 `xml` without the characters XML 1.0 does not allow: raw ones and character references
/// to them (control characters other than tab, line feed and carriage return, U+FFFE, U+FFFF,
/// surrogates); malformed UTF-8 becomes U+FFFD. A reference is one only in character data and attribute values:
/// inside a comment, a processing instruction or a CDATA section "&#0;" is text as written, and stays. Returns `xml`
/// itself when nothing had to change.
QByteArray withLegalCharacters(const QByteArray& xml);

/// A part's XML as it may be kept: UTF-8 with legal characters only, well-formed with its namespaces (checked
/// strictly), without a document type declaration and nested at most kMaxDepth deep, its namespaces under the
/// prefixes the program uses (XmlNamespaces), without comments, processing instructions or CDATA sections (their
/// text kept as text), so that the character data of each element is one text for whatever reads it later. Its bytes
/// must decode as they say, by the declaration as the strict reading sees it: UTF-16 (after its byte order mark, and
/// declared so if declared at all) or UTF-8 (declared so if at all) without a NUL byte, which only UTF-16 read as
/// UTF-8 shows. Returns the bytes (the input itself when it was already so), or empty bytes and sets *reason. With
/// `elements`, counts the elements. Takes time in proportion to the part.
QByteArray normalized(const QByteArray& xml, QString* reason, int* elements = nullptr);

/// Parses a part's bytes, as UTF-8, into `doc`. False, with `doc` empty and the reason in *reason when given, when the
/// bytes are no well-formed XML or their elements nest deeper than kMaxDepth: a part that the package's
/// reading did not take for XML (a picture, an object) is held to the same cap as the XML parts.
bool load(pugi::xml_document& doc, const QByteArray& bytes, unsigned options = pugi::parse_default,
    QString* reason = nullptr);

/// True when elements under `node` nest deeper than `maxDepth` (its child elements counting as level 1). Counted
/// without recursion, so any tree may be asked.
bool nestsTooDeeply(const pugi::xml_node& node, int maxDepth = kMaxDepth);

/// Calls `enter` for each node under `root` in document order, and `leave` once all it holds was entered; without
/// recursion, so any tree may be walked.
template <typename Enter, typename Leave> void walk(const pugi::xml_node& root, Enter&& enter, Leave&& leave)
{
    pugi::xml_node node = root.first_child();
    while (node) {
        enter(node);
        if (pugi::xml_node child = node.first_child()) {
            node = child;
            continue;
        }
        for (;;) {
            leave(node);
            if (pugi::xml_node sibling = node.next_sibling()) {
                node = sibling;
                break;
            }
            node = node.parent();
            if (node == root) {
                node = pugi::xml_node();
                break;
            }
        }
    }
}

} // namespace OpcXml
