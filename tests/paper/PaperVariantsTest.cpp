/*
 * Tests the variant-making steps of PaperVariants on question lines shaped as type, number, two
 * further fields and an answer count. Covered are derangements of list numbers, shuffling
 * questions only among lines of their own type, how many questions a percentage keeps, replacing
 * the rest through a bank callback, and recounting a type table from lines. RandomSource is seeded
 * in each test so results repeat. FakeBank plays the question bank and records what it was told.
 */
#include "paper/PaperVariants.h"

#include "common/PaperTypeTable.h"
#include "platform/os/RandomSource.h"
#include "platform/ui/StringGridModel.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <set>

using namespace PaperVariants;

TEST(PaperVariants, PermutationsLeaveNoNumberInPlace)
{
    RandomSource random;
    std::set<QStringList> threes;
    // Sixty seeds give enough draws for both 3-cycles to appear. A single number has nowhere to
    // move, so 1 returns itself, and the only derangement of 2 is the swap.
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        random.seed(seed);
        EXPECT_EQ(randomPermutation(1, random), QStringList({ "1" }));
        EXPECT_EQ(randomPermutation(2, random), QStringList({ "2", "1" }));
        threes.insert(randomPermutation(3, random));
        const QStringList seven = randomPermutation(7, random);
        ASSERT_EQ(seven.size(), 7);
        std::set<int> seen;
        for (int k = 0; k < 7; ++k) {
            // No entry k holds k+1 and together they cover 1 to 7, so each seven-element result is
            // a derangement.
            EXPECT_NE(seven[k].toInt(), k + 1) << seven.join(',').toStdString();
            seen.insert(seven[k].toInt());
        }
        EXPECT_EQ(seen, std::set<int>({ 1, 2, 3, 4, 5, 6, 7 }));
    }
    // Of 3 only the two cycles remain, and both occur.
    EXPECT_EQ(threes, std::set<QStringList>({ QStringList({ "2", "3", "1" }), QStringList({ "3", "1", "2" }) }));
    // Zero items give an empty list rather than an error.
    EXPECT_TRUE(randomPermutation(0, random).isEmpty());
}

TEST(PaperVariants, ShuffleKeepsEachTypeInTheLinesItHolds)
{
    // Review edits may leave a type's lines apart: 01 stands at 0, 2 and 4, 02 at 1 and 3, 03 once at 5.
    const QStringList lines = { "01,A1,110101,A,01", "02,B1,110101,A,02", "01,A2,110101,B,01", "02,B2,110102,C,02",
        "01,A3,110102,A,01", "03,C1,110101,A,04", "04,D1,110101,A,01", "04,D2,110101,A,01" };
    RandomSource random;
    random.seed(7);
    QStringList shuffled = lines;
    // The padded " 01" still selects type 01, as the changed positions 0, 2 and 4 show. Type 04 is
    // not listed, so its lines stay where they are.
    shuffleWithinTypes(shuffled, { " 01", "02", "", "03" }, random);
    ASSERT_EQ(shuffled.size(), lines.size());
    for (int i = 0; i < lines.size(); ++i)
        EXPECT_EQ(shuffled[i].left(2), lines[i].left(2)) << i;
    for (int i : { 0, 1, 2, 3, 4 })
        EXPECT_NE(shuffled[i], lines[i]) << i; // no question keeps its place in a type of several
    EXPECT_EQ(QStringList(shuffled.mid(5)), QStringList(lines.mid(5))); // one question, and a type not listed
    // Compared as sets, the lines are neither lost nor duplicated by the shuffle.
    EXPECT_EQ(std::set<QString>(shuffled.begin(), shuffled.end()), std::set<QString>(lines.begin(), lines.end()));
}

