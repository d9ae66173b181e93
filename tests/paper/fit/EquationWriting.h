#pragma once

#include <QString>

/// Equations written as Word writes them (OMML, prefixes m: and w:), for the tests of the papers' equations.
namespace EquationWriting {

/// A math run in Cambria Math; `upright` as Word writes a unit (m:sty "p").
QString run(const QString& text, bool upright = false);
/// A fraction, a superscript or subscript (`kind` "sSup" or "sSub"), a square root and round brackets, each with the
/// control properties Word writes in it.
QString fraction(const QString& numerator, const QString& denominator);
QString script(const char* kind, const QString& base, const QString& script);
QString root(const QString& content);
QString brackets(const QString& content);
/// An equation, and a paragraph holding one display equation, centred as Word centres it.
QString equation(const QString& content);
QString display(const QString& content);

} // namespace EquationWriting
