#pragma once

class WordDocument;

/// The pages of a vertical paper in two columns, each a section of its own. LibreOffice loses a page's text, or
/// leaves the page blank, where the text of a section in two vertical columns runs on from one page onto the next;
/// a section that ends on the page it starts on prints whole. So the paper's columns are cut into sections of what
/// one page holds, by a measure of their text that errs on the long side, each after the first starting a page.
namespace VerticalPages {

/// Ends a section, starting the next on a new page, wherever the two-column vertical section that closes `document`
/// (its body after the title) has filled most of a page by the measure of its text; the page under the title has
/// the room the title leaves. A question that fits a page is not cut by a page's end but starts the next page, and
/// the paper's own lines before it (its section's heading) go with it. A page may end between two rows of a table
/// longer than a page. A section ends at the mark of the paragraph before the page's end, or in a paragraph one point
/// high after a table's row. A document whose last section is not vertical in two columns is left as it is.
void endSectionsAtPages(WordDocument& document);

/// Of a page's room, the share a section fills before the next starts: the measure errs on the long side, and a
/// section that runs over its page is what LibreOffice loses.
constexpr double kPageShare = 0.85;

} // namespace VerticalPages
