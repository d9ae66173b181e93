#pragma once

#include <pugixml.hpp>

/// Tracked changes as a printed document shows them: every change accepted.
namespace TrackedChanges {

/// Accepts every tracked change under `root`, in place: deleted and moved-away content goes (with deleted
/// table rows and cells), inserted and moved-here content stays as plain content, a paragraph whose mark was
/// deleted joins the paragraph after it, and formatting changes keep their new form. Bookmark starts and ends
/// inside what goes stay where it stood. The walk is iterative. Returns whether anything changed.
bool accept(pugi::xml_node root);

} // namespace TrackedChanges
