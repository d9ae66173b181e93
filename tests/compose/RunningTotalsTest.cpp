/*
 * Checks RecalcTotals, which rewrites the subtotal and score cells of a type grid in place and
 * returns the score, question and answer totals as text. Rows are QStringLists indexed by the
 * TypeGrid column constants. Row 0 is a blank header row that the helpers add and skip, so case
 * rows start at 1. Rows that share a main-type code share one subtotal, even when they are not
 * adjacent.
 */
#include "common/TypeGridColumns.h"
#include "compose/RunningTotals.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace TypeGrid;

namespace {

/// One type row: main-type code, counts and scores.
QStringList typeRow(const char* group, const char* ques, const char* ans, const char* perQues, const char* perAns)
{
    QStringList row(ColumnCount);
    row[ColMainTypeCode] = QString::fromUtf8(group);
    row[ColQuesCount] = QString::fromUtf8(ques);
    row[ColAnsCount] = QString::fromUtf8(ans);
    row[ColScorePerQues] = QString::fromUtf8(perQues);
    row[ColScorePerAns] = QString::fromUtf8(perAns);
    // The question count is also copied into the pick and input columns, so the zero-count test
    // can see those emptied too.
    row[ColPickQuesA] = row[ColInputQues] = row[ColQuesCount];
    return row;
}

TypeRows grid(std::initializer_list<QStringList> rows)
{
    // Row 0 stands for the header row and holds only empty cells.
    TypeRows all { QStringList(ColumnCount) };
    all.append(rows);
    return all;
}

QStringList subtotals(const TypeRows& rows)
{
    QStringList texts;
    for (qsizetype r = 1; r < rows.size(); ++r)
        texts << rows[r][ColSubtotal];
    return texts;
}

} // namespace

TEST(RecalcTotals, SubtotalsGroupSumsAndTotals)
{
    struct Case
    {
        const char* name;
        TypeRows rows;
        QStringList subtotals;
        const char* score;
        const char* questions;
        const char* answers;
    };
    // "one main type" adds 3 × 2 + 3 × 1.5 = 10.5, shows it on both rows and counts it once in the
    // total; "not adjacent" groups rows 1 and 3 as 1 × 5 + 2 × 4 = 13 and adds 3 for 16. Subtotals
    // drop a leading zero (".5") while totals keep it ("0.5"), and 99.9 + 0.1 reads "100". A score
    // with no count, or a count with no score, leaves the subtotal empty but still counts the
    // questions and answers.
    const Case cases[] = {
        { "no counts", grid({ typeRow("a", "", "", "4", ""), typeRow("b", "", "", "", "") }), { "", "" }, "0", "0", "0" },
        { "2.5 x 4", grid({ typeRow("a", "4", "6", "2.5", "") }), { "10" }, "10", "4", "6" },
        { "one main type", grid({ typeRow("m", "3", "3", "2", ""), typeRow("m", "3", "5", "1.5", "") }),
            { "10.5", "10.5" }, "10.5", "6", "8" },
        { "group without score", grid({ typeRow("m", "3", "3", "", ""), typeRow("m", "2", "2", "", "") }),
            { "", "" }, "0", "5", "5" },
        { "half point", grid({ typeRow("a", "1", "1", "0.5", "") }), { ".5" }, "0.5", "1", "1" },
        { "per answer", grid({ typeRow("a", "2", "5", "", "2") }), { "10" }, "10", "2", "5" },
        { "not adjacent", grid({ typeRow("m", "1", "1", "5", ""), typeRow("x", "1", "1", "3", ""),
                              typeRow("m", "2", "2", "4", "") }),
            { "13", "3", "13" }, "16", "4", "4" },
        { "general format", grid({ typeRow("a", "3", "3", "33.3", ""), typeRow("b", "1", "1", "0.1", "") }),
            { "99.9", ".1" }, "100", "4", "4" },
    };
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        const RunningTotalTexts totals = RecalcTotals(c.rows);
        EXPECT_EQ(subtotals(c.rows), c.subtotals);
        EXPECT_EQ(totals.score, QString::fromUtf8(c.score));
        EXPECT_EQ(totals.questions, QString::fromUtf8(c.questions));
        EXPECT_EQ(totals.answers, QString::fromUtf8(c.answers));
    }
}

TEST(RecalcTotals, ZeroCountEmptiesCountsAndPicksButNotScores)
{
    TypeRows rows = grid({ typeRow("a", "0", "3", "2", "") });
    RecalcTotals(rows);
    const QStringList& row = rows[1];
    for (int col : { ColQuesCount, ColAnsCount, ColPickQuesA, ColInputQues })
        EXPECT_EQ(row[col], QString()) << col;
    EXPECT_EQ(row[ColScorePerQues], QStringLiteral("2"));
    // typeRow never writes ColInputScorePerQues, so the expected "2" there shows RecalcTotals
    // copies the per-question score into it.
    EXPECT_EQ(row[ColInputScorePerQues], QStringLiteral("2"));
    EXPECT_EQ(row[ColSubtotal], QString());
}

TEST(RecalcTotals, ZeroScoreIsEmptied)
{
    // A score of "0" reads as no score, in its own cell and in the copy the page keeps; "0.5" stays.
    TypeRows rows = grid({ typeRow("a", "2", "2", "0", ""), typeRow("b", "2", "4", "", "0"), typeRow("c", "1", "1", "0.5", "") });
    RecalcTotals(rows);
    // Rows 1 and 2 hold the zero scores; row 3 checks that a nonzero fraction is kept.
    for (int r : { 1, 2 }) {
        for (int col : { ColScorePerQues, ColScorePerAns, ColInputScorePerQues, ColInputScorePerAns })
            EXPECT_EQ(rows[r][col], QString()) << r << " " << col;
    }
    EXPECT_EQ(rows[3][ColScorePerQues], QStringLiteral("0.5"));
    EXPECT_EQ(rows[3][ColInputScorePerQues], QStringLiteral("0.5"));
}
