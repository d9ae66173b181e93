/*
 * Checks the percentage-weight arithmetic: single count-to-percent and percent-to-count
 * conversions with their rounding, rebalancing a table of count rows against a total, leaving a
 * count or percent cell, and the order of the refusals given when the table is confirmed. Rows are
 * WeightCells holding a count text and a percent text. The helpers build rows from count texts and
 * read the percent texts back, so each case compares plain string lists.
 */
#include "compose/PercentageWeights.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace PercentageWeights;

namespace {

// Each row starts with an empty percent, so anything a check later finds there was written by the
// code under test.
QList<WeightCells> counts(std::initializer_list<const char*> texts)
{
    QList<WeightCells> rows;
    for (const char* text : texts)
        rows.append({ QString(), QString::fromUtf8(text) });
    return rows;
}

QStringList percents(const QList<WeightCells>& rows)
{
    QStringList texts;
    for (const WeightCells& row : rows)
        texts << row.percent;
    return texts;
}

} // namespace

TEST(PercentageWeights, Conversions)
{
    // 100/7 = 14.29 reads 14 and 200/3 = 66.7 reads 67, so results round to nearest;
    // percentToCount(50, 7) is 3.5 and expects 4, so a half rounds up.
    EXPECT_EQ(countToPercent(1, 7), 14);
    EXPECT_EQ(countToPercent(2, 3), 67);
    EXPECT_EQ(countToPercent(5, 12), 42);
    EXPECT_EQ(countToPercent(1, 2), 50);
    EXPECT_EQ(percentToCount(50, 7), 4);
    EXPECT_EQ(percentToCount(33, 3), 1);
    EXPECT_EQ(percentToCount(0, 30), 0);
    // Totals are read from text: leading zeros are ignored and an empty text counts as 0.
    EXPECT_EQ(totalValue(QStringLiteral("00")), 0);
    EXPECT_EQ(totalValue(QString()), 0);
    EXPECT_EQ(totalValue(QStringLiteral("012")), 12);
}

TEST(PercentageWeights, RebalanceTable)
{
    struct Case
    {
        const char* name;
        QList<WeightCells> rows;
        const char* total;
        QStringList percents;
        std::optional<int> label;
    };
    // In "seven ones" each row is 14.29, which rounds to 14 and sums to 98; the expected 15, 15
    // puts the two missing points on the first rows. When the counts fall short of the total, the
    // label is the plain sum (42 + 25 + 17 = 84). A sum that would read 100 (99/200 and 100/200
    // both round to 50) is held at 99. A total of 0 or "00" leaves every percent empty and gives
    // no label.
    const Case cases[] = {
        { "seven ones", counts({ "1", "1", "1", "1", "1", "1", "1" }), "7",
            { "15", "15", "14", "14", "14", "14", "14" }, 100 },
        { "zero and empty rows", counts({ "2", "1", "0", "" }), "3", { "67", "33", "", "" }, 100 },
        { "counts short of the total", counts({ "5", "3", "2" }), "12", { "42", "25", "17" }, 84 },
        { "sum would read 100", counts({ "99", "100" }), "200", { "50", "49" }, 99 },
        { "total zero", counts({ "2", "1" }), "0", { "", "" }, std::nullopt },
        { "total 00", counts({ "2", "1" }), "00", { "", "" }, std::nullopt },
    };
    // Each case is copied because rebalance writes percents into its rows, and a const element
    // could not take them.
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rebalance(c.rows, QString::fromUtf8(c.total)), c.label);
        EXPECT_EQ(percents(c.rows), c.percents);
    }
}

TEST(PercentageWeights, FortyOnesReallyAddUp)
{
    QList<WeightCells> rows;
    for (int i = 0; i < 40; ++i)
        rows.append({ QString(), QStringLiteral("1") });
    // Every row is exactly 2.5%, so the rows must split between 2 and 3 for the sum to reach 100;
    // the checks on rows 19 and 20 see where the split falls.
    EXPECT_EQ(rebalance(rows, QStringLiteral("40")), 100);
    EXPECT_EQ(percentSum(rows), 100);
    EXPECT_EQ(rows[19].percent, QStringLiteral("2"));
    EXPECT_EQ(rows[20].percent, QStringLiteral("3"));
    // An empty refusal means the table would be accepted.
    EXPECT_EQ(okRefusal(rows, QStringLiteral("40")), QString());
}

TEST(PercentageWeights, LeavingCells)
{
    QList<WeightCells> rows = counts({ "3", "2", "" });
    // With total 10, leaving row 0's count writes 3/10 as 30.
    leaveCell(rows, 0, true, QStringLiteral("10"));
    EXPECT_EQ(rows[0].percent, QStringLiteral("30"));
    rows[2].count = QStringLiteral("5");
    leaveCell(rows, 1, true, QStringLiteral("10"));
    EXPECT_EQ(rows[1].percent, QStringLiteral("70")); // the counts make the total: the rest of 100
    rows[2].percent = QStringLiteral("25");
    leaveCell(rows, 2, false, QStringLiteral("10"));
    // 25% of 10 is 2.5, which reads 3 as a count.
    EXPECT_EQ(rows[2].count, QStringLiteral("3"));
    rows[2].percent.clear();
    leaveCell(rows, 2, false, QStringLiteral("10"));
    EXPECT_EQ(rows[2].count, QString());
    rows[1].percent = QStringLiteral("40");
    leaveCell(rows, 1, false, QStringLiteral("0")); // no total: the count stays
    EXPECT_EQ(rows[1].count, QStringLiteral("2"));
}

TEST(PercentageWeights, OkRefusalsInOrder)
{
    QList<WeightCells> rows = counts({ "5", "3", "2" });
    // The refusals come in a fixed order: a missing total, then a percent sum other than 100, then
    // counts that do not add up to the total; 5 + 3 + 2 = 10 passes with total 10.
    EXPECT_EQ(okRefusal(rows, QStringLiteral("0")), QStringLiteral("請先輸入總題目數"));
    rebalance(rows, QStringLiteral("12"));
    EXPECT_EQ(okRefusal(rows, QStringLiteral("12")), QStringLiteral("您並非輸入 100%，請修正"));
    rows = counts({ "5", "3", "2" });
    rows[0].percent = QStringLiteral("50");
    rows[1].percent = QStringLiteral("30");
    rows[2].percent = QStringLiteral("20");
    EXPECT_EQ(okRefusal(rows, QStringLiteral("12")), QStringLiteral("您輸入的出題數不等於12，請修正"));
    EXPECT_EQ(okRefusal(rows, QStringLiteral("10")), QString());
}