TEST(PaperVariants, KeptCountPerPercentage)
{
    struct Case
    {
        int count;
        int percent;
        int kept;
    };
    // Kept is count × percent / 100 rounded half up: 2 at 75% is 1.5 → 2, 2 at 25% is 0.5 → 1, 1
    // at 25% is 0.25 → 0, 10 at 25% is 2.5 → 3, and 3 at 25% is 0.75 → 1.
    const Case cases[] = {
        { 4, 0, 0 },
        { 4, 25, 1 },
        { 4, 50, 2 },
        { 4, 75, 3 },
        { 2, 75, 2 },
        { 2, 25, 1 },
        { 3, 25, 1 },
        { 1, 0, 0 },
        { 1, 25, 0 },
        { 1, 50, 1 },
        { 1, 75, 1 },
        { 10, 25, 3 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(keptCount(c.count, c.percent), c.kept) << c.count << " at " << c.percent;
}

namespace {

// Type 01 stands at 0, 1, 3 and 4, type 02 at 2 and 5, and type 03 once at 6. The interleaving
// checks that "first" means the earliest lines of each type by position, not a contiguous block.
const QStringList kPaper = { "01,Q1,110101,A,01", "01,Q2,110101,B,01", "02,Q5,110102,A,02", "01,Q3,110102,C,01",
    "01,Q4,110102,A,01", "02,Q6,110101,B,02", "03,Q7,110101,C,04" };

/// Replacements numbered R1, R2, ... of the type, with an answer count of their own; `refuse` names a type
/// for which none is left. Every number it was told is taken is recorded.
struct FakeBank
{
    QString refuse;
    int drawn = 0;
    QList<QStringList> takenPerDraw;

    // Draws are numbered across all types. Example: the third successful draw for type 02 returns
    // "02,R3,120201,D,03", and the tenth would end in 00 because only the last digit of the count
    // is used.
    QString operator()(const QString& type, const QString& quesNo, const QStringList& taken)
    {
        EXPECT_TRUE(taken.contains(quesNo));
        takenPerDraw.append(taken);
        if (type == refuse)
            return {};
        ++drawn;
        return type + QStringLiteral(",R%1,120201,D,0%2").arg(drawn).arg(drawn % 10);
    }
};

} // namespace

TEST(PaperVariants, ReplacementKeepsTheFirstOfEachTypeWhereverTheyStand)
{
    struct Case
    {
        int percent;
        QStringList expected;
    };
    // Lines are replaced in line order, taking R1, R2, ... as they go. At 25%, 01 keeps one of
    // four (Q1), 02 one of two (Q5) and 03 none of one. At 50%, 03 keeps its one line. At 75%, 02
    // keeps both.
    const Case cases[] = {
        { 0,
            { "01,R1,120201,D,01", "01,R2,120201,D,02", "02,R5,120201,D,05", "01,R3,120201,D,03", "01,R4,120201,D,04",
                "02,R6,120201,D,06", "03,R7,120201,D,07" } },
        { 25,
            { "01,Q1,110101,A,01", "01,R1,120201,D,01", "02,Q5,110102,A,02", "01,R2,120201,D,02", "01,R3,120201,D,03",
                "02,R4,120201,D,04", "03,R5,120201,D,05" } },
        { 50,
            { "01,Q1,110101,A,01", "01,Q2,110101,B,01", "02,Q5,110102,A,02", "01,R1,120201,D,01", "01,R2,120201,D,02",
                "02,R3,120201,D,03", "03,Q7,110101,C,04" } },
        { 75,
            { "01,Q1,110101,A,01", "01,Q2,110101,B,01", "02,Q5,110102,A,02", "01,Q3,110102,C,01", "01,R1,120201,D,01",
                "02,Q6,110101,B,02", "03,Q7,110101,C,04" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        QStringList lines = kPaper;
        FakeBank bank;
        // std::ref hands over the bank itself, so the counts and taken lists the callback updates
        // are the ones the test inspects afterwards.
        EXPECT_TRUE(replaceForVariant(lines, c.percent, std::ref(bank)));
        EXPECT_EQ(lines, c.expected);
    }
}

TEST(PaperVariants, ReplacementTakesNoQuestionTwiceAndStopsWhereNoneIsLeft)
{
    QStringList lines = kPaper;
    FakeBank bank;
    // At 0%, all seven lines are drawn in line order, so draw index 3 is the one replacing Q3.
    ASSERT_TRUE(replaceForVariant(lines, 0, std::ref(bank)));
    // The fourth draw of type 01 may return neither an old question of the list nor one drawn before it.
    ASSERT_EQ(bank.takenPerDraw.size(), 7);
    // By then the replaced Q1 and Q2 still count as taken, and so do the replacements R1 to R3. R4
    // has not been drawn yet and must be absent.
    for (const char* number : { "Q1", "Q2", "Q3", "Q4", "Q5", "Q7", "R1", "R2", "R3" })
        EXPECT_TRUE(bank.takenPerDraw[3].contains(QString::fromLatin1(number))) << number;
    EXPECT_FALSE(bank.takenPerDraw[3].contains(QStringLiteral("R4")));

    lines = kPaper;
    FakeBank empty;
    empty.refuse = QStringLiteral("02");
    // At 50%, Q3 and Q4 become R1 and R2 before Q6's draw is refused. The call returns false, and
    // the replacements already made stay in the lines.
    EXPECT_FALSE(replaceForVariant(lines, 50, std::ref(empty)));
    EXPECT_EQ(lines,
        QStringList({ "01,Q1,110101,A,01", "01,Q2,110101,B,01", "02,Q5,110102,A,02", "01,R1,120201,D,01",
            "01,R2,120201,D,02", "02,Q6,110101,B,02", "03,Q7,110101,C,04" }));
}

TEST(PaperVariants, TypeTableCountsFollowTheLines)
{
    using namespace PaperTypeTable;
    StringGridModel table;
    table.setColCount(ColumnCount);
    table.setRowCount(4);
    table.setCell(ColTypeCode, 1, QStringLiteral("01"));
    table.setCell(ColTypeCode, 2, QStringLiteral("02 "));
    table.setCell(ColScorePerQues, 2, QStringLiteral("2.5"));
    table.setCell(ColQuesCount, 3, QStringLiteral("untouched"));
    // Type 01 has three lines with answer counts 1, 3 and 1, so 3 questions and 5 answers. The
    // lowercase d counts under D (1 question, 3 answers). The padded "02 " still matches type 02,
    // while the score column and the row without a type code stay as they were.
    recountTypeTable(table, { "01,Q1,110101,A,01", "01,Q2,110101,d,03", "02,Q5,110102,C,12", "01,R1,120201,B,1" });
    EXPECT_EQ(table.rowTexts(1).mid(ColQuesCount, 2), QStringList({ "3", "5" }));
    EXPECT_EQ(table.cell(ColPickQuesA, 1), QStringLiteral("1"));
    EXPECT_EQ(table.cell(ColPickQuesB, 1), QStringLiteral("1"));
    EXPECT_EQ(table.cell(ColPickAnsB, 1), QStringLiteral("1"));
    EXPECT_EQ(table.cell(ColPickQuesC, 1), QStringLiteral("0"));
    EXPECT_EQ(table.cell(ColPickQuesD, 1), QStringLiteral("1"));
    EXPECT_EQ(table.cell(ColPickAnsD, 1), QStringLiteral("3"));
    EXPECT_EQ(table.rowTexts(2).mid(ColQuesCount, 2), QStringList({ "1", "12" }));
    EXPECT_EQ(table.cell(ColPickAnsC, 2), QStringLiteral("12"));
    EXPECT_EQ(table.cell(ColScorePerQues, 2), QStringLiteral("2.5"));
    EXPECT_EQ(table.cell(ColQuesCount, 3), QStringLiteral("untouched")); // a row without type code
}
