#pragma once

#include <QString>

#include <vector>

/// What an EQ field shows, in pieces: plain text, and each fraction \f(a,b) as a numerator over a denominator
/// (numerator and denominator as plain text). Other switches show their arguments' text.
namespace EqField {

struct Piece
{
    QString text; ///< plain text, when not a fraction
    bool fraction = false;
    QString numerator;
    QString denominator;

    static Piece plain(const QString& text) { return { text, false, {}, {} }; }
    static Piece fractionOf(const QString& numerator, const QString& denominator)
    {
        return { {}, true, numerator, denominator };
    }
};

/// The pieces of a field code; nothing when the code is not an EQ field.
std::vector<Piece> pieces(const QString& code);

} // namespace EqField
