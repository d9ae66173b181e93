#pragma once

#include <QColor>
#include <QString>

#include <vector>

/// One piece of an equation as Word's equation editor writes it (OMML), read once and kept immutable. What each
/// kind holds in `parts`:
/// - Row: its pieces in order; Text: none (`text` in `style`);
/// - Fraction: numerator, denominator; Scripts: base, subscript, superscript (`hasSub`, `hasSup`, `before`);
/// - Delimiter: its elements (`begin`, `separator`, `end`); Nary: lower limit, upper limit, base (`character`,
///   `limitsBeside`, `hasSub`, `hasSup`); Radical: degree, radicand (`hasDegree`);
/// - Accent, Bar, GroupCharacter, Box, BorderBox, Phantom: their base (`character`, `above`);
/// - Limit: base, limit (`above`); Function: name, argument; Matrix: rows (Rows of cells); EquationArray: rows.
struct MathNode
{
    enum class Kind
    {
        Row,
        Text,
        Fraction,
        Scripts,
        Delimiter,
        Nary,
        Radical,
        Accent,
        Bar,
        GroupCharacter,
        Limit,
        Function,
        Matrix,
        EquationArray,
        Box,
        BorderBox,
        Phantom,
    };
    /// How a fraction is written (m:type).
    enum class FractionType
    {
        Bar, ///< numerator over a bar over denominator
        Skewed, ///< numerator raised, a slash, denominator lowered
        Linear, ///< numerator / denominator on the line
        NoBar, ///< numerator over denominator, no bar (a binomial's)
    };
    /// The face of a run of text: Word sets letters in italic unless the run says otherwise.
    enum class TextStyle
    {
        Math, ///< letters italic, the rest upright
        Plain,
        Bold,
        BoldItalic,
        Italic,
    };

    Kind kind = Kind::Row;
    std::vector<MathNode> parts;
    QString text;
    TextStyle style = TextStyle::Math;
    QColor color; ///< invalid: automatic (black)
    FractionType fraction = FractionType::Bar;
    QString character; ///< an n-ary operator, an accent, a group's character
    QString begin = QStringLiteral("(");
    QString separator = QStringLiteral("|");
    QString end = QStringLiteral(")");
    bool hasSub = true;
    bool hasSup = true;
    bool before = false; ///< scripts before the base (m:sPre)
    bool limitsBeside = false; ///< an n-ary's limits as scripts at its right, not above and below
    bool hasDegree = true;
    bool above = true; ///< an accent, a bar, a group character or a limit above its base (else below)
    bool shown = true; ///< a phantom draws its base
    bool zeroWidth = false; ///< a phantom's width, ascent and descent taken as nothing
    bool zeroAscent = false;
    bool zeroDescent = false;

    /// The equation written on one line, as the linear form of Word's equation editor writes it: fractions a/b,
    /// scripts after ^ and _, radicals with their sign (a radicand of more than one number or word in brackets).
    QString linearText() const;
};
