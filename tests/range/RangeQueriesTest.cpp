/*
 * Runs RangeQueries against the sample bank that SampleBankTest sets up, with a Connection opened
 * on DatabasePath() for each test. Tests that write first close the connection and reopen it on
 * the path useOwnDatabaseCopy returns. Expected values are rows of that sample data. DbBookLookup
 * is checked as the database-backed BookLookup.
 */
#include "common/RangeModel.h"
#include "range/RangeQueries.h"

#include "SampleBank.h"
#include "common/Database.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace
{

class RangeQueriesTest : public SampleBankTest
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first, so the sample bank is in place before its path is read and
        // the connection opens.
        SampleBankTest::SetUp();
        connection.setDatabasePath(DatabasePath());
        connection.open();
    }
    db::Connection connection;
};

// Keeps only rangeCode, in row order, so tests compare both the keys and their order.
QStringList lessonKeys(const std::vector<LessonListRow>& rows)
{
    QStringList keys;
    for (const LessonListRow& row : rows)
        keys << row.rangeCode;
    return keys;
}

} // namespace

TEST_F(RangeQueriesTest, LevelSubjectsAndBooks)
{
    // value_or turns a missing level into an empty string, so the check fails cleanly instead of
    // dereferencing an empty optional.
    EXPECT_EQ(RangeQueries::schoolLevel(connection).value_or(QString()), "1");
    QStringList codes;
    for (const SubjectRow& row : RangeQueries::subjects(connection, "1"))
        codes << row.code + ":" + row.name;
    EXPECT_EQ(codes, (QStringList{"AC:綜合活動", "AR:藝術", "CH:國語", "EN:英語", "LI:生活", "MA:數學", "NA:自然",
                                  "PE:健康與體育", "SO:社會"}));
    // A level with no subjects gives an empty result, not an error.
    EXPECT_TRUE(RangeQueries::subjects(connection, "2").empty());

    QStringList books;
    for (const BookRow& row : RangeQueries::books(connection, "1", "CH"))
        books << row.classTerm + ":" + row.name;
    // Only source-0 rows are books; the shared-test book 9907 is one of them.
    EXPECT_EQ(books, (QStringList{"0301:國語三上", "0302:國語三下", "9907:基測試題"}));
    EXPECT_FALSE(RangeQueries::hasQuickPaperSubject(connection));
}

TEST_F(RangeQueriesTest, SourcesOfTickedBooks)
{
    // Codes come back distinct and sorted. An empty book list gives no codes.
    EXPECT_EQ(RangeQueries::sourceCodes(connection, "1", "CH", {"031"}), (QStringList{"#", "0", "5", "B"}));
    EXPECT_EQ(RangeQueries::sourceCodes(connection, "1", "MA", {"031", "032"}), (QStringList{"0", "8", "9", "B"}));
    EXPECT_TRUE(RangeQueries::sourceCodes(connection, "1", "MA", {}).isEmpty());
}

// Lesson 01 is followed by 030191, the exam range of sequence 1, and only then by lesson 02. The
// CH entry matches no book and adds nothing.
TEST_F(RangeQueriesTest, LessonListRowsInBookAndSequenceOrder)
{
    // Lessons with questions and exam ranges; the exam range of sequence 1 follows lesson 01.
    EXPECT_EQ(lessonKeys(RangeQueries::lessonListRows(connection, "1", "CH", "'CH','0301'")),
              (QStringList{"030101", "030191", "030102"}));
    // "#" reads as "0"; the subject code in the list matches no book.
    EXPECT_EQ(lessonKeys(RangeQueries::lessonListRows(connection, "1", "CH", "'03#2'")),
              (QStringList{"030203", "030204"}));
    // An empty list text yields no rows.
    EXPECT_TRUE(RangeQueries::lessonListRows(connection, "1", "CH", "").empty());
}

TEST_F(RangeQueriesTest, ChapterRowsWithExamRangesLast)
{
    QStringList rows;
    for (const ChapterRow& row : RangeQueries::chapterRows(connection, "1", "MA", "'0301'"))
        rows << row.classTerm + row.lessonNum + ":" + row.chapterName + "/" + row.lessonName;
    // Ordinary lessons show class term plus lesson number. The exam-range rows come last, with a
    // shorter key and the same text for chapter and lesson.
    EXPECT_EQ(rows, (QStringList{"03010101:10000以內的數/認識10000以內的數", "03010102:10000以內的數/數的大小比較",
                                 "03010201:加法和減法/三位數的加法",
                                 "03010202:加法和減法/三位數的減法", "030191:★第一次段考範圍/★第一次段考範圍",
                                 "030192:◆第二次段考範圍/◆第二次段考範圍"}));
}

TEST_F(RangeQueriesTest, ExamRangesTopicsAndChecks)
{
    // Range 91 of book 031 lists its lessons and also its own lesson 03910101. Sequence 01 is not
    // an exam range, so it gives nothing.
    EXPECT_EQ(RangeQueries::examRangeLessons(connection, "1", "MA", "91", "031"),
              (QStringList{"03010101", "03010102", "03910101"}));
    EXPECT_TRUE(RangeQueries::examRangeLessons(connection, "1", "MA", "01", "031").isEmpty());

    QStringList topics;
    for (const TopicRowData& row : RangeQueries::topics(connection, "1", "MA", "'0391','03B1'"))
        topics << row.code + ":" + row.name;
    EXPECT_EQ(topics, (QStringList{"001:數與計算", "003:解題與應用"}));

    EXPECT_TRUE(RangeQueries::bookExists(connection, "1", "CH", "0351"));
    EXPECT_FALSE(RangeQueries::bookExists(connection, "1", "CH", "0353"));
    EXPECT_TRUE(RangeQueries::hasMainQuesType(connection, "1", "CH"));
    EXPECT_TRUE(RangeQueries::hasSharedTestBook(connection, "CH"));
    EXPECT_FALSE(RangeQueries::hasSharedTestBook(connection, "MA"));
    EXPECT_EQ(RangeQueries::subjectLevel(connection, "MA").value_or(QString()), "1");
    // An unknown subject gives an empty optional.
    EXPECT_FALSE(RangeQueries::subjectLevel(connection, "XX"));
}

