/*
 * Checks the one-step draw of OneStep. It starts with the pure helpers, which split a question
 * count over difficulties, turn percentage shares into counts, count the answers written for a
 * drawn question and choose a layout code. It then runs PickQuestions and DrawPaper against a bank
 * that the fixture creates in the test's application folder. The fixture fills CodeQuesType, and
 * each test adds its own shares to CodeExamAutoSet and its own questions to QuesMaster before
 * drawing. Draws run their SQL through a StatementRunner, so one test wraps the real runner to
 * fail a chosen statement. Drawn questions come back as CSV lines read with GetCsvField: field 1
 * is the type, 2 the question number, 3 the lesson key, 4 the difficulty and 5 the answer count.
 */
#include "compose/OneStepOutput.h"
#include "range/OneStepDraw.h"

#include "common/Database.h"
#include "common/PaperTypeTable.h"
#include "common/TextHelpers.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "support/TestContext.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace OneStep;

// In every row A and C are equal, B takes what is left and D is zero, so the three add up to k: 5
// gives 1/3/1, 2 gives 1/0/1 and 20 gives 6/8/6.
TEST(OneStepSplit, PickerSplitsByDifficulty)
{
    struct Case
    {
        int k, a, b, c;
    };
    const Case cases[] = { { 0, 0, 0, 0 }, { 1, 0, 1, 0 }, { 2, 1, 0, 1 }, { 3, 1, 1, 1 }, { 4, 1, 2, 1 },
        { 5, 1, 3, 1 }, { 6, 2, 2, 2 }, { 7, 2, 3, 2 }, { 8, 2, 4, 2 }, { 9, 3, 3, 3 }, { 10, 3, 4, 3 },
        { 12, 4, 4, 4 }, { 15, 4, 7, 4 }, { 20, 6, 8, 6 } };
    for (const Case& c : cases) {
        const DifficultyCounts split = PickerSplit(c.k);
        EXPECT_EQ(split, (DifficultyCounts { c.a, c.b, c.c, 0 })) << "k = " << c.k;
    }
}

