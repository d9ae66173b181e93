/*
 * Runs the DrawQueries statements, TypeFill and PercentageDraw against the fixture bank.
 * Everything goes through a StatementRunner built on a connection that this fixture opens on the
 * bank's file. Tests check both that each statement opens and that the counts and drawn lines
 * match what the fixture's numbers, levels and lessons predict.
 */
#include "ComposeFixture.h"

#include "common/Database.h"
#include "common/TypeGridColumns.h"
#include "compose/PercentageDraw.h"
#include "compose/TypeFill.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "support/QtPrinters.h"

class DrawQueriesTest : public ComposeFixture
{
protected:
    // ComposeFixture::SetUp writes the bank through its own connection. This fixture's connection
    // is then pointed at the same file and opened, and only after that is the runner built on it.
    void SetUp() override
    {
        ComposeFixture::SetUp();
        connection.setDatabasePath(DatabasePath());
        connection.open();
        run = QueryRunner(connection);
    }

    // This is the topic form of the MA range: no lessons, topic '001', and class terms that
    // include '99#7' (9907 with its third character replaced) so the 9907 question is reachable by
    // topic.
    static RangeBlock topicRange()
    {
        RangeBlock range = lessonRange();
        range.ComposeMode = QStringLiteral("4");
        range.LessonList.clear();
        range.TopicList = QStringLiteral("'001'");
        range.ClassTermList = QStringLiteral("'1101','99#7'");
        return range;
    }

    /// The rows of a statement; fails the test when it does not open.
    QList<QStringList> rows(const BoundStatement& statement)
    {
        // A failed run yields no value. The expectation prints the SQL, and an empty list is
        // returned so the caller's checks continue.
        const auto result = run(statement);
        EXPECT_TRUE(result) << statement.sql.toStdString();
        return result.value_or(QList<QStringList>());
    }

    db::Connection connection;
    StatementRunner run;
};

