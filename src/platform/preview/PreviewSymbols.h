#pragma once

#include <QString>

/// The characters of the symbol fonts documents use (Symbol, Wingdings, Wingdings 2, Webdings), whose codes
/// stand for pictures rather than letters: what the code shows, as Unicode text.
namespace PreviewSymbols {

/// Whether text in the font draws symbols by code.
bool isSymbolFont(const QString& family);

/// What the code (0x20..0xFF, or the same in the private-use form 0xF020..0xF0FF) shows in the symbol font
/// `family`; a code the table does not know shows as an empty box (U+25A1).
QString character(const QString& family, uint code);

} // namespace PreviewSymbols
