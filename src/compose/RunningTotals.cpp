/*
 * Recomputes the derived cells of the type grid in two passes over rows 1 onward, leaving header
 * row 0 alone. The first pass tidies each row, writes the row's own subtotal, and adds to the
 * score, question and answer totals. It also sums the subtotals of each main-type code. The second
 * pass overwrites every row's subtotal with its group's sum.
 */
#include "compose/RunningTotals.h"

#include "common/TypeGridColumns.h"
#include "compose/EntryValidation.h"

#include <QHash>

using namespace TypeGrid;

RunningTotalTexts RecalcTotals(TypeRows& rows)
{
    RunningTotalTexts totals;
    double score = 0;
    int questions = 0;
    int answers = 0;
    QHash<QString, float> groupSums;

    for (qsizetype r = 1; r < rows.size(); ++r) {
        QStringList& row = rows[r];
        // A count of "0" in either count column clears the row's counts, picks and committed
        // copies, so the type reads as not taken.
        if (row[ColQuesCount] == QLatin1String("0") || row[ColAnsCount] == QLatin1String("0")) {
            for (int col : { ColQuesCount, ColAnsCount, ColPickQuesA, ColPickQuesB, ColPickQuesC, ColPickQuesD,
                     ColInputQues, ColInputAns, ColInputScorePerQues, ColInputScorePerAns, ColPickAnsA, ColPickAnsB,
                     ColPickAnsC, ColPickAnsD })
                row[col].clear();
        }
        for (int col : { ColScorePerQues, ColScorePerAns }) {
            if (row[col] == QLatin1String("0"))
                row[col].clear();
        }

        double perItem = 0;
        bool scored = false;
        int items = 0;
        // The per-question score wins when both are usable; the per-answer pair is used only
        // without it. For example, 5 questions at 2 give a subtotal of 10.
        if (!row[ColQuesCount].isEmpty() && !row[ColScorePerQues].isEmpty()) {
            scored = ScoreText::parse(row[ColScorePerQues], &perItem);
            items = row[ColQuesCount].toInt();
        } else if (!row[ColAnsCount].isEmpty() && !row[ColScorePerAns].isEmpty()) {
            scored = ScoreText::parse(row[ColScorePerAns], &perItem);
            items = row[ColAnsCount].toInt();
        }
        if (scored) {
            const double subtotal = perItem * items;
            row[ColSubtotal] = ScoreText::general(subtotal);
            score += subtotal;
            // The score text is set only once some row is scored, so with none it keeps its
            // default "0".
            totals.score = ScoreText::general(score);
        } else {
            row[ColSubtotal].clear();
        }

        row[ColInputScorePerQues] = row[ColScorePerQues];
        row[ColInputScorePerAns] = row[ColScorePerAns];
        if (!row[ColQuesCount].isEmpty())
            questions += row[ColQuesCount].toInt();
        if (!row[ColAnsCount].isEmpty())
            answers += row[ColAnsCount].toInt();

        // A main type's rows need not be adjacent: its sum covers every row with its code.
        float& groupSum = groupSums[row[ColMainTypeCode]];
        double subtotalValue = 0;
        // The subtotal is parsed back from its formatted text, so the group sum adds the values as
        // ScoreText::general wrote them, in float.
        if (!row[ColSubtotal].isEmpty() && ScoreText::parse(row[ColSubtotal], &subtotalValue))
            groupSum += static_cast<float>(subtotalValue);
    }

    for (qsizetype r = 1; r < rows.size(); ++r) {
        const float sum = groupSums.value(rows[r][ColMainTypeCode]);
        // A group summing to 0 shows an empty subtotal in each of its rows.
        rows[r][ColSubtotal] = sum == 0 ? QString() : ScoreText::groupSum(sum);
    }
    totals.questions = QString::number(questions);
    totals.answers = QString::number(answers);
    return totals;
}
