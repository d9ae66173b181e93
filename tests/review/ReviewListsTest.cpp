/*
 * Tests for ReviewLists, which keeps three string grids in step: the type table with its
 * per-difficulty counters, the chosen questions of one type, and that type's candidates. It also
 * keeps the selection, a list of "type,number,lesson,difficulty,answers" lines. Each fixture test
 * loads a type's questions from the sample bank, moves questions between the two lists, and checks
 * the counters and selection lines after every step. The free tests cover the keyword search
 * escaping in ReviewQueries, the heading, numbering and page split of PaperPreviewPlan, and the
 * row mapping done by PaperHandOver.
 */
#include "review/ReviewLists.h"

#include "../range/SampleBank.h"
#include "common/Database.h"
#include "common/TreeGridHelpers.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/StringGridModel.h"
#include "review/PaperHandOver.h"
#include "review/PaperPreviewPlan.h"
#include "review/ReviewQueries.h"
#include "support/QtPrinters.h"

#include <stdexcept>

using namespace QuestionList;
namespace P = PaperTypeTable;

namespace {

/// The mathematics range of the first book's lessons and the challenge lesson 03020102.
RangeBlock mathRange()
{
    // Compose mode "2" with lesson and class-term keys given as quoted, comma-separated lists.
    // QuesDocPath is built from the sample root, grade and subject; a chosen question's document
    // is expected at this folder plus "lesson/number.docx".
    RangeBlock range;
    range.ComposeMode = QStringLiteral("2");
    range.SchoGrd = QStringLiteral("1");
    range.SubjCode = QStringLiteral("MA");
    range.LessonList = QStringLiteral("'03010101','03010102','03010201','03010202','03020102'");
    range.ClassTermList = QStringLiteral("'0301','0302'");
    range.QuesDocPath = QuesDocFolder(sampleRoot(), range.SchoGrd, range.SubjCode);
    return range;
}

// Row 0 of every grid is a header, so helpers and expectations count data rows from 1; a grid
// holding nothing still has one empty row, which gives rowCount 2.
class ReviewListsTest : public SampleBankTest
{
protected:
    // The base setup runs first, then setupGrids, then the connection on DatabasePath(), so every
    // test starts with fresh grids over the sample bank.
    void SetUp() override
    {
        SampleBankTest::SetUp();
        lists.setupGrids();
        connection = std::make_unique<db::Connection>(DatabasePath());
    }

    /// A type row with its counters: questions and answers per difficulty A to D.
    void typeRow(int row, const QString& code, const QString& name, std::array<int, 4> picks, std::array<int, 4> answers,
        const QString& perQuestion = {}, const QString& perAnswer = {})
    {
        // Grows the table as needed, so row 1 can be written before row 2; row 0 stays the header.
        if (table.rowCount() <= row)
            table.setRowCount(row + 1);
        QStringList cells(P::ColumnCount);
        cells[P::ColMainTypeDesc] = name;
        cells[P::ColTypeDesc] = name;
        cells[P::ColTypeCode] = code;
        // The main type code gets the name here as well; these tests only read it back through the
        // counters, never by this column.
        cells[P::ColMainTypeCode] = name;
        // The totals are the sums of the four difficulty counters, e.g. picks {1,1,0,0} give "2",
        // so a row starts consistent with its A to D cells.
        cells[P::ColQuesCount] = QString::number(picks[0] + picks[1] + picks[2] + picks[3]);
        cells[P::ColAnsCount] = QString::number(answers[0] + answers[1] + answers[2] + answers[3]);
        // Index i of both arrays stands for difficulty A, B, C, D in turn, matching the order of
        // the picks and answers arrays.
        const int q[] = { P::ColPickQuesA, P::ColPickQuesB, P::ColPickQuesC, P::ColPickQuesD };
        const int a[] = { P::ColPickAnsA, P::ColPickAnsB, P::ColPickAnsC, P::ColPickAnsD };
        for (int i = 0; i < 4; ++i) {
            cells[q[i]] = QString::number(picks[size_t(i)]);
            cells[a[i]] = QString::number(answers[size_t(i)]);
        }
        cells[P::ColScorePerQues] = perQuestion;
        cells[P::ColScorePerAns] = perAnswer;
        table.setRowTexts(row, cells);
    }

