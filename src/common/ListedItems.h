#pragma once

#include <QString>
#include <QStringList>

/// Notices that list what they are about (text boxes, damaged parts, questions) as a message box can show them: a
/// question built to exhaust a notice lists hundreds of items, which would stand as a box taller than the screen.
namespace ListedItems {

/// The most items a notice lists before it sums up the rest.
constexpr qsizetype kShown = 5;

/// `items` joined by `separator` (one a line by default); past `shown` of them, the first `shown` and, after one more
/// separator, how many there are in all: "（共 600 項，只列出前 5 項）".
QString summed(const QStringList& items, const QString& separator = QStringLiteral("\n"), qsizetype shown = kShown);

} // namespace ListedItems
