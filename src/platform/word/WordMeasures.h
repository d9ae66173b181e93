#pragma once

#include "platform/word/XmlElement.h"

#include <QtGlobal>

#include <algorithm>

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

} // namespace WordMeasures