    // Starts at row 1 to skip the header, so an empty list with its one blank row yields a single
    // empty string.
    QStringList column(StringGridModel& grid, int col)
    {
        QStringList out;
        for (int row = 1; row < grid.rowCount(); ++row)
            out << grid.cell(col, row);
        return out;
    }
    // Reads a counter of the type row, row 1 by default, which is the only or the first type in
    // most tests.
    QString count(int col, int row = 1) { return table.cell(col, row); }

    StringGridModel table;
    StringGridModel chosen;
    StringGridModel candidates;
    // Members are built in declaration order, so the three grids exist before ReviewLists takes
    // references to them.
    ReviewLists lists { table, chosen, candidates };
    std::unique_ptr<db::Connection> connection;
};

} // namespace

TEST_F(ReviewListsTest, LoadingListsTheChosenInSelectionOrderAndTheOthersByDifficulty)
{
    typeRow(1, QStringLiteral("38"), QStringLiteral("選擇題"), { 1, 1, 0, 0 }, { 1, 1, 0, 0 });
    // The memo mixes a type-31 line and an unknown number 1MA9999999 in among the type-38 lines,
    // to check that loading type 38 keeps only its own lines whose questions the bank still holds.
    lists.selection() = { QStringLiteral("38,1MA0000006,03010202,B,01"), QStringLiteral("31,1MA0000033,03010101,A,01"),
        QStringLiteral("38,1MA9999999,03010201,A,01"), QStringLiteral("38,1MA0000002,03010201,A,01") };
    ASSERT_TRUE(lists.loadTypeQuestions(*connection, mathRange(), QStringLiteral("38")));

    // The question gone from the bank is neither listed nor excluded; the type's own lines keep memo order.
    EXPECT_EQ(column(chosen, ColKey), QStringList({ "1MA0000006", "1MA0000002" }));
    // Difficulty B shows as 中 and A as 易, while ColDifficultyCode keeps the letter.
    EXPECT_EQ(column(chosen, ColDifficulty), QStringList({ "中", "易" }));
    // The short number is the key without its first three characters: 1MA0000006 gives 0000006.
    EXPECT_EQ(chosen.cell(ColShortNo, 1), QStringLiteral("0000006"));
    EXPECT_EQ(chosen.cell(ColSource, 1), QStringLiteral("題庫題目"));
    EXPECT_EQ(chosen.cell(ColDoc, 1), mathRange().QuesDocPath + QStringLiteral("03010202/1MA0000006.docx"));
    EXPECT_EQ(chosen.cell(ColLessonKey, 1), QStringLiteral("03010202"));
    EXPECT_EQ(chosen.cell(ColDifficultyCode, 1), QStringLiteral("B"));
    EXPECT_FALSE(chosen.cell(ColText, 1).isEmpty());
    // Candidates are the remaining type-38 questions, ordered by difficulty and then by number;
    // 1MA0000013 of the challenge lesson 03020102 ends the list as row 13.
    EXPECT_EQ(column(candidates, ColKey),
        QStringList({ "1MA0000001", "1MA0000003", "1MA0000004", "1MA0000083", "1MA0000084", "1MA0000092", "1MA0000005",
            "1MA0000007", "1MA0000008", "1MA0000013", "1MA0000014", "1MA0000015", "1MA0000016" }));
    EXPECT_EQ(candidates.cell(ColDifficulty, 13), QStringLiteral("挑戰"));

    // A type with nothing chosen: one empty chosen row and every question a candidate.
    lists.clearQuestionLists();
    lists.selection().clear();
    ASSERT_TRUE(lists.loadTypeQuestions(*connection, mathRange(), QStringLiteral("38")));
    EXPECT_EQ(chosen.rowCount(), 2);
    EXPECT_TRUE(chosen.cell(ColKey, 1).isEmpty());
    EXPECT_EQ(candidates.rowCount(), 16);
}

