#pragma once

#include <QString>

#include <pugixml.hpp>

#include <functional>

/// The sizes of a document's drawings as Word reads them: a file may write any number, or none, where Word reads a
/// size between 0 and its largest (WordMeasures::kLargestEmu).
namespace DrawingSizes {

/// Brings each size under `root` (of a drawing, its shapes and groups: extents and child extents) within 0 and Word's
/// largest, as Word reads it: one past the largest as the largest. Content of a run with a size that is no whole
/// number of EMU at or above 0 ("-1", "1e400", "nan"), which Word refuses to open, goes from its outermost run, and
/// `lost` is told of that run and why.
void bound(pugi::xml_node root, const std::function<void(pugi::xml_node run, const QString& what)>& lost);

} // namespace DrawingSizes
