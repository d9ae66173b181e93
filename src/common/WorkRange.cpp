/*
 * Turns range-page ticks into a save's summary and converts selection lines to and from grid rows,
 * using only the CSV and padding helpers. selectionLine writes the fields that listRows reads back
 * (1, 2, 4 and 5), and refill rebuilds grid rows the way resuming fills them.
 */
#include "common/WorkRange.h"

#include "common/TextHelpers.h"

namespace WorkRange {

Summary summarize(const RangeModel::Tree& subjects, const RangeModel::Tree& sources)
{
    static const QString kSchoolLevelText = QStringLiteral("國小");
    Summary summary;
    QString subjectName;
    for (const RangeModel::Node& node : subjects) {
        if (!node.checked)
            continue;
        if (!summary.subjectList.isEmpty())
            summary.subjectList += QLatin1Char(',');
        // newNode is false when "," + data already appears in the list built so far; this is a
        // substring test, and the list's first item has no comma before it.
        const bool newNode = !summary.subjectList.contains(QLatin1Char(',') + node.data);
        summary.subjectList += node.data;
        // A level-0 node only sets the subject name for the books after it, though its data still
        // enters the subject list.
        if (node.level == 0) {
            subjectName = node.caption;
            continue;
        }
        for (std::size_t j = 0; j < sources.size(); ++j) {
            if (!sources[j].checked || !newNode)
                continue;
            if (!summary.description.isEmpty())
                summary.description += QStringLiteral("、");
            summary.description += kSchoolLevelText + subjectName + node.caption;
            // The test is on the node's index, not its order among ticked nodes. Example: sources
            // [X unticked, Y ticked] give one item ending in " Y".
            if (j > 0)
                summary.description += QLatin1Char(' ') + sources[j].caption;
        }
        // The description is overwritten on each ticked book, so only the last one remains.
        if (sources.empty())
            summary.description = kSchoolLevelText + subjectName + QStringLiteral("基測");
    }
    for (const RangeModel::Node& source : sources) {
        // Each ticked source is followed by a comma, so a non-empty source list ends with one,
        // unlike the subject list.
        if (source.checked)
            summary.sourceList += source.data + QLatin1Char(',');
    }
    return summary;
}

QList<ListRow> listRows(QChar listDigit, const QStringList& lines)
{
    QList<ListRow> rows;
    QString previousType;
    int counter = 0;
    for (const QString& line : lines) {
        const QString type = GetCsvField(line, 1);
        // Only the first field decides a group change. Example: types X, X, Y, X give 001, 001,
        // 002, 003.
        if (type != previousType) {
            previousType = type;
            ++counter;
        }
        rows.append({ listDigit + ZeroPad(counter, 3), GetCsvField(line, 2), GetCsvField(line, 4), type,
            GetCsvField(line, 5) });
    }
    return rows;
}

QString selectionLine(const QString& type, const QString& quesNo, const QString& lessonKey, const QString& difficulty,
    const QString& answers)
{
    return type + QLatin1Char(',') + quesNo + QLatin1Char(',') + lessonKey + QLatin1Char(',') + difficulty
        + QLatin1Char(',') + ZeroPad(answers.trimmed().toInt(), 2);
}

QList<QStringList> refill(const QList<QStringList>& rowsRead)
{
    QList<QStringList> rows { QStringList() };
    for (const QStringList& read : rowsRead) {
        // A read row with an empty first cell is overwritten by the next one. Example: [A], [""],
        // [B] give [A], [B]; an empty input leaves one empty row.
        if (!rows.last().value(0).isEmpty())
            rows.append(QStringList());
        rows.last() = read;
    }
    return rows;
}

} // namespace WorkRange