TEST_F(ReviewListsTest, AQuestionOfSeveralPartsIsListedOnce)
{
    RangeBlock range = mathRange();
    // The Chinese keys are six digits long ('030101'). Type 56 questions have several parts, and
    // each must still give a single candidate row.
    range.SubjCode = QStringLiteral("CH");
    range.LessonList = QStringLiteral("'030101'");
    typeRow(1, QStringLiteral("56"), QStringLiteral("閱讀測驗"), { 0, 0, 0, 0 }, { 0, 0, 0, 0 });
    ASSERT_TRUE(lists.loadTypeQuestions(*connection, range, QStringLiteral("56")));
    EXPECT_EQ(column(candidates, ColKey), QStringList({ "1CH0000037", "1CH0000041", "1CH0000045" }));
    EXPECT_TRUE(candidates.cell(ColText, 1).startsWith(QStringLiteral("閱讀短文")));
}

TEST_F(ReviewListsTest, MovingKeepsEveryCounterAndRewritesTheTypesLines)
{
    typeRow(1, QStringLiteral("38"), QStringLiteral("選擇題"), { 1, 0, 0, 0 }, { 1, 0, 0, 0 });
    typeRow(2, QStringLiteral("31"), QStringLiteral("填充題"), { 1, 0, 0, 0 }, { 1, 0, 0, 0 });
    lists.selection() = { QStringLiteral("38,1MA0000002,03010201,A,01"), QStringLiteral("31,1MA0000033,03010101,A,01") };
    ASSERT_TRUE(lists.loadTypeQuestions(*connection, mathRange(), QStringLiteral("38")));

    // Candidate 11 is the challenge question 1MA0000013: it counts in 選D題 and 選D答.
    ASSERT_EQ(candidates.cell(ColKey, 11), QStringLiteral("1MA0000013"));
    // Returns the chosen row the question lands in (2, after the one memo line). The candidate
    // rows below it move up by one, so row 11 then holds 1MA0000014.
    EXPECT_EQ(lists.addCandidateQuestion(1, 11), 2);
    EXPECT_EQ(chosen.cell(ColKey, 2), QStringLiteral("1MA0000013"));
    EXPECT_EQ(candidates.cell(ColKey, 11), QStringLiteral("1MA0000014"));
    // The counters follow the question's difficulty D: the question and answer totals go from 1 to
    // 2 and the D columns from 0 to 1, while the A pick stays 1.
    EXPECT_EQ(count(P::ColQuesCount), "2");
    EXPECT_EQ(count(P::ColAnsCount), "2");
    EXPECT_EQ(count(P::ColPickQuesD), "1");
    EXPECT_EQ(count(P::ColPickAnsD), "1");
    EXPECT_EQ(count(P::ColPickQuesA), "1");
    // The type's lines stand at the end, in list order, with two-digit answer counts.
    EXPECT_EQ(lists.selection(),
        QStringList({ "31,1MA0000033,03010101,A,01", "38,1MA0000002,03010201,A,01", "38,1MA0000013,03020102,D,01" }));

    // Back to the candidates: appended at the end of their list, not in query order.
    const int back = lists.removeSelectedQuestion(1, 1);
    EXPECT_EQ(back, candidates.rowCount() - 1);
    EXPECT_EQ(candidates.cell(ColKey, candidates.rowCount() - 1), QStringLiteral("1MA0000002"));
    // Removing the A question with one answer takes the total from 2 to 1 and both A counters from
    // 1 to 0.
    EXPECT_EQ(count(P::ColQuesCount), "1");
    EXPECT_EQ(count(P::ColPickQuesA), "0");
    EXPECT_EQ(count(P::ColPickAnsA), "0");
    EXPECT_EQ(lists.selection(), QStringList({ "31,1MA0000033,03010101,A,01", "38,1MA0000013,03020102,D,01" }));

    // Removing the last chosen question leaves one empty row; then there is nothing left to remove.
    EXPECT_GE(lists.removeSelectedQuestion(1, 1), 1);
    EXPECT_EQ(chosen.rowCount(), 2);
    EXPECT_TRUE(chosen.cell(ColDifficulty, 1).isEmpty());
    EXPECT_EQ(lists.removeSelectedQuestion(1, 1), -1);
    EXPECT_EQ(count(P::ColQuesCount), "0");
    EXPECT_EQ(count(P::ColPickQuesD), "0");
}

