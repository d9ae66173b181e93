#pragma once

#include <QString>
#include <QStringList>

/// The selection list: one line per chosen question, "type,number,lesson key,difficulty,answers".
namespace SelectionList {
/// The line of a drawn question; the answer field is the last two characters of "00" + answers (105 -> 05).
QString makeLine(const QString& type, const QString& quesNo, const QString& lessonKey, const QString& difficulty,
    const QString& answers);
/// Removes every line whose first field is `type`, keeping the others in order.
void removeType(QStringList& lines, const QString& type);
/// The chapter code of a lesson key: the key without its third character (the source).
QString chapterCodeOfKey(const QString& lessonKey);
} // namespace SelectionList
