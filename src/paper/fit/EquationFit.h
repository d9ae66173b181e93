#pragma once

#include <QString>

class WordDocument;

/// Word's equations (OMML) fitted to the paper's lines. LibreOffice prints an equation as one object it never breaks
/// and cuts off what passes its column's rule or the page's edge: a display equation written for a full page, one
/// at a line's end, one beside its number, in a paper of two columns or of indented questions. In vertical text an
/// equation stands upright, its width running across the lines, and meets the page's edge only.
namespace EquationFit {

/// The least size, half-points, an equation is set smaller to: the papers' least for narrowed text.
constexpr int kLeastSize = 14;

/// The room a paper's lines leave an equation, points, on a sheet of `paperSize` ("A4", ...; A4 for another) in
/// the layout `layoutCode`: its text column's width in horizontal text, the page's text across the lines in
/// vertical text.
double room(const QString& paperSize, const QString& layoutCode);

/// Fits each equation of the document's story, in a paragraph or a table cell, into the room of its line: its
/// column's (or cell's) width less its paragraph's indents, in vertical text the page's text across the lines. An
/// equation wider than its room (as LibreOffice sets it, MathWidth) is broken into lines at its relations and
/// operators (MathLines): a display equation's lines are equations of its paragraph, an equation in a line of text
/// equations following one another there. A piece no break divides that is still too wide takes its paragraph's
/// whole column where the paragraph holds equations alone, and is set smaller, to kLeastSize at least, for Word,
/// which sets an equation at its runs' sizes (LibreOffice sets every equation at its own size and prints such a
/// piece cut: WideEquations names it). A centre tab stop an equation is centred at comes to the middle of its room
/// where the equation would pass its end.
void fitToLines(WordDocument& document);

} // namespace EquationFit