TEST_F(ReviewListsTest, MovingTheOnlyCandidateEmptiesTheList)
{
    RangeBlock range = mathRange();
    // This lesson holds a single type-38 question, so the candidate grid has the header plus one
    // row.
    range.LessonList = QStringLiteral("'03010102'");
    typeRow(1, QStringLiteral("38"), QStringLiteral("選擇題"), { 0, 0, 0, 0 }, { 0, 0, 0, 0 });
    ASSERT_TRUE(lists.loadTypeQuestions(*connection, range, QStringLiteral("38")));
    ASSERT_EQ(candidates.rowCount(), 2);
    EXPECT_EQ(lists.addCandidateQuestion(1, 1), 1); // the empty chosen row is reused
    EXPECT_EQ(chosen.rowCount(), 2);
    EXPECT_EQ(candidates.rowCount(), 2);
    EXPECT_TRUE(candidates.cell(ColDifficulty, 1).isEmpty());
    // The candidate grid has only its blank row left, so adding again returns -1; the selection
    // keeps the one line added.
    EXPECT_EQ(lists.addCandidateQuestion(1, 1), -1);
    EXPECT_EQ(lists.selection(), QStringList({ "38,1MA0000092,03010102,A,01" }));
}

TEST_F(ReviewListsTest, StoringTheOrderOfTheChosenList)
{
    typeRow(1, QStringLiteral("38"), QStringLiteral("選擇題"), { 2, 0, 0, 0 }, { 2, 0, 0, 0 });
    lists.selection() = { QStringLiteral("38,1MA0000001,03010201,A,01"), QStringLiteral("38,1MA0000002,03010201,A,01") };
    ASSERT_TRUE(lists.loadTypeQuestions(*connection, mathRange(), QStringLiteral("38")));
    // storeTypeSelection rewrites type 38's lines from the chosen grid as it stands: in its
    // current row order and with the edited answer cell, hence "A,12" first.
    SwapGridRows(chosen, 1, 2);
    chosen.setCell(ColAnsNum, 1, QStringLiteral("12"));
    lists.storeTypeSelection(1);
    EXPECT_EQ(lists.selection(), QStringList({ "38,1MA0000002,03010201,A,12", "38,1MA0000001,03010201,A,01" }));
}

TEST_F(ReviewListsTest, SearchChangesAndPreviewDeletions)
{
    // The starting counters are 2 questions and 3 answers, with D at 1 question and 2 answers;
    // each case below applies on top of the one before.
    typeRow(1, QStringLiteral("38"), QStringLiteral("選擇題"), { 1, 0, 0, 1 }, { 1, 0, 0, 2 });
    lists.selection() = { QStringLiteral("38,1MA0000001,03010201,A,01"), QStringLiteral("38,1MA0000013,03020102,D,02") };
    struct Case
    {
        SearchChange change;
        std::array<const char*, 4> expected; // 題目數, 答案數, 選D題, 選D答
        int lines;
    };
    // Traced: adding 1MA0000014 (D, 3 answers) gives 3/6 with D 2/5 and a third line. Removing
    // 1MA0000013 (D, 2 answers) gives 2/4 and D 1/3. Removing the unlisted 1MA0000099 (1 answer)
    // still takes 1/3 and D 0/2 while the line count stays 2.
    const Case cases[] = {
        { { "38", "1MA0000014", "D", "3", true, "03020102" }, { "3", "6", "2", "5" }, 3 },
        { { "38", "1MA0000013", "D", "2", false, "03020102" }, { "2", "4", "1", "3" }, 2 },
        // A removal without a line changes the counters and deletes nothing.
        { { "38", "1MA0000099", "D", "1", false, "03020102" }, { "1", "3", "0", "2" }, 2 },
        // A type that is not in the table changes nothing.
        { { "41", "1MA0000020", "A", "1", true, "03010201" }, { "1", "3", "0", "2" }, 2 },
    };
    for (const Case& c : cases) {
        lists.applySearchChange(c.change);
        EXPECT_EQ(count(P::ColQuesCount), c.expected[0]);
        EXPECT_EQ(count(P::ColAnsCount), c.expected[1]);
        EXPECT_EQ(count(P::ColPickQuesD), c.expected[2]);
        EXPECT_EQ(count(P::ColPickAnsD), c.expected[3]);
        EXPECT_EQ(lists.selection().size(), c.lines);
    }
    // The added line's answer count 3 is stored as "03".
    EXPECT_EQ(lists.selection().back(), QStringLiteral("38,1MA0000014,03020102,D,03"));

    // Only the type-38 line matches a table row: its A question with one answer takes the question
    // total and both A counters to 0. The type-31 line finds no row, so nothing of it changes.
    lists.removeDeletedQuestions({ QStringLiteral("38,1MA0000001,03010201,A,01"), QStringLiteral("31,1MA0000033,03010101,A,01") });
    EXPECT_EQ(count(P::ColQuesCount), "0");
    EXPECT_EQ(count(P::ColPickQuesA), "0");
    EXPECT_EQ(count(P::ColPickAnsA), "0");
    EXPECT_EQ(lists.selection().size(), 2); // the preview hands back its own shortened list
}

