#pragma once

#include <QString>

/// Cell text as SpreadsheetML stores it: characters that XML cannot carry (control characters, a carriage
/// return) are written "_xHHHH_", and an underscore that would read as such an escape becomes "_x005F_".
namespace XlsxText {

QString escape(const QString& text);
QString unescape(const QString& stored);
/// Whether a <t> element needs xml:space="preserve" to keep the text as it is.
bool needsPreserve(const QString& text);

} // namespace XlsxText
