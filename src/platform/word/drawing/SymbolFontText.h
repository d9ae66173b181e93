#pragma once

class DocModel;

/// Text typed in the Symbol font. Word keeps such characters at the font's private-use codes (U+F020–U+F0FF: "a" in
/// Symbol is U+F061, an alpha), which only a symbol-encoded font draws. Where "Symbol" resolves to a real face of that
/// name (the printing system's URW Standard Symbols PS), LibreOffice prints nothing for them; it draws them only where
/// no such face is installed and it recodes them itself. The characters they stand for print in any face.
namespace SymbolFontText {

/// Spells each character of [from, to) that a run set in the Symbol font keeps at a private-use code as the character
/// of Adobe's Symbol encoding it draws (U+F061 as α), and takes the Symbol font off those runs, so that the run's other
/// fonts print them. A code the encoding leaves empty, or maps to a private-use glyph of its own, stays as it is, and
/// so does a symbol written as w:sym (LibreOffice prints those). Returns whether anything changed.
bool spellOut(DocModel& model, int from, int to);

} // namespace SymbolFontText