TEST_F(ReviewListsTest, AnswerCountsFromTheBank)
{
    lists.selection() = { QStringLiteral("02,1CH0000013,030101,A,07"), QStringLiteral("38,1MA0000001,03010201,A,05"),
        QStringLiteral("38,1MA9999999,03010201,A,05") };
    // Each line's last field is rewritten from the bank: 07 becomes 02 and 05 becomes 01 for the
    // two known questions.
    lists.refreshAnswerCounts(*connection);
    // A question gone from the bank keeps a two-digit field.
    EXPECT_EQ(lists.selection(), QStringList({ "02,1CH0000013,030101,A,02", "38,1MA0000001,03010201,A,01",
                                     "38,1MA9999999,03010201,A,01" }));
}

TEST_F(ReviewListsTest, TotalsAndTypeCounts)
{
    typeRow(1, QStringLiteral("38"), QStringLiteral("選擇題"), { 2, 1, 1, 0 }, { 2, 1, 1, 0 }, QStringLiteral("2.5"));
    typeRow(2, QStringLiteral("31"), QStringLiteral("填充題"), { 5, 0, 0, 0 }, { 10, 0, 0, 0 }, {}, QStringLiteral("1"));
    // Questions 4+5=9 and answers 4+10=14. Row 1 scores 2.5 per question × 4 = 10 and row 2 scores
    // 1 per answer × 10 = 10, so the score is "20".
    PaperTotals totals = lists.paperTotals();
    EXPECT_EQ(totals.questions, 9);
    EXPECT_EQ(totals.answers, 14);
    EXPECT_EQ(totals.score, QStringLiteral("20"));
    // A row with both scores counts only the score per question.
    table.setCell(P::ColScorePerAns, 1, QStringLiteral("3"));
    table.setCell(P::ColScorePerQues, 2, QStringLiteral("9.5"));
    EXPECT_EQ(lists.paperTotals().score, QStringLiteral("57.5"));

    // questions[1] is the B pick of row 1, "1"; both totals are 2+1+1+0 = 4.
    const TypeCounts counts = lists.typeCounts(1);
    EXPECT_EQ(counts.questions[1], QStringLiteral("1"));
    EXPECT_EQ(counts.questionTotal, 4);
    EXPECT_EQ(counts.answerTotal, 4);
    EXPECT_EQ(counts.scorePerQues, QStringLiteral("2.5"));

    table.setCell(P::ColQuesCount, 2, QStringLiteral("x"));
    // A counter that is not a number makes the totals throw rather than count it as zero.
    EXPECT_THROW(lists.paperTotals(), std::invalid_argument);
}

