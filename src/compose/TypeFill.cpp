/*
 * Turns the range's statement results into what the type/score page shows. fill runs a chapter
 * statement and a type-availability statement through the caller's runner. It gathers chapter
 * labels, one 33-cell grid row per type with counts per difficulty, difficulty totals and a grand
 * total. rangeLessonOfQuestion rewrites saved question lines so that 99-book questions outside the
 * range's class terms carry a lesson found by a further statement. A failed or empty result leaves
 * that part empty, or the line unchanged.
 */
#include "compose/TypeFill.h"

#include "common/RangeLists.h"
#include "common/TextHelpers.h"
#include "common/TypeGridColumns.h"

using namespace TypeGrid;

namespace TypeFill {

TypeFillResult fill(const RangeBlock& range, const StatementRunner& run, bool hasMainQuesType, bool tasaSourceTicked)
{
    TypeFillResult result;
    if (const auto chapters = run(DrawQueries::chapterStatistics(range))) {
        for (const QStringList& row : *chapters) {
            const QString& name = row[2];
            const QString& description = row[3];
            // The description is shown unless it is empty or the name contains "年度"; in those
            // cases the name is used.
            QString label = !description.isEmpty() && !name.contains(QStringLiteral("年度")) ? description : name;
            label.replace(QStringLiteral(" & "), QStringLiteral(" && "));
            // This comes after the escaping, so a ticked TASA source shows the name with its " & "
            // left single.
            if (tasaSourceTicked)
                label = name;
            result.chapters.append({ label, row[4], row[0] + row[1] });
        }
    }

    const bool math = range.SubjCode == QLatin1String("MA");
    // One counter per difficulty: "MA" gets four (A, B, C, D) and every other subject three.
    result.difficulties = QList<int>(math ? 4 : 3, 0);
    if (const auto types = run(DrawQueries::typeAvailability(range, hasMainQuesType))) {
        for (const QStringList& record : *types) {
            // Fields: QUES_TYPE, QUES_TYPE_SEQ, QUES_TYPE_DESC, A, B, C, AA, BA, CA, D, DA, MAIN_QUES_TYPE, MAIN_QUES_TYPE_DESC
            auto number = [&record](int field) { return record[field].toInt(); };
            // D counts toward the type's total for every subject. A type whose four counts are all
            // 0 gets no row and adds to no total.
            const int n = number(3) + number(4) + number(5) + number(9);
            if (n == 0)
                continue;
            result.totalAvailable += n;
            QStringList row(ColumnCount);
            row[ColTypeDesc] = record[2];
            row[ColAvailQues] = QString::number(n);
            row[ColAvailAns] = QString::number(number(6) + number(7) + number(8) + number(10));
            row[ColTypeCode] = record[0];
            const int availColumns[] = { ColAvailQuesA, ColAvailQuesB, ColAvailQuesC, ColAvailAnsA, ColAvailAnsB,
                ColAvailAnsC, ColAvailQuesD, ColAvailAnsD };
            // Fields 3 to 10 (A, B, C, AA, BA, CA, D, DA) land in availColumns in the same order.
            for (int i = 0; i < 8; ++i)
                row[availColumns[i]] = QString::number(number(3 + i));
            // Without a main type, the type's own description fills both the main code and the
            // main description.
            if (record[11].isEmpty()) {
                row[ColMainTypeCode] = record[2];
                row[ColMainTypeDesc] = record[2];
            } else {
                row[ColMainTypeCode] = record[11];
                row[ColMainTypeDesc] = record[12];
            }
            result.rows.append(row);
            result.difficulties[0] += number(3);
            result.difficulties[1] += number(4);
            result.difficulties[2] += number(5);
            if (math)
                result.difficulties[3] += number(9);
            // The type weighting counts only A, B and C, so here D is left out even for "MA".
            result.types.append({ record[2], number(3) + number(4) + number(5) });
        }
    }
    return result;
}

QStringList rangeLessonOfQuestion(const QStringList& lines, const RangeBlock& range, const StatementRunner& run)
{
    QStringList rewritten = lines;
    const QStringList lessons = RangeLists::items(HashToZero(range.LessonList));
    for (QString& line : rewritten) {
        const QString key = GetCsvField(line, 3);
        // Only keys beginning with "99" are looked up, and only when ClassTermList holds no quote
        // followed by the key's first four characters.
        if (range.ClassTermList.contains(QLatin1Char('\'') + key.left(4)) || !key.startsWith(QLatin1String("99")))
            continue;
        const auto rows = run(DrawQueries::quesrangeLessons(GetCsvField(line, 2), lessons));
        if (!rows || rows->isEmpty())
            continue;
        // The line is rebuilt from fields 1, 2, 4 and 5 around the first column of the first row,
        // so any field after the fifth is dropped.
        line = GetCsvField(line, 1) + QLatin1Char(',') + GetCsvField(line, 2) + QLatin1Char(',') + rows->first().value(0)
            + QLatin1Char(',') + GetCsvField(line, 4) + QLatin1Char(',') + GetCsvField(line, 5);
    }
    return rewritten;
}

} // namespace TypeFill
