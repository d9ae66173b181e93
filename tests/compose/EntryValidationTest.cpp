/*
 * Checks the score text helpers and the validation of one edited row of the type grid. ScoreText
 * rounds and prints typed or computed scores. EntryValidation::validate checks only the cell in
 * the given column against the row's availability. On refusal it returns a message and restores
 * that cell from its committed input copy; on acceptance it normalises the row and brings the
 * committed copies up to date.
 */
#include "common/TypeGridColumns.h"
#include "compose/EntryValidation.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(ScoreText, RoundScoreTable)
{
    struct Case { const char* typed; const char* rounded; };
    const Case cases[] = {
        { ".5", "0.5" }, { "2.45", "2.5" }, { "2.96", "3" }, { "9.95", "10" }, { "100.04", "100" },
        { "100.05", "100.1" }, { "2.05", "2.1" }, { "2.04", "2" }, { "3.", "3" }, { "7", "7" }, { "12", "12" },
        { "0.01", "0" }, { "33.3", "33.3" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(ScoreText::roundScore(QString::fromUtf8(c.typed)), QString::fromUtf8(c.rounded));
    }
}

// Sums such as 0.1 + 0.2 carry binary noise; printing with fifteen significant digits shows them
// as 0.3, and 33.3 * 3 + 0.1 as 100.
TEST(ScoreText, GeneralFormatHasFifteenDigits)
{
    EXPECT_EQ(ScoreText::general(33.3 * 3 + 0.1), QStringLiteral("100"));
    EXPECT_EQ(ScoreText::general(2.5 * 4), QStringLiteral("10"));
    EXPECT_EQ(ScoreText::general(0.1 + 0.2), QStringLiteral("0.3"));
    EXPECT_EQ(ScoreText::general(1.5 * 3), QStringLiteral("4.5"));
}

// groupSum writes a value below one without its leading zero (.5). It returns empty text when the
// value rounds to zero at one decimal: 0.04 gives empty, while 0.05 gives .1.
TEST(ScoreText, GroupSumPattern)
{
    EXPECT_EQ(ScoreText::groupSum(10.5f), QStringLiteral("10.5"));
    EXPECT_EQ(ScoreText::groupSum(0.5f), QStringLiteral(".5"));
    EXPECT_EQ(ScoreText::groupSum(10.0f), QStringLiteral("10"));
    EXPECT_EQ(ScoreText::groupSum(2.45f), QStringLiteral("2.5"));
    EXPECT_EQ(ScoreText::groupSum(12345.0f), QStringLiteral("12345"));
    EXPECT_EQ(ScoreText::groupSum(0.04f), QString());
    EXPECT_EQ(ScoreText::groupSum(0.05f), QStringLiteral(".1"));
}

namespace {
// Each row offers 10 questions and 20 answers. The committed copies hold 2 questions, 4 answers
// and 1 point per question; a refusal restores these.
EntryCells row(const char* ques, const char* ans, const char* perQues, const char* perAns)
{
    EntryCells cells;
    cells.quesCount = QString::fromUtf8(ques);
    cells.ansCount = QString::fromUtf8(ans);
    cells.availQues = QStringLiteral("10");
    cells.availAns = QStringLiteral("20");
    cells.scorePerQues = QString::fromUtf8(perQues);
    cells.scorePerAns = QString::fromUtf8(perAns);
    cells.inputQues = QStringLiteral("2");
    cells.inputAns = QStringLiteral("4");
    cells.inputScorePerQues = QStringLiteral("1");
    cells.inputScorePerAns = QStringLiteral("");
    return cells;
}
} // namespace

TEST(EntryValidation, RefusalsPutTheCommittedCopyBack)
{
    using namespace TypeGrid;
    struct Case { EntryCells cells; int col; const char* message; const char* ques; const char* ans; const char* perQues; const char* perAns; };
    // 3.0 is refused as a count. 100.05 rounds to 100.1 and is refused as too large, while 100.04
    // is accepted below as 100. Only the edited column is checked, so the bad answer count in the
    // last case stays as typed.
    const Case cases[] = {
        { row("3.0", "", "", ""), ColQuesCount, "請輸入正確題數！", "2", "", "", "" },
        { row("11", "", "", ""), ColQuesCount, "不可以大於總題數！", "2", "", "", "" },
        { row("3", "2.", "", ""), ColAnsCount, "請輸入正確答數！", "3", "4", "", "" },
        { row("3", "21", "", ""), ColAnsCount, "不可以大於總答數！", "3", "4", "", "" },
        { row("3", "", "100.05", ""), ColScorePerQues, "佔分數字太大！", "3", "", "1", "" },
        { row("3", "", "150", ""), ColScorePerQues, "佔分數字太大！", "3", "", "1", "" },
        { row("3", "", "", "101"), ColScorePerAns, "佔分數字太大！", "3", "", "", "" },
        { row("12", "21", "", ""), ColQuesCount, "不可以大於總題數！", "2", "21", "", "" }, // first refusal only
    };
    // Each case is taken by value because validate changes the cells it is given.
    for (Case c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(EntryValidation::validate(c.cells, c.col), QString::fromUtf8(c.message));
        EXPECT_EQ(c.cells.quesCount, QString::fromUtf8(c.ques));
        EXPECT_EQ(c.cells.ansCount, QString::fromUtf8(c.ans));
        EXPECT_EQ(c.cells.scorePerQues, QString::fromUtf8(c.perQues));
        EXPECT_EQ(c.cells.scorePerAns, QString::fromUtf8(c.perAns));
    }
}

TEST(EntryValidation, AcceptedRowsAreNormalised)
{
    using namespace TypeGrid;
    struct Case { EntryCells cells; int col; const char* ques; const char* ans; const char* perQues; const char* perAns; };
    // Only one of the two score cells survives: editing the per-answer score empties the
    // per-question one, and editing the count also keeps the per-answer score. A zero or a lone
    // dot leaves the score empty.
    const Case cases[] = {
        { row("0", "3", "", ""), ColQuesCount, "", "", "", "" },          // a "0" count empties both
        { row("3", "", ".5", ""), ColScorePerQues, "3", "", "0.5", "" },
        { row("3", "", "2.45", ""), ColScorePerQues, "3", "", "2.5", "" },
        { row("3", "", "100.04", ""), ColScorePerQues, "3", "", "100", "" },
        { row("3", "", "2.05", ""), ColScorePerQues, "3", "", "2.1", "" },
        { row("3", "", "0", "2"), ColScorePerAns, "3", "", "", "2" },     // a zero score is emptied
        { row("3", "", "4", "2"), ColScorePerAns, "3", "", "", "2" },     // the committed cell wins
        { row("3", "", "4", "2"), ColScorePerQues, "3", "", "4", "" },
        { row("3", "", "4", "2"), ColQuesCount, "3", "", "", "2" },
        { row("3", "", ".", ""), ColScorePerQues, "3", "", "", "" },
    };
    for (Case c : cases) {
        SCOPED_TRACE(testing::Message() << c.perQues << "/" << c.perAns);
        EXPECT_EQ(EntryValidation::validate(c.cells, c.col), QString());
        EXPECT_EQ(c.cells.quesCount, QString::fromUtf8(c.ques));
        EXPECT_EQ(c.cells.ansCount, QString::fromUtf8(c.ans));
        EXPECT_EQ(c.cells.scorePerQues, QString::fromUtf8(c.perQues));
        EXPECT_EQ(c.cells.scorePerAns, QString::fromUtf8(c.perAns));
        // After acceptance the committed score copies equal the normalised cells, so a later
        // refusal restores these values.
        EXPECT_EQ(c.cells.inputScorePerQues, c.cells.scorePerQues);
        EXPECT_EQ(c.cells.inputScorePerAns, c.cells.scorePerAns);
    }
}