TEST_F(ReviewListsTest, KeywordSearchMatchesLiterally)
{
    // The rows below are edited in a private copy of the database, so the shared sample bank stays
    // as the other tests expect.
    const QString bank = useOwnDatabaseCopy();
    db::Connection own(bank);
    db::Query insert(own, QStringLiteral("INSERT INTO QuesDetail (QUES_NO, DATA_SEQ, QUES_DETL) VALUES (:no, '0002', :text)"));
    // Second parts are not searched; the first parts of two questions get a percent sign and an underscore.
    insert.bind(QStringLiteral(":no"), QStringLiteral("1MA0000001"));
    insert.bind(QStringLiteral(":text"), QStringLiteral("打折 50% 後"));
    insert.execSql();
    db::Query update(own, QStringLiteral("UPDATE QuesDetail SET QUES_DETL = :text WHERE QUES_NO = :no AND DATA_SEQ = '0001'"));
    update.bind(QStringLiteral(":no"), QStringLiteral("1MA0000002"));
    update.bind(QStringLiteral(":text"), QStringLiteral("全部商品 50% 折扣，原價 500 元"));
    update.execSql();
    update.bind(QStringLiteral(":no"), QStringLiteral("1MA0000003"));
    update.bind(QStringLiteral(":text"), QStringLiteral("a_b 與 500 元"));
    update.execSql();

    const auto numbers = [&](const QStringList& types, const QString& keyword) {
        QStringList out;
        const auto found = ReviewQueries::keywordSearch(own, mathRange(), types, keyword);
        for (const QuestionRecord& r : found.value())
            out << r.quesNo;
        return out;
    };
    // Read as a pattern, "50%" would also match "500" in 1MA0000003, and "_" would match any text.
    // Only the questions holding the literal characters come back.
    EXPECT_EQ(numbers({ "38" }, QStringLiteral("50%")), QStringList({ "1MA0000002" }));
    EXPECT_EQ(numbers({ "38" }, QStringLiteral("a_b")), QStringList({ "1MA0000003" }));
    EXPECT_EQ(numbers({ "38" }, QStringLiteral("_")), QStringList({ "1MA0000003" }));
    EXPECT_EQ(numbers({ "38" }, QStringLiteral("500")), QStringList({ "1MA0000002", "1MA0000003" }));
    EXPECT_EQ(numbers({ "31" }, QStringLiteral("500")), QStringList());
    EXPECT_EQ(numbers({}, QStringLiteral("500")), QStringList());
    // The pattern doubles the backslash, escapes the percent sign and wraps the keyword in % on
    // both sides.
    EXPECT_EQ(ReviewQueries::containsPattern(QStringLiteral("5\\0%")), QStringLiteral("%5\\\\0\\%%"));
    // The type name comes with each question.
    EXPECT_EQ(ReviewQueries::keywordSearch(own, mathRange(), { "38" }, QStringLiteral("50%"))->front().typeDesc,
        QStringLiteral("選擇題"));
}

TEST_F(ReviewListsTest, TopicAndSharedTestRanges)
{
    // Topic composition: the topics within the class terms.
    RangeBlock topics = mathRange();
    // With the lesson list cleared, loading goes by TopicList within ClassTermList, and every
    // candidate's lesson key starts with the 0301 term.
    topics.LessonList.clear();
    topics.TopicList = QStringLiteral("'001'");
    topics.ClassTermList = QStringLiteral("'0301'");
    typeRow(1, QStringLiteral("38"), QStringLiteral("選擇題"), { 0, 0, 0, 0 }, { 0, 0, 0, 0 });
    ASSERT_TRUE(lists.loadTypeQuestions(*connection, topics, QStringLiteral("38")));
    EXPECT_GT(candidates.rowCount(), 2);
    for (int row = 1; row < candidates.rowCount(); ++row)
        EXPECT_TRUE(candidates.cell(ColLessonKey, row).startsWith(QStringLiteral("0301")));

    // A shared-test key also finds the questions attached to it through quesrange.
    RangeBlock shared = mathRange();
    shared.SubjCode = QStringLiteral("CH");
    // The '#' key is passed as it stands as the lesson list; the result must include 1CH0000061.
    shared.LessonList = QStringLiteral("'03#101'");
    lists.clearQuestionLists();
    typeRow(1, QStringLiteral("55"), QStringLiteral("選擇題"), { 0, 0, 0, 0 }, { 0, 0, 0, 0 });
    ASSERT_TRUE(lists.loadTypeQuestions(*connection, shared, QStringLiteral("55")));
    EXPECT_TRUE(column(candidates, ColKey).contains(QStringLiteral("1CH0000061")));
}

