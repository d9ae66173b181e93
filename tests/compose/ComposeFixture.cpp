/*
 * Builds the small question bank that the compose tests draw from. SetUp creates the database file
 * under the application folder, lays down the schema and the code tables, then writes the
 * questions one at a time through insertQuestion with bound values. Fixed rows go in through run
 * as literal multi-row inserts. The question numbers, levels, lessons and answer counts are chosen
 * so that tests can predict exact counts, and lessonRange gives the range most tests start from.
 */
#include "ComposeFixture.h"

#include "common/Database.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QDir>

namespace {

// Every row gets grade '1', topic '001' and an empty QUES_DATE, so all questions share one topic.
// The caller chooses everything else, including the full question number.
void insertQuestion(db::Connection& connection, const QString& number, const QString& subject, const QString& classTerm,
    const QString& lesson, const QString& type, const QString& level, int answers)
{
    db::Query query(connection);
    query.setSql(QStringLiteral("INSERT INTO QuesMaster (QUES_NO, SCHO_GRD, SUBJ_CODE, CLASS_TERM, LESN_NUM, QUES_TYPE,"
                                " DIFC_CODE, ANS_NUM, QUES_TOPIC, QUES_DATE) VALUES (:no, '1', :subj, :term, :lesn,"
                                " :type, :level, :ans, '001', '')"));
    query.bind(QStringLiteral(":no"), number);
    query.bind(QStringLiteral(":subj"), subject);
    query.bind(QStringLiteral(":term"), classTerm);
    query.bind(QStringLiteral(":lesn"), lesson);
    query.bind(QStringLiteral(":type"), type);
    query.bind(QStringLiteral(":level"), level);
    query.bind(QStringLiteral(":ans"), answers);
    query.execSql();
}

// Runs one statement with no bound values; the fixed code-table rows use it.
void run(db::Connection& connection, const char* sql)
{
    db::Query query(connection, QString::fromUtf8(sql));
    query.execSql();
}

} // namespace

void ComposeFixture::SetUp()
{
    TestContext::SetUp();
    // The database folder is made before the connection opens, and the connection is told to
    // create the file when it is missing.
    QDir(appDir()).mkpath(QStringLiteral("database"));
    db::Connection connection(DatabasePath(), db::Connection::Missing::Create);
    connection.open();
    // The schema must exist before any of the inserts below.
    CreateSchema(connection);
    // Types 01 and 02 of MA share main type M1 and type 03 has none, so the main-type ordering has
    // something to group. NA has a type 01 of its own.
    run(connection, "INSERT INTO CodeQuesType (SCHO_GRD, SUBJ_CODE, QUES_TYPE, QUES_TYPE_SEQ, QUES_TYPE_DESC,"
                    " MAIN_QUES_TYPE, MAIN_QUES_TYPE_DESC) VALUES"
                    " ('1', 'MA', '01', 1, '選擇題', 'M1', '一、基本題'), ('1', 'MA', '02', 2, '填充題', 'M1', '一、基本題'),"
                    " ('1', 'MA', '03', 3, '計算題', '', ''), ('1', 'NA', '01', 1, '選擇題', '', '')");
    // A chapter key is class term plus lesson: book 1101 with lessons 01 and 02, and book 9907
    // with lesson 01.
    run(connection, "INSERT INTO CodeChapter (SCHO_GRD, SUBJ_CODE, CLASS_TERM, LESN_NUM, LESN_NAME, LESN_DESC) VALUES"
                    " ('1', 'MA', '1101', '01', '第一課', '數一數'), ('1', 'MA', '1101', '02', '第二課', ''),"
                    " ('1', 'MA', '9907', '01', '基測', '')");
    // Type 01: four questions of each of A, B, C and two challenge questions, one answer each.
    int serial = 0;
    // serial runs from 0 to 11 here, giving numbers 1MA0000000 to 1MA0000011. `i % 2` puts even i
    // in lesson 01 and odd i in lesson 02, so each level gets two questions per lesson. For
    // example, serial 5 is level B with i=1, so it lands in lesson 02.
    for (const char* level : { "A", "B", "C" }) {
        for (int i = 0; i < 4; ++i, ++serial)
            insertQuestion(connection, QStringLiteral("1MA%1").arg(serial, 7, 10, QLatin1Char('0')), QStringLiteral("MA"),
                QStringLiteral("1101"), i % 2 ? QStringLiteral("02") : QStringLiteral("01"), QStringLiteral("01"),
                QString::fromLatin1(level), 1);
    }
    // Serials 12 and 13 are level D, both in lesson 01.
    for (int i = 0; i < 2; ++i, ++serial)
        insertQuestion(connection, QStringLiteral("1MA%1").arg(serial, 7, 10, QLatin1Char('0')), QStringLiteral("MA"),
            QStringLiteral("1101"), QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("D"), 1);
    // Type 02: two answers each, and one question with 105 answers.
    for (const char* level : { "A", "B", "C" }) {
        // Serials 14 to 19, all in lesson 02, each with two answers.
        for (int i = 0; i < 2; ++i, ++serial)
            insertQuestion(connection, QStringLiteral("1MA%1").arg(serial, 7, 10, QLatin1Char('0')), QStringLiteral("MA"),
                QStringLiteral("1101"), QStringLiteral("02"), QStringLiteral("02"), QString::fromLatin1(level), 2);
    }
    // This number lies outside the serial run, so serial is still 20 when the type-03 loop starts.
    // That loop writes 1MA0000020 to 1MA0000022.
    insertQuestion(connection, QStringLiteral("1MA0000105"), QStringLiteral("MA"), QStringLiteral("1101"),
        QStringLiteral("02"), QStringLiteral("02"), QStringLiteral("B"), 105);
    // Type 03: four answers each.
    for (const char* level : { "A", "B", "C" })
        insertQuestion(connection, QStringLiteral("1MA%1").arg(serial++, 7, 10, QLatin1Char('0')), QStringLiteral("MA"),
            QStringLiteral("1101"), QStringLiteral("01"), QStringLiteral("03"), QString::fromLatin1(level), 4);
    // A shared-test question of MA, and one of NA whose quesrange key repeats the MA lesson 110101.
    insertQuestion(connection, QStringLiteral("1MA9900001"), QStringLiteral("MA"), QStringLiteral("9907"),
        QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("B"), 1);
    // The NA question sits in book 1201, which has no chapter row.
    insertQuestion(connection, QStringLiteral("1NA0000001"), QStringLiteral("NA"), QStringLiteral("1201"),
        QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("B"), 1);
    // Both quesrange rows point at MA's book 1101, lesson 01. DrawQueriesTest checks that only the
    // MA one is reached from an MA range.
    run(connection, "INSERT INTO quesrange (QUES_NO, SUBJ_CODE, CLASS_TERM, LESN_NUM) VALUES"
                    " ('1MA9900001', 'MA', '1101', '01'), ('1NA0000001', 'NA', '1101', '01')");
}

RangeBlock ComposeFixture::lessonRange()
{
    RangeBlock range;
    // Mode "2" is the lesson form; the tests derive the mobile form ("8") and the topic form ("4")
    // from this block.
    range.ComposeMode = QStringLiteral("2");
    range.SchoGrd = QStringLiteral("1");
    range.SubjCode = QStringLiteral("MA");
    // Keys are quoted and comma-joined. '11#101' is 110101 with its third character replaced by
    // '#'.
    range.LessonList = QStringLiteral("'110101','11#101','110102'");
    range.ClassTermList = QStringLiteral("'1101'");
    return range;
}
