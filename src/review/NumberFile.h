#pragma once

#include <QString>
#include <QStringList>

#include <optional>

/// The question-number file of the hand-pick page: question numbers in its first line, separated by commas
/// or blanks.
namespace NumberFile {

/// The first line of the file, read as UTF-8 (with or without a byte-order mark) or, when it is no UTF-8, as
/// Big5; nothing when the file cannot be read or has no line.
std::optional<QString> firstLine(const QString& path);

/// The numbers of a line, in order, without empty and repeated items (repeats compared without regard to case).
QStringList numbers(const QString& line);

/// How many of the numbers not in the range the notice lists.
inline constexpr int kListedNumbers = 50;
/// The notice of the numbers not in the range: all of them, or, when there are more than kListedNumbers, the
/// first of them and how many there are.
QString notInRangeMessage(const QStringList& missing);

} // namespace NumberFile
