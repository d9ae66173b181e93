#pragma once

#include <QString>

#include <optional>

/// Text boxes that hold more text than their size shows, told alike by the output run of a vertical paper and by the
/// installation check of tools/samplebank. The vertical papers print every text box at the size its document gives
/// it (a box let grow with its text runs off the page once it turns with it), so what the box cannot hold does not
/// print, as Word hides it too; the teacher may enlarge the box, replace the question or choose a horizontal layout.
namespace OverflowingBoxes {

/// What the teacher is told of the document of question `quesNo` (shown as `shownPath`) when a text box of its
/// question, answer or explanation, DrawingML or VML, takes clearly more room for its text than its size gives it
/// (BoxText's measure: a third again as much and two lines more, so that a box Word fitted to its text in narrower
/// faces is not counted); nullopt when every box holds its text. A box grouped with other shapes is measured in its
/// group's own units and is left out. Reads the document as the insertion does (DocInserter::cachedSource).
std::optional<QString> notice(const QString& path, const QString& quesNo, const QString& shownPath);

} // namespace OverflowingBoxes
