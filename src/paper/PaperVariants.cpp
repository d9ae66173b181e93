/*
 * Builds the variants of a selection list, whose lines are comma-separated with the type in field
 * 1 and the question number in field 2. shuffleWithinTypes reorders each listed type's lines among
 * the places they already hold, using randomPermutation so that every line of a type with two or
 * more lines moves. replaceForVariant keeps the leading share of each type given by keptCount and
 * asks the caller's ReplacementSource for the rest, passing the numbers already taken, as read by
 * questionNumbers. recountTypeTable then rewrites the type table's count columns from whichever
 * list results.
 */
#include "paper/PaperVariants.h"

#include "common/PaperTypeTable.h"
#include "common/TextHelpers.h"
#include "platform/os/RandomSource.h"
#include "platform/ui/StringGridModel.h"

#include <QHash>

namespace PaperVariants {

namespace {

QString typeOf(const QString& line) { return GetCsvField(line, 1); }

QString numberOf(const QString& line) { return GetCsvField(line, 2); }

/// The places of each type's lines, types in the order of their first line.
QList<QList<int>> placesByType(const QStringList& lines)
{
    // Example: types A, B, A give [[0, 2], [1]]; groupOfType maps each type to its index in
    // groups, so a type seen again appends to its existing group.
    QList<QList<int>> groups;
    QHash<QString, int> groupOfType;
    for (int i = 0; i < lines.size(); ++i) {
        const QString type = typeOf(lines[i]);
        auto found = groupOfType.constFind(type);
        if (found == groupOfType.cend()) {
            found = groupOfType.insert(type, int(groups.size()));
            groups.append(QList<int>());
        }
        groups[*found].append(i);
    }
    return groups;
}

} // namespace

QStringList randomPermutation(int n, RandomSource& random)
{
    QStringList list;
    if (n < 1)
        return list;
    if (n == 1)
        return { QStringLiteral("1") };
    // Traced for n = 2: at j = 1 a draw of 1 is redrawn, so 2 comes first; at j = 2 only 1 is
    // left, giving "2","1", which does not end in "2" and is kept.
    do {
        list.clear();
        QList<int> pool;
        for (int v = 1; v <= n; ++v)
            pool.append(v);
        for (int j = 1; !pool.isEmpty(); ++j) {
            int index = random.nextInt(0, int(pool.size()) - 1);
            // Before the last place another value is always left in the pool.
            while (pool[index] == j && j != n)
                index = random.nextInt(0, int(pool.size()) - 1);
            list.append(QString::number(pool.takeAt(index)));
        }
    } while (list.last() == QString::number(n));
    return list;
}

void shuffleWithinTypes(QStringList& lines, const QStringList& typeCodes, RandomSource& random)
{
    for (const QString& rawCode : typeCodes) {
        const QString code = rawCode.trimmed();
        if (code.isEmpty())
            continue;
        QList<int> places;
        QStringList typeLines;
        for (int i = 0; i < lines.size(); ++i) {
            // A line belongs to the code when its first two characters equal the trimmed code.
            if (lines[i].left(2) == code) {
                places.append(i);
                typeLines.append(lines[i]);
            }
        }
        // order[k] is the 1-based index into typeLines for place k; with no number fixed, each
        // line of a type with two or more lines lands in another place.
        const QStringList order = randomPermutation(int(typeLines.size()), random);
        for (int k = 0; k < places.size(); ++k)
            lines[places[k]] = typeLines[order[k].toInt() - 1];
    }
}

// Rounds half up: 7 at 60 gives 4.2 + 0.5, so 4 are kept; 5 at 50 gives 3.
int keptCount(int count, int percent) { return int(count * percent / 100.0 + 0.5); }

bool replaceForVariant(QStringList& lines, int percent, const ReplacementSource& replacementFor)
{
    for (const QList<int>& places : placesByType(lines)) {
        QStringList group;
        for (int place : places)
            group.append(lines[place]);
        const QString type = typeOf(group.first());
        // Neither a question of the list (this type's old lines included) nor one already drawn may return.
        QStringList taken = questionNumbers(lines);
        // Lines before keptCount stay: with 5 lines at 50 the first three stay and the last two
        // are replaced.
        for (int j = keptCount(int(group.size()), percent); j < group.size(); ++j) {
            const QString replacement = replacementFor(type, numberOf(group[j]), taken);
            if (replacement.isEmpty())
                return false;
            // Adding the new number stops a later replacement of this type from drawing it again.
            taken.append(numberOf(replacement));
            group[j] = replacement;
        }
        for (int k = 0; k < places.size(); ++k)
            lines[places[k]] = group[k];
    }
    return true;
}

QStringList questionNumbers(const QStringList& lines)
{
    QStringList numbers;
    numbers.reserve(lines.size());
    for (const QString& line : lines)
        numbers.append(numberOf(line));
    return numbers;
}

void recountTypeTable(StringGridModel& table, const QStringList& lines)
{
    using namespace PaperTypeTable;
    struct Counts
    {
        int questions = 0;
        int answers = 0;
        int pickQuestions[4] = { 0, 0, 0, 0 };
        int pickAnswers[4] = { 0, 0, 0, 0 };
    };
    QHash<QString, Counts> byType;
    for (const QString& line : lines) {
        // operator[] creates a zeroed Counts on a type's first line.
        Counts& counts = byType[typeOf(line)];
        const int answers = GetCsvField(line, 5).toInt();
        ++counts.questions;
        counts.answers += answers;
        const QString difficulty = GetCsvField(line, 4).toUpper();
        // Only a single letter A to D, in either case, picks a level: "b" gives 1; anything else
        // counts in the totals alone.
        const int level = difficulty.size() == 1 ? int(QStringLiteral("ABCD").indexOf(difficulty)) : -1;
        if (level >= 0) {
            ++counts.pickQuestions[level];
            counts.pickAnswers[level] += answers;
        }
    }
    const int pickQuestionColumns[4] = { ColPickQuesA, ColPickQuesB, ColPickQuesC, ColPickQuesD };
    const int pickAnswerColumns[4] = { ColPickAnsA, ColPickAnsB, ColPickAnsC, ColPickAnsD };
    const StringGridModel::UpdateBatch batch(table);
    // Row 0 is skipped, and a type with no lines gets zeros from value()'s default Counts.
    for (int row = 1; row < table.rowCount(); ++row) {
        const QString code = table.cell(ColTypeCode, row).trimmed();
        if (code.isEmpty())
            continue;
        const Counts counts = byType.value(code);
        table.setCell(ColQuesCount, row, QString::number(counts.questions));
        table.setCell(ColAnsCount, row, QString::number(counts.answers));
        for (int level = 0; level < 4; ++level) {
            table.setCell(pickQuestionColumns[level], row, QString::number(counts.pickQuestions[level]));
            table.setCell(pickAnswerColumns[level], row, QString::number(counts.pickAnswers[level]));
        }
    }
}

} // namespace PaperVariants
