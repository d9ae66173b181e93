#pragma once

#include <vector>

struct XmlElement;

/// Word's equations (OMML) broken into lines as Word's equation editor breaks one: before a relation or an operator
/// of the equation's own line (never within a fraction, a root, brackets or scripts, nor before an operator that
/// follows another or a sign of a number), the operator starting the line that goes on, and after a full-width comma
/// or semicolon between equations. LibreOffice sets each equation as an object it never breaks: the lines are
/// equations of their own (an equation array's rows rows of their own), which both break between.
namespace MathLines {

/// The equation `oMath` (an m:oMath) as equations whose lines take `room` points at most at `size` points (by
/// MathWidth), each as long as its room allows, in their order; the equation itself where it fits. A row of an
/// equation array (m:eqArr) of its line too wide for the room is broken into rows alike. A line that starts with a
/// relation LibreOffice reads as one between two terms (=, <, >) has it written as a literal character, which both
/// print as it is. A piece no break divides may still be wider than the room. With `room` 0, every piece stands alone.
std::vector<XmlElement> broken(const XmlElement& oMath, double room, double size);

/// The width, points, of the widest piece of the equation or paragraph of equations `omml` (an m:oMath or
/// m:oMathPara) that no break divides, at `size` points: the least room it prints whole in.
double widestPiece(const XmlElement& omml, double size);

} // namespace MathLines