TEST(PaperPreviewPlan, HeadingsAndNumbersOverTheWholePaper)
{
    // Builds n selection lines of one type with numbers Q<type>0, Q<type>1, …, all with the same
    // lesson, difficulty and answer count.
    const auto lines = [](const char* type, int n) {
        QStringList out;
        for (int i = 0; i < n; ++i)
            out << QStringLiteral("%1,Q%1%2,0301,A,01").arg(QString::fromLatin1(type)).arg(i);
        return out;
    };
    // 11 and 12 share the heading 一、語文常識; 21's heading is its type name; 31 has no lines; 41 follows.
    const QStringList types = { QStringLiteral("11,選擇題,語文常識"), QStringLiteral("12,注音寫國字,語文常識"),
        QStringLiteral("21,閱讀測驗一二三四五六七八九十一二三,閱讀測驗一二三四五六七八"), QStringLiteral("31,照樣造句,照樣造句"),
        QStringLiteral("41,作文,作文") };
    // There are 15+10+15+1 = 41 lines. Type 31 has no lines, so it takes no heading numeral, and
    // 41 is the third heading.
    const QStringList selection = lines("11", 15) + lines("12", 10) + lines("21", 15) + lines("41", 1);
    const auto plan = PaperPreviewPlan::entries(types, selection);
    ASSERT_EQ(plan.size(), 41u);
    // These counts fit 20 entries a page rounded up: 41 gives 3 pages, 40 gives 2 and 0 gives 0.
    EXPECT_EQ(PaperPreviewPlan::pageCount(41), 3);
    EXPECT_EQ(PaperPreviewPlan::pageCount(40), 2);
    EXPECT_EQ(PaperPreviewPlan::pageCount(0), 0);
    EXPECT_EQ(plan[0].heading, QStringLiteral("一、語文常識"));
    EXPECT_EQ(plan[15].heading, QString()); // 12 joins 11's heading and numbering
    EXPECT_EQ(plan[15].number, 16);
    // Page 2 starts inside type 12: no heading there, the numbering goes on.
    EXPECT_EQ(plan[20].heading, QString());
    EXPECT_EQ(plan[20].number, 21);
    // Type 21 starts at entry 25 (15+10); its heading uses the full type name rather than the
    // shorter third field, and numbering restarts at 1.
    EXPECT_EQ(plan[25].heading, QStringLiteral("二、閱讀測驗一二三四五六七八九十一二三"));
    EXPECT_EQ(plan[25].number, 1);
    EXPECT_EQ(plan[40].heading, QStringLiteral("三、作文"));
    // line is the entry's index in the selection.
    EXPECT_EQ(plan[40].line, 40);
}

TEST(PaperHandOver, SelectionInTypeOrderAndTableRows)
{
    const QStringList lines = { "31,B1,0301,A,01", "11,A1,0301,A,01", "31,B2,0301,B,02", "99,X,0301,A,01", "11,A2,0301,C,01" };
    // Lines are grouped in the given type order, keeping their order within a type; type 99 is not
    // in the order and is dropped.
    EXPECT_EQ(PaperHandOver::reorderByTypes(lines, { "11", "31" }),
        QStringList({ "11,A1,0301,A,01", "11,A2,0301,C,01", "31,B1,0301,A,01", "31,B2,0301,B,02" }));

    // A 33-cell row filled only at the indexes the mapping reads; every other cell stays empty.
    QStringList typeRow(33);
    typeRow[0] = QStringLiteral("語文常識");
    typeRow[1] = QStringLiteral("選擇題");
    typeRow[4] = QStringLiteral("3");
    typeRow[5] = QStringLiteral("03");
    typeRow[10] = QStringLiteral("11");
    typeRow[17] = QStringLiteral("2");
    typeRow[22] = QStringLiteral("2.5");
    typeRow[27] = QStringLiteral("1");
    // The mapping fills the 16 table columns from indexes 4, 5, 10, 17, 22 and 27 of the wide row.
    // Empty source cells come out as "0" for the D pick and as "" for the per-answer score.
    const QStringList row = PaperHandOver::paperTypeRow(typeRow);
    ASSERT_EQ(row.size(), 16);
    EXPECT_EQ(row[P::ColQuesCount], "3");
    EXPECT_EQ(row[P::ColAnsCount], "3");
    EXPECT_EQ(row[P::ColTypeCode], "11");
    EXPECT_EQ(row[P::ColPickQuesA], "2");
    EXPECT_EQ(row[P::ColPickQuesD], "0");
    EXPECT_EQ(row[P::ColScorePerQues], "2.5");
    EXPECT_EQ(row[P::ColScorePerAns], "");
    EXPECT_EQ(row[P::ColMainTypeCode], "1");
    // With main types the selector text joins cells 0 and 1 with '-'; without them it is cell 1
    // alone.
    EXPECT_EQ(PaperHandOver::selectorText(typeRow, true), QStringLiteral("語文常識-選擇題"));
    EXPECT_EQ(PaperHandOver::selectorText(typeRow, false), QStringLiteral("選擇題"));
}
