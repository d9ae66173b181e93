/*
 * Turns character codes written in a symbol font into Unicode text that an ordinary font can show.
 * fontOf reduces a family name to one of four known symbol fonts. character then strips the
 * private-use offset Word uses for symbol codes and looks the code up in that font's table. Each
 * table is built the first time it is needed and kept for the rest of the run. A font that is not
 * a symbol font, or a code that its table lacks, yields an empty box, so a caller always gets
 * exactly one character back.
 */
#include "platform/preview/PreviewSymbols.h"

#include <QHash>

namespace PreviewSymbols {

namespace {

// None marks a family that is not a symbol font; isSymbolFont and character both treat it that
// way.
enum class Font
{
    None,
    Symbol,
    Wingdings,
    Wingdings2,
    Webdings,
};

// The match ignores case and surrounding spaces, so " WINGDINGS " gives Wingdings. Any other name,
// such as another numbered Wingdings, gives None.
Font fontOf(const QString& family)
{
    const QString name = family.trimmed().toLower();
    if (name == QLatin1String("symbol"))
        return Font::Symbol;
    if (name == QLatin1String("wingdings"))
        return Font::Wingdings;
    if (name == QLatin1String("wingdings 2"))
        return Font::Wingdings2;
    if (name == QLatin1String("webdings"))
        return Font::Webdings;
    return Font::None;
}

// The table is a function-local static, so the lambda builds it once on first use and every later
// call returns the same hash.
const QHash<uint, char32_t>& symbolTable()
{
    static const QHash<uint, char32_t> table = [] {
        // These are the codes whose glyphs differ from their ASCII meaning; the loops below add
        // the letters and the plain marks.
        QHash<uint, char32_t> t {
            { 0x22, U'∀' },
            { 0x24, U'∃' },
            { 0x27, U'∋' },
            { 0x2A, U'∗' },
            { 0x2D, U'−' },
            { 0x40, U'≅' },
            { 0x5C, U'∴' },
            { 0x5E, U'⊥' },
            { 0x7E, U'∼' },
            { 0xA1, U'ϒ' },
            { 0xA2, U'′' },
            { 0xA3, U'≤' },
            { 0xA4, U'⁄' },
            { 0xA5, U'∞' },
            { 0xA6, U'ƒ' },
            { 0xA7, U'♣' },
            { 0xA8, U'♦' },
            { 0xA9, U'♥' },
            { 0xAA, U'♠' },
            { 0xAB, U'↔' },
            { 0xAC, U'←' },
            { 0xAD, U'↑' },
            { 0xAE, U'→' },
            { 0xAF, U'↓' },
            { 0xB0, U'°' },
            { 0xB1, U'±' },
            { 0xB2, U'″' },
            { 0xB3, U'≥' },
            { 0xB4, U'×' },
            { 0xB5, U'∝' },
            { 0xB6, U'∂' },
            { 0xB7, U'•' },
            { 0xB8, U'÷' },
            { 0xB9, U'≠' },
            { 0xBA, U'≡' },
            { 0xBB, U'≈' },
            { 0xBC, U'…' },
            { 0xBF, U'↵' },
            { 0xC0, U'ℵ' },
            { 0xC1, U'ℑ' },
            { 0xC2, U'ℜ' },
            { 0xC3, U'℘' },
            { 0xC4, U'⊗' },
            { 0xC5, U'⊕' },
            { 0xC6, U'∅' },
            { 0xC7, U'∩' },
            { 0xC8, U'∪' },
            { 0xC9, U'⊃' },
            { 0xCA, U'⊇' },
            { 0xCB, U'⊄' },
            { 0xCC, U'⊂' },
            { 0xCD, U'⊆' },
            { 0xCE, U'∈' },
            { 0xCF, U'∉' },
            { 0xD0, U'∠' },
            { 0xD1, U'∇' },
            { 0xD5, U'∏' },
            { 0xD6, U'√' },
            { 0xD7, U'⋅' },
            { 0xD8, U'¬' },
            { 0xD9, U'∧' },
            { 0xDA, U'∨' },
            { 0xDB, U'⇔' },
            { 0xDC, U'⇐' },
            { 0xDD, U'⇑' },
            { 0xDE, U'⇒' },
            { 0xDF, U'⇓' },
            { 0xE0, U'◊' },
            { 0xE1, U'〈' },
            { 0xE5, U'∑' },
            { 0xF1, U'〉' },
            { 0xF2, U'∫' },
        };
        // Letters are Greek, in the font's order; digits and the other ASCII marks are themselves.
        const char32_t upper[] = U"ΑΒΧΔΕΦΓΗΙϑΚΛΜΝΟΠΘΡΣΤΥςΩΞΨΖ";
        const char32_t lower[] = U"αβχδεφγηιϕκλμνοπθρστυϖωξψζ";
        // The letter codes follow the alphabet, so code 0x41 + i takes the i-th entry of `upper`
        // and code 0x61 + i takes the i-th entry of `lower`. For example, 0x42 gives upper[1].
        // Each array has 26 characters before its terminator, which is why the loop stops at 26.
        for (uint i = 0; i < 26; ++i) {
            t.insert(0x41 + i, upper[i]);
            t.insert(0x61 + i, lower[i]);
        }
        // Each byte of this list maps to the same code point, the trailing space included. None of
        // these codes is in the list above, so nothing there is overwritten.
        for (const char c : QByteArrayView("!#%&()+,./0123456789:;<=>?[]_{|} "))
            t.insert(uint(uchar(c)), char32_t(uchar(c)));
        return t;
    }();
    return table;
}

// Built once, like symbolTable. The codes not listed and not filled in by the loops below show as
// the box.
const QHash<uint, char32_t>& wingdingsTable()
{
    static const QHash<uint, char32_t> table = [] {
        QHash<uint, char32_t> t {
            { 0x20, U' ' },
            { 0x21, U'✏' },
            { 0x22, U'✂' },
            { 0x23, U'✁' },
            { 0x28, U'☎' },
            { 0x29, U'✆' },
            { 0x2A, U'✉' },
            { 0x36, U'⌛' },
            { 0x37, U'⌨' },
            { 0x3E, U'✇' },
            { 0x3F, U'✍' },
            { 0x41, U'✌' },
            { 0x45, U'☜' },
            { 0x46, U'☞' },
            { 0x47, U'☝' },
            { 0x48, U'☟' },
            { 0x4A, U'☺' },
            { 0x4C, U'☹' },
            { 0x4E, U'☠' },
            { 0x51, U'✈' },
            { 0x52, U'☼' },
            { 0x54, U'❄' },
            { 0x56, U'✞' },
            { 0x58, U'✠' },
            { 0x59, U'✡' },
            { 0x5A, U'☪' },
            { 0x5B, U'☯' },
            { 0x5C, U'ॐ' },
            { 0x6C, U'●' },
            { 0x6D, U'❍' },
            { 0x6E, U'■' },
            { 0x6F, U'□' },
            { 0x71, U'❑' },
            { 0x72, U'❒' },
            { 0x75, U'◆' },
            { 0x76, U'❖' },
            { 0x77, U'⬥' },
            { 0x78, U'⌧' },
            { 0x79, U'⍓' },
            { 0x7A, U'⌘' },
            { 0x7B, U'❀' },
            { 0x7C, U'✿' },
            { 0x7D, U'❝' },
            { 0x7E, U'❞' },
            { 0x80, U'⓪' },
            { 0x8B, U'⓿' },
            { 0x9E, U'·' },
            { 0x9F, U'•' },
            { 0xA0, U'▪' },
            { 0xA1, U'○' },
            { 0xA4, U'◉' },
            { 0xA5, U'◎' },
            { 0xA7, U'▪' },
            { 0xA8, U'◻' },
            { 0xAA, U'✦' },
            { 0xAB, U'★' },
            { 0xAC, U'✶' },
            { 0xAD, U'✴' },
            { 0xAE, U'✹' },
            { 0xAF, U'✵' },
            { 0xB1, U'⌖' },
            { 0xD5, U'⌫' },
            { 0xD6, U'⌦' },
            { 0xD8, U'➢' },
            { 0xE8, U'➔' },
            { 0xEF, U'⇦' },
            { 0xF0, U'⇨' },
            { 0xF1, U'⇧' },
            { 0xF2, U'⇩' },
            { 0xFB, U'✗' },
            { 0xFC, U'✔' },
            { 0xFD, U'☒' },
            { 0xFE, U'☑' },
        };
        // Twelve consecutive codes from 0x5E map to twelve consecutive code points starting at the
        // first sign.
        for (uint i = 0; i < 12; ++i)
            t.insert(0x5E + i, U'♈' + i); // the signs of the zodiac
        // Two runs of ten: 0x81 to 0x8A map to the ten code points counting up from the first
        // circled form, and 0x8C to 0x95 do the same from the second; 0x80 and 0x8B are set in the
        // list above.
        for (uint i = 0; i < 10; ++i) {
            t.insert(0x81 + i, U'①' + i);
            t.insert(0x8C + i, U'❶' + i);
        }
        return t;
    }();
    return table;
}

const QHash<uint, char32_t>& wingdings2Table()
{
    static const QHash<uint, char32_t> table = [] {
        QHash<uint, char32_t> t {
            { 0x20, U' ' },
            { 0x4F, U'✗' },
            { 0x50, U'✓' },
            { 0x52, U'☑' },
            { 0x53, U'☒' },
            { 0x54, U'☒' },
            { 0x69, U'⓪' },
            { 0x80, U'☉' },
            { 0x81, U'○' },
            { 0x82, U'☽' },
            { 0x83, U'☾' },
            { 0xA3, U'□' },
            { 0xF8, U'※' },
            { 0xF9, U'⁂' },
        };
        // The same two runs of ten as in Wingdings, at 0x6A to 0x73 and 0x75 to 0x7E. 0x69 and
        // 0x74 lie outside them.
        for (uint i = 0; i < 10; ++i) {
            t.insert(0x6A + i, U'①' + i);
            t.insert(0x75 + i, U'➊' + i);
        }
        return t;
    }();
    return table;
}

// Short enough to need no builder, so this is a plain static initialiser.
const QHash<uint, char32_t>& webdingsTable()
{
    static const QHash<uint, char32_t> table {
        { 0x20, U' ' },
        { 0x33, U'◀' },
        { 0x34, U'▶' },
        { 0x35, U'▲' },
        { 0x36, U'▼' },
        { 0x61, U'✓' },
        { 0x72, U'✖' },
    };
    return table;
}

} // namespace

// True for the same four families that character has tables for.
bool isSymbolFont(const QString& family) { return fontOf(family) != Font::None; }

QString character(const QString& family, uint code)
{
    // Word stores symbol codes either plainly or offset into the private-use area; 0xF0B7 becomes
    // 0xB7 here, and both forms then look up the same entry. A code outside both ranges is looked
    // up as it stands and usually misses.
    if (code >= 0xF000 && code <= 0xF0FF)
        code -= 0xF000;
    // Left null for Font::None, which the lookup below turns into the box.
    const QHash<uint, char32_t>* table = nullptr;
    switch (fontOf(family)) {
    case Font::Symbol:
        table = &symbolTable();
        break;
    case Font::Wingdings:
        table = &wingdingsTable();
        break;
    case Font::Wingdings2:
        table = &wingdings2Table();
        break;
    case Font::Webdings:
        table = &webdingsTable();
        break;
    case Font::None:
        break;
    }
    // U+25A1 is both the miss value of the hash and the answer for a non-symbol font.
    const char32_t shown = table ? table->value(code, U'□') : U'□';
    return QString::fromUcs4(&shown, 1);
}

} // namespace PreviewSymbols