// This test only asserts that each statement opens, for five range forms: the fixture range with
// its shared copy, a plain lesson list, mobile lessons, topics and mobile topics. Row counts are
// not checked here.
TEST_F(DrawQueriesTest, EveryStatementOpensInEveryForm)
{
    RangeBlock plain = lessonRange();
    plain.LessonList = QStringLiteral("'110101','110102'");
    RangeBlock mobile = lessonRange();
    mobile.ComposeMode = QStringLiteral("8");
    RangeBlock mobileTopic = topicRange();
    mobileTopic.ComposeMode = QStringLiteral("8");
    mobileTopic.TopicList = QStringLiteral("'001'");
    for (const RangeBlock& range : { lessonRange(), plain, mobile, topicRange(), mobileTopic }) {
        SCOPED_TRACE((range.LessonList + QLatin1Char('|') + range.ClassTermList + QLatin1Char('|') + range.ComposeMode).toStdString());
        rows(DrawQueries::chapterStatistics(range));
        rows(DrawQueries::typeAvailability(range, true));
        rows(DrawQueries::questionCountDraw(range, QStringLiteral("01"), QStringLiteral("B"), 2));
        rows(DrawQueries::answerCountDraw(range, QStringLiteral("01"), QStringLiteral("B")));
        rows(DrawQueries::answerCountDraw(range, QStringLiteral("01"), QString()));
        // A chapter code is characters 1–2 and 4 of the class term followed by the lesson. So
        // 1101/01 gives 11101 and 9907/01 gives 99701: one plain chapter and one shared-book
        // chapter are weighted.
        for (const auto& [weighting, code] : { std::pair { Weighting::Chapter, QStringLiteral("11101") },
                 std::pair { Weighting::Chapter, QStringLiteral("99701") }, std::pair { Weighting::Difficulty, QStringLiteral("A") },
                 std::pair { Weighting::Type, QStringLiteral("02") } })
            rows(DrawQueries::weightedDraw(range, weighting, code, 3));
    }
    rows(DrawQueries::quesrangeLessons(QStringLiteral("1MA9900001"), {}));
    rows(DrawQueries::ownLesson(QStringLiteral("1MA9900001")));
    // The draws must not have put anything into the context's shown messages.
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(DrawQueriesTest, SharedLessonsReachOnlyTheSubjectsQuestions)
{
    // Type 01, level B returns five questions: the four B questions of book 1101 plus 1MA9900001,
    // reached through its quesrange row and '11#101'. 1NA0000001 has the same quesrange lesson key
    // but belongs to another subject, so it must stay out. The limit of 50 is above the count, so
    // all five come back.
    const auto drawn = rows(DrawQueries::questionCountDraw(lessonRange(), QStringLiteral("01"), QStringLiteral("B"), 50));
    EXPECT_EQ(drawn.size(), 5);
    QStringList numbers;
    for (const QStringList& row : drawn)
        numbers << row[0];
    EXPECT_TRUE(numbers.contains(QStringLiteral("1MA9900001")));
    EXPECT_FALSE(numbers.join(QString()).contains(QStringLiteral("1NA")));

    RangeBlock noShared = lessonRange();
    noShared.LessonList = QStringLiteral("'110101','110102'");
    // Without the '11#101' copy the shared question drops out, leaving 4.
    EXPECT_EQ(rows(DrawQueries::questionCountDraw(noShared, QStringLiteral("01"), QStringLiteral("B"), 50)).size(), 4);
    // Level A holds four type-01 questions, so a limit of 3 must cut the result to 3.
    EXPECT_EQ(rows(DrawQueries::questionCountDraw(lessonRange(), QStringLiteral("01"), QStringLiteral("A"), 3)).size(), 3);
}

TEST_F(DrawQueriesTest, TopicAndMobileForms)
{
    // In the topic form, rows holds row 0 plus one row per MA type. Type 01's available B count is
    // 5: four from 1101 plus the 9907 one. The total is 25: the 24 questions of book 1101 plus one
    // of 9907.
    TypeFillResult fill = TypeFill::fill(topicRange(), run, false, false);
    ASSERT_EQ(fill.rows.size(), 4);
    EXPECT_EQ(fill.rows[1][TypeGrid::ColAvailQuesB], QStringLiteral("5"));
    EXPECT_EQ(fill.totalAvailable, 25);

    // Marking only type 03 for the web makes the mobile form keep just that type. That leaves one
    // type row after row 0 and one chapter, since every type-03 question sits in lesson 01.
    db::Query mark(connection, QStringLiteral("UPDATE CodeQuesType SET WEB_MARK = 'Y' WHERE SUBJ_CODE = 'MA' AND QUES_TYPE = '03'"));
    mark.execSql();
    RangeBlock mobile = lessonRange();
    mobile.ComposeMode = QStringLiteral("8");
    fill = TypeFill::fill(mobile, run, false, false);
    ASSERT_EQ(fill.rows.size(), 2);
    EXPECT_EQ(fill.rows[1][TypeGrid::ColTypeCode], QStringLiteral("03"));
    EXPECT_EQ(fill.chapters.size(), 1);
    // Asking for 5 level-A questions gets only 1MA0000020, the single type-03 A question. A drawn
    // line holds type, number, lesson key, level and a two-digit answer count.
    EXPECT_EQ(PercentageDraw::draw(mobile, run, Weighting::Difficulty, { { QStringLiteral("A"), QStringLiteral("5") } })
                  .lines,
        QStringList { QStringLiteral("03,1MA0000020,110101,A,04") });
}

TEST_F(DrawQueriesTest, WeightedDrawsAndChapterCounts)
{
    // Asking for 3 from chapter 99701 returns only its one question, reported under its own lesson
    // 990701.
    const WeightedDrawResult shared
        = PercentageDraw::draw(lessonRange(), run, Weighting::Chapter, { { QStringLiteral("99701"), QStringLiteral("3") } });
    EXPECT_EQ(shared.lines, QStringList { QStringLiteral("01,1MA9900001,990701,B,01") });
    // Type 02 asks for 2, type 03 for 0 and type 01 gives empty text. Only two lines come back,
    // and the draw is not marked failed.
    const WeightedDrawResult byType = PercentageDraw::draw(lessonRange(), run, Weighting::Type,
        { { QStringLiteral("02"), QStringLiteral("2") }, { QStringLiteral("03"), QStringLiteral("0") },
            { QStringLiteral("01"), QString() } });
    EXPECT_EQ(byType.lines.size(), 2);
    EXPECT_FALSE(byType.failed);

    const QStringList lines = {
        QStringLiteral("01,1MA0000000,110101,A,01"),  // its own chapter
        QStringLiteral("01,1MA9900001,990701,B,01"),  // a 99 key: its quesrange lesson
        QStringLiteral("01,1MA0000001,120101,A,01"),  // not a chapter: its own lesson
        QStringLiteral("01,1ZZ0000001,120101,A,01"),  // unknown: not counted
    };
    int total = 0;
    // Chapter 11101 counts the 1MA0000000 line and the 1MA9900001 line, which maps through
    // quesrange to 110101. 1MA0000001 (odd serial, lesson 02) counts for 11102 through its own
    // lesson. 1ZZ0000001 is not in the bank, so the total is 3, not 4.
    const QList<int> counts = PercentageDraw::countChapters(lines, { QStringLiteral("11101"), QStringLiteral("11102") },
        lessonRange(), run, &total);
    EXPECT_EQ(counts, (QList<int> { 2, 1 }));
    EXPECT_EQ(total, 3);
}

TEST_F(DrawQueriesTest, ChapterRowsAreOnePerLessonCodeAcrossSources)
{
    // Source 5 of book 1101 names lesson 01 differently: one chapter row all the same, and a redraw that asks
    // each chapter for everything it holds draws each question once.
    connection.executeScript(QStringLiteral("INSERT INTO CodeChapter (SCHO_GRD, SUBJ_CODE, CLASS_TERM, LESN_NUM, LESN_NAME, LESN_DESC) VALUES"
                       " ('1', 'MA', '1151', '01', '第一課（乙版）', '數數看');"
                       "INSERT INTO QuesMaster (QUES_NO, SCHO_GRD, SUBJ_CODE, CLASS_TERM, LESN_NUM, QUES_TYPE, DIFC_CODE,"
                       " ANS_NUM, QUES_TOPIC, QUES_DATE) VALUES"
                       " ('1MA5100001', '1', 'MA', '1151', '01', '01', 'A', 1, '001', ''),"
                       " ('1MA5100002', '1', 'MA', '1151', '01', '03', 'B', 4, '001', '')"));
    RangeBlock range = lessonRange();
    // Book 1151 reduces to the same chapter code as 1101 ('11' + '1' + '01' = 11101). The two
    // books differ only in their third character.
    range.LessonList = QStringLiteral("'110101','115101','110102'");

    const TypeFillResult fill = TypeFill::fill(range, run, false, false);
    QStringList chapters;
    QList<WeightRequest> everything;
    for (const ChapterAvailability& chapter : fill.chapters) {
        chapters << chapter.code + QLatin1Char(':') + chapter.label + QLatin1Char(':') + chapter.available;
        everything.append({ chapter.code, chapter.available });
    }
    // Each chapter holds 13 questions. Lesson 01 has six type-01 A–C questions, two D, three type
    // 03 and the two 1151 questions. Lesson 02 has six type-01, six type-02 and 1MA0000105. The
    // first chapter shows its description; the second, whose description is empty, shows its name.
    EXPECT_EQ(chapters, (QStringList { "11101:數一數:13", "11102:第二課:13" }));

    // Asking each chapter for everything it holds must draw all 26 questions, with none drawn
    // twice; the duplicate removal below checks this.
    const WeightedDrawResult drawn = PercentageDraw::draw(range, run, Weighting::Chapter, everything);
    EXPECT_EQ(drawn.lines.size(), 26);
    QStringList numbers;
    for (const QString& line : drawn.lines)
        numbers << line.section(QLatin1Char(','), 1, 1);
    numbers.removeDuplicates();
    EXPECT_EQ(numbers.size(), drawn.lines.size());
}

TEST_F(DrawQueriesTest, RangeLessonOfQuestion)
{
    const QStringList lines = {
        QStringLiteral("01,1MA9900001,990701,B,01"),  // 99 book outside the class terms: looked up
        QStringLiteral("01,1MA0000000,110101,A,01"),  // not a 99 key
        QStringLiteral("01,1MA9900002,990701,B,01"),  // no quesrange row: stays
    };
    RangeBlock range = lessonRange();
    // Only the first line is rewritten: its 99 book is outside the range's class terms and it has
    // a quesrange row, so its lesson becomes 110101.
    EXPECT_EQ(TypeFill::rangeLessonOfQuestion(lines, range, run),
        (QStringList { "01,1MA9900001,110101,B,01", lines[1], lines[2] }));
    // Once 9907 is one of the range's class terms, no line is rewritten.
    range.ClassTermList = QStringLiteral("'1101','9907'");
    EXPECT_EQ(TypeFill::rangeLessonOfQuestion(lines, range, run), lines);
}

TEST(PercentageDraw, RewriteTypeCountsFromThePicks)
{
    using namespace TypeGrid;
    // Row 0 stays blank. Row 2 is pre-filled with 9s to show that a type with no picks is cleared,
    // not kept.
    TypeRows rows(3, QStringList(ColumnCount));
    rows[1][ColTypeCode] = QStringLiteral("01");
    rows[2][ColTypeCode] = QStringLiteral("02");
    for (int col : { ColQuesCount, ColAnsCount, ColPickQuesA, ColPickAnsA, ColDifficulty })
        rows[2][col] = QStringLiteral("9");
    // Each pick is type, level and answer count. For type 01, four picks (A, D, 'a', E) give 4
    // questions and 2+3+1+4 = 10 answers. Only the exact 'A' and 'D' reach a level column shown
    // here. Type 07 has no row, so its pick is ignored.
    PercentageDraw::rewriteTypeCounts(rows,
        { { "01", "A", 2 }, { "01", "D", 3 }, { "01", "a", 1 }, { "01", "E", 4 }, { "07", "A", 5 } });

    struct Case { int col; const char* type01; const char* type02; };
    // The input columns mirror the counts, levels with no picks read 0, and ColDifficulty is
    // emptied on both rows.
    const Case cases[] = {
        { ColQuesCount, "4", "" }, { ColAnsCount, "10", "" }, { ColInputQues, "4", "" }, { ColInputAns, "10", "" },
        { ColPickQuesA, "1", "" }, { ColPickAnsA, "2", "" }, { ColPickQuesB, "0", "" }, { ColPickAnsC, "0", "" },
        { ColPickQuesD, "1", "" }, { ColPickAnsD, "3", "" }, { ColDifficulty, "", "" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rows[1][c.col], QString::fromLatin1(c.type01)) << "column " << c.col;
        EXPECT_EQ(rows[2][c.col], QString::fromLatin1(c.type02)) << "column " << c.col;
    }
}
