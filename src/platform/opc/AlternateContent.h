#pragma once

#include <QByteArray>

#include <pugixml.hpp>

#include <string_view>

/// Markup compatibility's alternate content as a reader that knows the program's namespaces takes it: of an
/// mc:AlternateContent, the first mc:Choice whose Requires names only namespaces the program knows, else the
/// mc:Fallback. What the program cannot read never reaches a paper outside the alternative that asked for it.
namespace AlternateContent {

/// True when a Choice's Requires (its prefixes as written) names only prefixes the program knows, and at least one.
bool readable(std::string_view requirements);

/// True when other office software reads a Choice of these requirements (its prefixes as written) without its
/// Fallback: Word 2010's shapes and groups. What else a Choice requires (a drawing canvas, ink) it reads only through
/// the Fallback; LibreOffice cannot load a document holding such a drawing without one.
bool readAlone(std::string_view requirements);

/// `xml` (sound, its namespaces under the program's prefixes) with every mc:Choice that is not readable taken out;
/// alternate content left without a Choice is replaced by what its Fallback holds (by nothing without one).
QByteArray chosen(const QByteArray& xml);

/// Replaces every mc:AlternateContent at or under `root` by what the alternative Word reads holds: its first
/// readable mc:Choice, else its mc:Fallback (else nothing), in whatever order they are written. What reads the tree
/// then meets the one content, in a run or among the blocks. Word's own pair of a drawing (a Choice of one w:drawing
/// followed by a Fallback of its VML w:pict with the same text, or any text where the Choice needs its Fallback) stays as
/// written: both forms show the one drawing.
void resolve(pugi::xml_node root);

} // namespace AlternateContent
