/*
 * Serves the percentage dialog's redraw in three steps. countChapters measures how the current
 * selection spreads over the chapters, and draw fetches questions per chapter, difficulty or type
 * weight. rewriteTypeCounts folds the drawn picks into the type rows. Selection lines are CSV
 * texts with the question number in field 2 and its lesson key in field 3.
 */
#include "compose/PercentageDraw.h"

#include "common/RangeLists.h"
#include "common/SelectionList.h"
#include "common/TextHelpers.h"
#include "common/TypeGridColumns.h"

using namespace TypeGrid;

namespace {

/// The first value of a one-column look-up, or the empty text when it failed or found nothing.
QString firstValue(const StatementRunner& run, const BoundStatement& statement)
{
    const auto rows = run(statement);
    return rows && !rows->isEmpty() ? rows->first().value(0) : QString();
}

// A key starting "99" becomes the question's first quesrange lesson, with no limit. Otherwise,
// when there is a lesson list, it becomes the first quesrange lesson in that list, else the
// question's own lesson. With no list there is no other key.
QString otherLessonKey(const QString& quesNo, const QString& key, const RangeBlock& range, const StatementRunner& run)
{
    if (key.startsWith(QLatin1String("99")))
        return firstValue(run, DrawQueries::quesrangeLessons(quesNo, {}));
    if (range.LessonList.isEmpty())
        return {};
    const QString shared = firstValue(run, DrawQueries::quesrangeLessons(quesNo, RangeLists::items(range.LessonList)));
    return shared.isEmpty() ? firstValue(run, DrawQueries::ownLesson(quesNo)) : shared;
}

// An empty or non-numeric cell counts as 0, so "" plus 1 gives "1".
void addTo(QString& cell, int amount)
{
    cell = QString::number(cell.toInt() + amount);
}

} // namespace

namespace PercentageDraw {

QList<int> countChapters(const QStringList& lines, const QStringList& chapterCodes, const RangeBlock& range,
    const StatementRunner& run, int* total)
{
    QList<int> counts(chapterCodes.size(), 0);
    int counted = 0;
    for (const QString& line : lines) {
        const QString quesNo = GetCsvField(line, 2);
        QString key = GetCsvField(line, 3);
        // The second pass retries with another lesson key of the same question. A line that
        // matches no chapter in either pass is left out of every count and of the total.
        for (int pass = 0; pass < 2; ++pass) {
            const qsizetype chapter = chapterCodes.indexOf(SelectionList::chapterCodeOfKey(key));
            if (chapter >= 0) {
                ++counts[chapter];
                ++counted;
                break;
            }
            if (pass == 0) {
                const QString other = otherLessonKey(quesNo, key, range, run);
                if (other.isEmpty())
                    break;
                key = other;
            }
        }
    }
    if (total)
        *total = counted;
    return counts;
}

WeightedDrawResult draw(const RangeBlock& range, const StatementRunner& run, Weighting weighting,
    const QList<WeightRequest>& requests)
{
    WeightedDrawResult result;
    for (const WeightRequest& request : requests) {
        const int count = request.count.toInt();
        // An empty, non-numeric or non-positive count skips its request.
        if (count <= 0)
            continue;
        const auto rows = run(DrawQueries::weightedDraw(range, weighting, request.code, count));
        if (!rows) {
            // Picks from earlier requests stay in the result next to the failure flag.
            result.failed = true;
            break;
        }
        for (const QStringList& row : *rows) {
            // Columns follow weightedDraw: 0 question number, 1 answer count, 3 lesson key, 4
            // type, 5 difficulty.
            result.picks.append({ row[4], row[5], row[1].toInt() });
            result.lines << SelectionList::makeLine(row[4], row[0], row[3], row[5], row[1]);
        }
    }
    return result;
}

void rewriteTypeCounts(TypeRows& rows, const QList<WeightedPick>& picks)
{
    for (qsizetype r = 1; r < rows.size(); ++r) {
        for (int col : { ColQuesCount, ColAnsCount, ColDifficulty, ColPickQuesA, ColPickQuesB, ColPickQuesC,
                 ColPickQuesD, ColPickAnsA, ColPickAnsB, ColPickAnsC, ColPickAnsD })
            rows[r][col].clear();
    }
    // Example: picks of type T at A with 2 answers and at B with 3 give T's row 2 questions and 5
    // answers, A 1/2, B 1/3, and C and D 0/0. Rows without picks stay empty.
    for (const WeightedPick& pick : picks) {
        for (qsizetype r = 1; r < rows.size(); ++r) {
            QStringList& row = rows[r];
            if (row[ColTypeCode] != pick.type)
                continue;
            addTo(row[ColQuesCount], 1);
            addTo(row[ColAnsCount], pick.answers);
            for (int col : { ColPickQuesA, ColPickQuesB, ColPickQuesC, ColPickAnsA, ColPickAnsB, ColPickAnsC,
                     ColPickQuesD, ColPickAnsD }) {
                if (row[col].isEmpty())
                    row[col] = QStringLiteral("0");
            }
            // Only the letters A to D count under a difficulty.
            const QString& letter = pick.difficulty;
            if (letter == QLatin1String("A")) {
                addTo(row[ColPickQuesA], 1);
                addTo(row[ColPickAnsA], pick.answers);
            } else if (letter == QLatin1String("B")) {
                addTo(row[ColPickQuesB], 1);
                addTo(row[ColPickAnsB], pick.answers);
            } else if (letter == QLatin1String("C")) {
                addTo(row[ColPickQuesC], 1);
                addTo(row[ColPickAnsC], pick.answers);
            } else if (letter == QLatin1String("D")) {
                addTo(row[ColPickQuesD], 1);
                addTo(row[ColPickAnsD], pick.answers);
            }
        }
    }
    // The committed copies take the new counts, so a later refused edit is put back to these
    // values.
    for (qsizetype r = 1; r < rows.size(); ++r) {
        rows[r][ColInputQues] = rows[r][ColQuesCount];
        rows[r][ColInputAns] = rows[r][ColAnsCount];
    }
}

} // namespace PercentageDraw
