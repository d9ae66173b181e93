#pragma once

struct XmlElement;

/// The size Word sets an equation's characters at: each of its runs' own (w:sz of their w:rPr), its structures'
/// signs (fraction bars, roots, brackets) at their controls' (m:ctrlPr).
namespace MathSize {

/// The largest size the runs and controls of the OMML element `omml` write, half-points; 0 where none writes one.
int largest(const XmlElement& omml);

/// Sets every run and control of `omml` that writes a larger size, or none, to `halfPoints` (w:sz and w:szCs),
/// writing their w:rPr where they have none: what is smaller already keeps its size.
void limit(XmlElement& omml, int halfPoints);

} // namespace MathSize