// Each count is its share of n, truncated: 50, 30 and 20 percent of 15 are 7.5, 4.5 and 3, giving
// 7, 4 and 3, and 33 percent of 20 is 6.6, giving 6. The counts need not add up to n. A list
// without any nonzero share yields an empty list rather than zeros.
TEST(OneStepSplit, ShareCountsTruncate)
{
    struct Case
    {
        QList<int> shares;
        int n;
        QList<int> counts;
    };
    const Case cases[] = {
        { { 50, 30, 20 }, 15, { 7, 4, 3 } },
        { { 30, 30, 40 }, 20, { 6, 6, 8 } },
        { { 33, 33, 34 }, 20, { 6, 6, 6 } },
        { { 60, 40 }, 1, { 0, 0 } },
        { { 0, 0 }, 10, {} }, // no share: no paper can be counted out
        { {}, 10, {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShareCounts(c.shares, c.n), c.counts) << c.n;
}

// The result is two digits. A quick draw pads the stored count (3 gives 03), direct output gives
// 01 for types 01 and 02 whatever is stored, and a three-digit count keeps its last two digits
// (123 gives 23).
TEST(OneStepSplit, AnswerCountOfDrawnQuestions)
{
    struct Case
    {
        Picker picker;
        const char* type;
        const char* ansNum;
        const char* nn;
    };
    const Case cases[] = {
        { Picker::Quick, "01", "3", "03" },
        { Picker::Quick, "03", "12", "12" },
        { Picker::Direct, "01", "4", "01" }, // the first two types always count one answer
        { Picker::Direct, "02", "0", "01" },
        { Picker::Direct, "03", "4", "04" },
        { Picker::Direct, "05", "123", "23" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(DrawnAnswerCount(c.picker, c.type, c.ansNum), c.nn) << c.type << " " << c.ansNum;
}

// The code depends on whether a CodeSubject row was found, the number of books, the level and the
// subject. SO gives 4, 1 and 2 for one, two and three books, and MA gives 5 and 2 for one and two.
// EN with two books gives 1 on level 2 but 2 on level 1.
TEST(OneStepSplit, LayoutFollowsTheSubject)
{
    struct Case
    {
        bool found;
        int books;
        const char* level;
        const char* subject;
        const char* layout;
    };
    const Case cases[] = {
        { false, 0, "1", "SO", "5" }, // no CodeSubject row
        { true, 1, "1", "SO", "4" },
        { true, 1, "1", "MA", "5" },
        { true, 2, "1", "SO", "1" },
        { true, 2, "1", "MA", "2" },
        { true, 3, "1", "SO", "2" },
        { true, 1, "1", "LI", "1" }, // the life curriculum is horizontal whatever its books
        { true, 2, "2", "EN", "1" },
        { true, 2, "1", "EN", "2" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(OneStep::LayoutCodeFor(c.found, c.books, c.level, c.subject), c.layout) << c.subject << c.books;
}

namespace {

/// A small bank: subject "NA" of level "1" with the types 01, 02, 03 and whatever questions a test adds.
class OneStepDrawTest : public TestContext
{
protected:
    void SetUp() override
    {
        TestContext::SetUp();
        // The database folder is made before the connection opens DatabasePath() with
        // Missing::Create.
        QDir(appDir()).mkpath(QStringLiteral("database"));
        connection = std::make_unique<db::Connection>(DatabasePath(), db::Connection::Missing::Create);
        CreateSchema(*connection);
        // Type 01 has a main type and its description, while types 02 and 03 have neither; the
        // paper table tests rely on both cases. QUES_TYPE_SEQ reuses %1 unquoted, so each type's
        // sequence is its own number.
        for (const auto& [type, desc, main, mainDesc] : { std::tuple { "01", "選擇題", "M1", "基礎題" },
                 std::tuple { "02", "是非題", "", "" }, std::tuple { "03", "填充題", "", "" } }) {
            exec(QStringLiteral("INSERT INTO CodeQuesType (SCHO_GRD, SUBJ_CODE, QUES_TYPE, QUES_TYPE_SEQ, "
                                "QUES_TYPE_DESC, MAIN_QUES_TYPE, MAIN_QUES_TYPE_DESC) VALUES ('1', 'NA', '%1', %1, "
                                "'%2', '%3', '%4')")
                     .arg(QString::fromUtf8(type), QString::fromUtf8(desc), QString::fromUtf8(main),
                         QString::fromUtf8(mainDesc)));
        }
        // The runner is made only after the schema and types are in place, and it stays bound to
        // this connection.
        run = QueryRunner(*connection);
    }
    void TearDown() override
    {
        // The connection is released before the base TearDown, so the bank is no longer open when
        // the context is torn down.
        connection.reset();
        TestContext::TearDown();
    }

    void exec(const QString& sql) { db::Query(*connection, sql).execSql(); }

    // The values go in table order: level, subject, type, percentage and sequence. Direct output
    // orders the paper's types by this sequence.
    void share(const char* type, int perc, int seq)
    {
        exec(QStringLiteral("INSERT INTO CodeExamAutoSet VALUES ('1', 'NA', '%1', %2, %3)")
                 .arg(QString::fromUtf8(type))
                 .arg(perc)
                 .arg(seq));
    }

    /// `count` questions of a type and difficulty in lesson `lesson` of book class term `classTerm`.
    void questions(const char* type, const char* difficulty, int count, const QString& classTerm = "1001",
        const QString& lesson = "01", int answers = 2)
    {
        // Question numbers are Q plus the fixture-wide serial padded to five digits, so every
        // question of a test has its own number even across calls. The lesson key a draw sees is
        // the class term plus the lesson, 100101 by default.
        for (int i = 0; i < count; ++i) {
            exec(
                QStringLiteral("INSERT INTO QuesMaster (QUES_NO, SCHO_GRD, SUBJ_CODE, CLASS_TERM, LESN_NUM, QUES_TYPE, "
                               "DIFC_CODE, ANS_NUM) VALUES ('Q%1', '1', 'NA', '%2', '%3', '%4', '%5', %6)")
                    .arg(++serial, 5, 10, QLatin1Char('0'))
                    .arg(classTerm, lesson, QString::fromUtf8(type), QString::fromUtf8(difficulty))
                    .arg(answers));
        }
    }

    DrawRequest request(int n, Picker picker = Picker::Quick) const
    {
        DrawRequest r;
        r.picker = picker;
        r.schoGrd = QStringLiteral("1");
        r.subjCode = QStringLiteral("NA");
        // A quick draw names full lesson keys. Direct output names the book key 10101 with
        // bookKeys set, which the direct picker test shows matching class terms 1001 and 1031
        // alike. Only direct output gets a score per question.
        r.lessonList = picker == Picker::Quick ? QStringLiteral("'100101'") : QStringLiteral("'10101'");
        r.bookKeys = picker == Picker::Direct;
        r.scorePerQuestion = picker == Picker::Direct ? QStringLiteral("5") : QString();
        r.questionCount = n;
        return r;
    }

    // Counts the lines for each value of one CSV field, for example per difficulty with field 4.
    static QMap<QString, int> perField(const QStringList& lines, int field)
    {
        QMap<QString, int> counts;
        for (const QString& line : lines)
            ++counts[GetCsvField(line, field)];
        return counts;
    }

    // A repeated question number in field 2 makes the set smaller than the list; the lines are
    // printed on failure.
    static void expectDistinct(const QStringList& lines)
    {
        QSet<QString> numbers;
        for (const QString& line : lines)
            numbers.insert(GetCsvField(line, 2));
        EXPECT_EQ(numbers.size(), lines.size()) << lines.join(' ').toStdString();
    }

    std::unique_ptr<db::Connection> connection;
    StatementRunner run;
    // Feeds the question numbers; only questions() advances it.
    int serial = 0;
};

} // namespace

TEST_F(OneStepDrawTest, PickerTopsUpFromOtherDifficultiesWithoutRepeats)
{
    // Fourteen questions in all, three of them of difficulty D, which gets no share in the split.
    questions("03", "A", 5);
    questions("03", "B", 1);
    questions("03", "C", 5);
    questions("03", "D", 3);
    struct Case
    {
        int k;
        int lines;
        int b;
    };
    // k = 5 asks 1/3/1: B has one question, the top-up brings the type to 5 from the others.
    const Case cases[] = { { 0, 0, 0 }, { 1, 1, 1 }, { 5, 5, 1 }, { 14, 14, 1 }, { 20, 14, 1 } };
    // Each case draws into a new Selection from the same bank. With k = 1 the draw asks for one B.
    // With 14 it takes every question, the three D ones included. With 20 it returns the 14 there
    // are, and PickQuestions still succeeds. B never gets more than the one question it has.
    for (const Case& c : cases) {
        Selection selection;
        EXPECT_TRUE(PickQuestions(run, request(20), c.k, QStringLiteral("03"), selection));
        EXPECT_EQ(selection.lines.size(), c.lines) << c.k;
        EXPECT_EQ(perField(selection.lines, 4).value(QStringLiteral("B")), c.b) << c.k;
        expectDistinct(selection.lines);
    }
}

TEST_F(OneStepDrawTest, PickerDrawsEachDifficultyItsShare)
{
    questions("03", "A", 10);
    questions("03", "B", 10);
    questions("03", "C", 10);
    Selection selection;
    // Ten is split 3/4/3, as PickerSplit(10) gives, and every difficulty has enough questions to
    // cover its share.
    ASSERT_TRUE(PickQuestions(run, request(20), 10, QStringLiteral("03"), selection));
    const QMap<QString, int> byDifficulty = perField(selection.lines, 4);
    EXPECT_EQ(byDifficulty.value("A"), 3);
    EXPECT_EQ(byDifficulty.value("B"), 4);
    EXPECT_EQ(byDifficulty.value("C"), 3);
    ASSERT_FALSE(selection.lines.isEmpty());
    // A quick draw writes the type, the full lesson key 100101 and the answer count, padded from
    // ANS_NUM 2 to 02.
    EXPECT_EQ(GetCsvField(selection.lines.first(), 1), "03");
    EXPECT_EQ(GetCsvField(selection.lines.first(), 3), "100101");
    EXPECT_EQ(GetCsvField(selection.lines.first(), 5), "02");
}

TEST_F(OneStepDrawTest, DirectPickerReadsBookKeysAndLeavesOutSources)
{
    // Science: sources 2 and 4 are left out by direct output only; book keys match every other source.
    questions("01", "B", 1, "1001", "01", 3);
    // All five questions have ANS_NUM 3: four lesson-01 questions of terms 1001, 1031, 1021 and
    // 1041, and one lesson-02 question.
    questions("01", "B", 1, "1031", "01", 3);
    questions("01", "B", 1, "1021", "01", 3);
    questions("01", "B", 1, "1041", "01", 3);
    questions("01", "B", 1, "1001", "02", 3); // another lesson
    struct Case
    {
        Picker picker;
        QString lessons;
        bool bookKeys;
        int lines;
        QString nn;
    };
    // A quick draw with the four full keys gets the four lesson-01 questions and answer count 03.
    // Direct output with the book key gets only terms 1001 and 1031. Direct output without book
    // keys matches the one full key 100101. Direct output writes 01 for type 01, as
    // DrawnAnswerCount does.
    const Case cases[] = {
        { Picker::Quick, "'100101','103101','102101','104101'", false, 4, "03" },
        { Picker::Direct, "'10101'", true, 2, "01" },
        { Picker::Direct, "'100101'", false, 1, "01" }, // the practice run's full keys
    };
    for (const Case& c : cases) {
        DrawRequest r = request(10, c.picker);
        r.lessonList = c.lessons;
        r.bookKeys = c.bookKeys;
        Selection selection;
        ASSERT_TRUE(PickQuestions(run, r, 9, QStringLiteral("01"), selection));
        EXPECT_EQ(selection.lines.size(), c.lines) << c.lessons.toStdString();
        for (const QString& line : std::as_const(selection.lines)) {
            EXPECT_EQ(GetCsvField(line, 5), c.nn) << line.toStdString();
            if (c.picker == Picker::Direct) {
                // The first four characters of the lesson key are the class term, and terms 1021
                // and 1041 are checked never to appear in direct output.
                EXPECT_FALSE(QStringList({ "1021", "1041" }).contains(GetCsvField(line, 3).left(4)));
            }
        }
    }
}

TEST_F(OneStepDrawTest, MathematicsLeavesOutChallengeQuestionsInDirectOutput)
{
    // Moves every type to MA so that type 03 exists for the mathematics questions.
    exec("UPDATE CodeQuesType SET SUBJ_CODE = 'MA'");
    for (const char* term : { "1001", "1091" })
        exec(QStringLiteral("INSERT INTO QuesMaster (QUES_NO, SCHO_GRD, SUBJ_CODE, CLASS_TERM, LESN_NUM, QUES_TYPE, "
                            "DIFC_CODE, ANS_NUM) VALUES ('M%1', '1', 'MA', '%1', '01', '03', 'A', 1)")
                 .arg(QString::fromLatin1(term)));
    for (const Picker picker : { Picker::Quick, Picker::Direct }) {
        DrawRequest r = request(5, picker);
        r.subjCode = QStringLiteral("MA");
        r.lessonList = picker == Picker::Quick ? QStringLiteral("'100101','109101'") : QStringLiteral("'10101'");
        Selection selection;
        ASSERT_TRUE(PickQuestions(run, r, 5, QStringLiteral("03"), selection));
        // Term 1091 is a source-9 term: a quick draw takes it, direct output does not, and both
        // take the term 1001 question.
        EXPECT_EQ(selection.numbers.contains("M1091"), picker == Picker::Quick);
        EXPECT_TRUE(selection.numbers.contains("M1001"));
    }
}

TEST_F(OneStepDrawTest, PaperFollowsTheSharesAndTopsUpTheFirstTypes)
{
    // The sequences run opposite to the type codes, so the quick and direct orders can be told
    // apart.
    share("01", 50, 3);
    share("02", 30, 2);
    share("03", 20, 1);
    for (const char* type : { "01", "02", "03" }) {
        for (const char* d : { "A", "B", "C" })
            questions(type, d, 6);
    }
    // Every type has 18 questions, six of each of A, B and C, so no share falls short.
    const Draw draw = DrawPaper(run, request(15));
    ASSERT_EQ(draw.outcome, DrawOutcome::Drawn);
    ASSERT_EQ(draw.lines.size(), 15);
    expectDistinct(draw.lines);
    // 7, 4 and 3 by the shares; the one left over goes to the first type.
    const QMap<QString, int> byType = perField(draw.lines, 1);
    EXPECT_EQ(byType.value("01"), 8);
    EXPECT_EQ(byType.value("02"), 4);
    EXPECT_EQ(byType.value("03"), 3);

    using namespace PaperTypeTable;
    ASSERT_EQ(draw.table.size(), 3);
    const QStringList first = draw.table.first();
    // Type 01 with its main type: 8 questions and 16 answers (two per question), its main type's
    // description first and its code M1.
    EXPECT_EQ(first,
        (QStringList { "基礎題", "選擇題", "8", "16", "01", "0", "0", "0", "0", "0", "50", "", "", "M1", "", "" }));
    EXPECT_EQ(draw.table[1][ColMainTypeDesc], "是非題"); // no main type: the type's own name, twice
    EXPECT_EQ(draw.table[1][ColMainTypeCode], "是非題");
    // Type 03 got 3 questions of two answers each.
    EXPECT_EQ(draw.table[2][ColQuesCount], "3");
    EXPECT_EQ(draw.table[2][ColAnsCount], "6");

    // Direct output orders the types by the settings' own order and scores every question.
    const Draw direct = DrawPaper(run, request(15, Picker::Direct));
    ASSERT_EQ(direct.outcome, DrawOutcome::Drawn);
    QStringList order;
    for (const QStringList& row : direct.table) {
        order << row[ColTypeCode];
        EXPECT_EQ(row[ColScorePerQues], "5");
    }
    // The types come in ascending sequence: 03 has 1, 02 has 2 and 01 has 3.
    EXPECT_EQ(order, (QStringList { "03", "02", "01" }));
}

TEST_F(OneStepDrawTest, TypeWithoutQuestionsLosesItsRow)
{
    // Type 01 has no questions at all, while type 02 has 12, so all ten questions of the paper
    // come from type 02.
    share("01", 50, 1);
    share("02", 50, 2);
    questions("02", "B", 12);
    const Draw draw = DrawPaper(run, request(10));
    ASSERT_EQ(draw.outcome, DrawOutcome::Drawn);
    ASSERT_EQ(draw.table.size(), 1);
    EXPECT_EQ(draw.table.first()[PaperTypeTable::ColTypeCode], "02");
    // The row's count is the whole paper, so type 02 takes over the empty type's share.
    EXPECT_EQ(draw.table.first()[PaperTypeTable::ColQuesCount], "10");
}

TEST_F(OneStepDrawTest, PassesEndAfterElevenRounds)
{
    share("01", 50, 1);
    share("02", 50, 2);
    // Only type 01 has questions, so the passes must make up type 02's half.
    questions("01", "B", 40);
    struct Case
    {
        int n;
        DrawOutcome outcome;
        int lines;
    };
    // Half of N by the shares, then one question a pass: 10 + 11 reaches 20 and 21, but 12 + 11 falls short of 24.
    const Case cases[]
        = { { 20, DrawOutcome::Drawn, 20 }, { 21, DrawOutcome::Drawn, 21 }, { 24, DrawOutcome::Short, 23 } };
    for (const Case& c : cases) {
        const Draw draw = DrawPaper(run, request(c.n));
        // A Short draw still returns the lines it got, 23 out of 24.
        EXPECT_EQ(draw.outcome, c.outcome) << c.n;
        EXPECT_EQ(draw.lines.size(), c.lines) << c.n;
        expectDistinct(draw.lines);
    }
}

TEST_F(OneStepDrawTest, DrawStopsWithoutSharesOrOnAFailedStatement)
{
    questions("01", "B", 5);
    // Both no CodeExamAutoSet row at all and one row at 0 percent stop as NoShares, matching
    // ShareCounts giving nothing for zero shares.
    EXPECT_EQ(DrawPaper(run, request(5)).outcome, DrawOutcome::NoShares);
    share("01", 0, 1);
    EXPECT_EQ(DrawPaper(run, request(5)).outcome, DrawOutcome::NoShares);

    exec("UPDATE CodeExamAutoSet SET QUES_PERC = 100");
    // The fill-up fails: the picker's statements answer, the first whole-type statement after them does not.
    int wholeType = 0;
    // The wrapper passes each statement to the real runner except the second one that reads
    // QuesMaster without LIMIT. wholeType is captured by reference, so the count carries across
    // calls.
    const StatementRunner failing = [&](const BoundStatement& s) -> std::optional<QList<QStringList>> {
        if (!s.sql.contains("LIMIT") && s.sql.contains("QuesMaster") && ++wholeType == 2)
            return std::nullopt;
        return run(s);
    };
    // Eight questions asked against five in the bank leaves the share short, so the draw reaches
    // the failing statement; a nullopt from the runner ends as Failed, not Short.
    const Draw draw = DrawPaper(failing, request(8));
    EXPECT_EQ(draw.outcome, DrawOutcome::Failed);
}
