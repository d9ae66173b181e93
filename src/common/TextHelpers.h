#pragma once

#include <QString>

// Text, number and code helpers shared by every page. They keep no state and never fail.

/// The text with every "'" doubled, for use between single quotes in SQL.
QString QuoteSql(const QString& text);
/// The text with every "#" replaced by "0" (shared-test keys read as the bank proper).
QString HashToZero(const QString& text);
/// The n-th comma-separated field of `list`, counted from 1; empty past the last field or for n < 1.
QString GetCsvField(const QString& list, int n);
/// The decimal value left-padded with "0" to `width` (at most 19 zeros added, never cut).
QString ZeroPad(int value, int width);
/// The number written with full-width digits (style "1") or Chinese numerals (style "2"); a number with a
/// "." is always written in numerals around a full-width full stop. Units (十, 百) only up to three digits.
QString NumberToChineseText(const QString& number, const QString& style);
/// 易, 中, 難 or 挑戰 for the difficulty codes A to D in either case; empty for anything else.
QString DifficultyName(const QString& code);
/// One half-width character standing for a stored answer (full-width letters and digits, circles and
/// crosses folded, brackets dropped); " " when nothing is left.
QString NormalizeAnswer(const QString& answer);
/// The name of the question source in a class term (its third character): 題庫題目, 習作, or empty.
QString QuesSourceName(const QString& classTerm);
/// Centimetres to points (28.34646 a centimetre), in extended precision from the single-precision value.
long double CmToPoints(float cm);
