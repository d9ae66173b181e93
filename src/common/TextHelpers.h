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
