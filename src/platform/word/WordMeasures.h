#pragma once

#include "platform/word/XmlElement.h"

#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <optional>

/// Measures read from a document's XML.
namespace WordMeasures {

/// Word's largest measure, twips (22 inches).
constexpr int kLargestTwips = 31680;
/// Word's most columns in a table.
constexpr int kMostColumns = 63;

/// A measure read from a file, twips, held within Word's largest either way before any arithmetic on it: a file
/// may write any number, and a sum or product of such numbers would overflow.
constexpr int boundedTwips(qint64 twips) { return int(std::clamp<qint64>(twips, -kLargestTwips, kLargestTwips)); }

/// The measure `attribute` of an element (a grid column's, a cell's width...), twips, bounded; 0 without one.
inline int twipsOf(const XmlElement* element, QStringView attribute = u"w:w")
{
    return element ? boundedTwips(element->attribute(attribute).toInt()) : 0;
}

/// How many grid columns an element counts (w:gridBefore, w:gridSpan), `fallback` without one: from `fallback` to
/// the most a table has.
inline size_t gridColumns(const XmlElement* element, int fallback)
{
    return size_t(std::clamp(element ? element->attribute(u"w:val").toInt() : fallback, fallback, kMostColumns));
}

/// A VML length ("36pt", "0.5in", "2.54 cm", "12700emu") in points, its unit read in any case as CSS reads it; a
/// bare number counts `bare` points (a pixel, or a unit of a group's coordinates). Nullopt for a relative or
/// unreadable length.
std::optional<double> vmlPoints(const QString& value, double bare);

} // namespace WordMeasures
