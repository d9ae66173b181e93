/*
 * Builds, filters and splits the comma-separated lines of a selection list.
 */
#include "common/SelectionList.h"

#include "common/TextHelpers.h"

namespace SelectionList {

QString makeLine(const QString& type, const QString& quesNo, const QString& lessonKey, const QString& difficulty,
    const QString& answers)
{
    // Answers "7" give "07", and an empty text gives "00".
    return type + QLatin1Char(',') + quesNo + QLatin1Char(',') + lessonKey + QLatin1Char(',') + difficulty
        + QLatin1Char(',') + (QStringLiteral("00") + answers).right(2);
}

void removeType(QStringList& lines, const QString& type)
{
    // GetCsvField counts from 1, so this compares the type field.
    lines.removeIf([&type](const QString& line) { return GetCsvField(line, 1) == type; });
}

QString chapterCodeOfKey(const QString& lessonKey)
{
    // Example: "ABCDE" gives "ABDE".
    return lessonKey.left(2) + lessonKey.mid(3);
}

} // namespace SelectionList