TEST_F(RangeQueriesTest, LevelsAreTakenInKeyOrder)
{
    // Rows added later with a lower level: the first level is the lowest key, not the oldest row.
    connection.close();
    connection.setDatabasePath(useOwnDatabaseCopy());
    // The inserts add level 0 after level 1 already exists, so the lowest key is not the oldest
    // row.
    connection.executeScript(QStringLiteral(
        "INSERT INTO CodeEducation (SCHO_GRD, SCHO_GRD_DESC) VALUES ('0', '幼兒園');"
        "INSERT INTO CodeBookNum (SCHO_GRD, SUBJ_CODE, CLASS_TERM) VALUES ('3', 'MA', '0301');"
        "INSERT INTO CodeBookNum (SCHO_GRD, SUBJ_CODE, CLASS_TERM) VALUES ('0', 'MA', '0301');"));
    EXPECT_EQ(RangeQueries::schoolLevel(connection).value_or(QString()), "0");
    EXPECT_EQ(RangeQueries::subjectLevel(connection, "MA").value_or(QString()), "0");
}

TEST_F(RangeQueriesTest, CountTable)
{
    struct Case
    {
        const char* subject;
        const char* lessons;
        bool mobile;
        int expected;
    };
    // Repeated or empty entries leave the count unchanged, since each question is counted once.
    const Case cases[] = {
        {"MA", "'03010201'", false, 14},
        {"MA", "'03010201','',''", false, 14}, // the empty entries of special sources are harmless
        {"MA", "'03010201'", true, 8},         // only the types marked for mobile marking
        {"MA", "'03010201','03010201'", false, 14},
        {"CH", "'030101'", false, 15}, // types 31 and B1 have no automatic-composition setting
        // Shared-test keys reach the 99-series questions through quesrange, each question once.
        {"CH", "'030101','03#101'", false, 16},
        {"CH", "'03#101','03#102'", false, 2},
        {"XX", "'030101'", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.subject) + c.lessons + (c.mobile ? " mobile" : ""));
        EXPECT_EQ(RangeQueries::countRangeQuestions(connection, "1", c.subject, c.lessons, c.mobile), c.expected);
    }
}

TEST_F(RangeQueriesTest, LessonsWithQuotesAndCommasStayInTheCount)
{
    connection.close();
    connection.setDatabasePath(useOwnDatabaseCopy());
    // Lesson numbers containing a comma, a quote, wildcard characters and a backslash.
    const QStringList lessons { "01,02", "a'b", "%_", "0\\1" };
    const int questions = RangeQueries::countRangeQuestions(connection, "1", "MA", "'03010201'", false);
    // A zero baseline would make the later equality pass trivially.
    ASSERT_GT(questions, 0);
    for (const QString& lesson : lessons) {
        SCOPED_TRACE(lesson.toStdString());
        // Each round renames the lesson's rows to the next value. The IN list holds the original
        // number and every value set earlier, so it keeps matching.
        db::Query update(connection, "UPDATE QuesMaster SET LESN_NUM = :lesson WHERE CLASS_TERM = '0301'"
                                     " AND LESN_NUM IN ('0201', '01,02', 'a''b', '%_', '0\\1')");
        update.bind(":lesson", lesson);
        ASSERT_GT(update.execSql(), 0);
        QString list;
        // The full key must reach the renamed rows. The prefix key built from the first character,
        // such as 03010 for "01,02", must match none.
        RangeModel::appendEntry(list, "0301" + lesson);
        RangeModel::appendEntry(list, "0301" + lesson.left(1));
        EXPECT_EQ(RangeQueries::countRangeQuestions(connection, "1", "MA", list, false), questions) << list.toStdString();
        // The '0301%' entry gives zero, so % does not act as a match-anything pattern.
        EXPECT_EQ(RangeQueries::countRangeQuestions(connection, "1", "MA", "'0301%'", false), 0);
    }
}

TEST_F(RangeQueriesTest, MobileFilterCoversSharedTestQuestions)
{
    // A 99-series question of a type the answer card cannot mark, reached only through quesrange.
    connection.close();
    connection.setDatabasePath(useOwnDatabaseCopy());
    // Gives one 99-series question type 02. The mobile count then drops from 2 to 1, while the
    // full count stays at 2.
    db::Query update(connection, "UPDATE QuesMaster SET QUES_TYPE = '02' WHERE QUES_NO = '1CH0000062'");
    ASSERT_EQ(update.execSql(), 1);
    EXPECT_EQ(RangeQueries::countRangeQuestions(connection, "1", "CH", "'03#101','03#102'", false), 2);
    EXPECT_EQ(RangeQueries::countRangeQuestions(connection, "1", "CH", "'03#101','03#102'", true), 1);
}

TEST_F(RangeQueriesTest, BookLookupAsksTheLevelAndSubject)
{
    // The lookup is bound to level 1 and subject CH once, and then asked only for class terms.
    RangeQueries::DbBookLookup books(connection, "1", "CH");
    EXPECT_TRUE(books.bookExists("9907"));
    // 03#1 is reported as present, which matches the earlier test where # reads as 0. 0391 is not
    // a book.
    EXPECT_TRUE(books.bookExists("03#1"));
    EXPECT_FALSE(books.bookExists("0391"));
}
