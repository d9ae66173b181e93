#pragma once

#include <vector>

struct XmlElement;

/// How wide LibreOffice prints Word's equations (OMML). LibreOffice turns each equation into an object of its formula
/// module, set at that module's own size whatever size the document writes, and never breaks one across lines: what
/// passes the line's end is cut off at the column's rule or the page's edge. The measure follows its prints, from
/// each character's width in the widest face it may set it in (DejaVu Serif, where Liberation Serif is missing) to
/// the room fractions, scripts, radicals, brackets, large operators and matrices take, and errs on the wide side by
/// some tenth: an equation it finds within the room prints whole.
namespace MathWidth {

/// The size LibreOffice sets every equation of a Word document at, points.
constexpr double kFormulaSize = 12;

/// The width, points, of the OMML element `omml` set at `size` points: an equation (m:oMath) as an object of its own,
/// a paragraph of equations (m:oMathPara) as its widest, anything within an equation as the room it takes in its line.
double of(const XmlElement& omml, double size = kFormulaSize);

/// The width, points, of `items` (what an m:oMath holds) set one after another as an equation of their own.
double row(const std::vector<XmlElement>& items, double size = kFormulaSize);

/// The room, points, an equation at `size` points takes besides its items': its object's margins. A row's width
/// less this is what it adds to a line it is set in (with gap() between them).
double margin(double size = kFormulaSize);

/// The room, points, between two items set one after another.
double gap(double size = kFormulaSize);

} // namespace MathWidth
