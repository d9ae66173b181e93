/*
 * Builds the question bank the layout tests read. SetUp runs the base context's setup first, makes
 * the database folder, creates a database there with the full schema, then fills the subject,
 * chapter, question-type and question tables. mathRange and fiveQuestions then describe a range
 * and a question selection over exactly those rows, so their codes must stay in step with the
 * inserts.
 */
#include "LayoutFixture.h"

#include "common/Database.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QDir>

namespace {

// Prepares and executes one statement that binds no values; used for the fixed multi-row inserts.
void run(db::Connection& connection, const QString& sql)
{
    db::Query query(connection, sql);
    query.execSql();
}

} // namespace

void LayoutFixture::SetUp()
{
    TestContext::SetUp();
    // The folder must exist before the connection is opened in it, or the database file cannot be
    // created.
    QDir(appDir()).mkpath(QStringLiteral("database"));
    db::Connection connection(DatabasePath(), db::Connection::Missing::Create);
    connection.open();
    // The schema has to exist before any insert below; every table is empty at this point.
    CreateSchema(connection);
    run(connection,
        QStringLiteral("INSERT INTO CodeSubject (SCHO_GRD, SUBJ_CODE, SUBJ_DESC, BOOK_NUM) VALUES"
                       " ('1', 'MA', '數學', 1), ('1', 'SO', '社會', 1), ('1', 'CH', '國語', 1),"
                       " ('1', 'EN', '英語', 2), ('2', 'EN', '英語', 2), ('1', 'LI', '生活', 1),"
                       " ('2', 'NA', '自然', 2)"));
    run(connection,
        QStringLiteral("INSERT INTO CodeChapter (SCHO_GRD, SUBJ_CODE, CLASS_TERM, LESN_NUM, LESN_NAME, LESN_DESC)"
                       " VALUES ('1', 'MA', '1101', '01', '數一數', ''),"
                       " ('1', 'MA', '1101', '02', '加 & 減', ''),"
                       " ('1', 'MA', '1101', '03', '第三課', '圖形 & 空間')"));
    run(connection,
        QStringLiteral("INSERT INTO CodeQuesType (SCHO_GRD, SUBJ_CODE, QUES_TYPE, QUES_TYPE_SEQ, QUES_TYPE_DESC)"
                       " VALUES ('1', 'MA', '01', 1, '選擇題'), ('1', 'MA', '02', 2, '填充題'),"
                       " ('1', 'MA', '03', 3, '計算題')"));
    // Lesson 01 holds Q001..Q012 (types 01, 02, 03 in turn), lesson 02 Q013..Q018, lesson 03 Q019..Q020;
    // difficulties A, B, C, D in turn; question n has n mod 3 + 1 answers.
    for (int n = 1; n <= 20; ++n) {
        db::Query query(connection);
        query.setSql(
            QStringLiteral("INSERT INTO QuesMaster (QUES_NO, SCHO_GRD, SUBJ_CODE, CLASS_TERM, LESN_NUM, QUES_TYPE,"
                           " DIFC_CODE, ANS_NUM, QUES_TOPIC) VALUES (:no, '1', 'MA', '1101', :lesson, :type, :level, "
                           ":answers, '001')"));
        // The number is zero-padded to three digits: n = 7 gives "1MA007", n = 20 gives "1MA020".
        query.bind(QStringLiteral(":no"), QStringLiteral("1MA%1").arg(n, 3, 10, QLatin1Char('0')));
        query.bind(QStringLiteral(":lesson"),
            n <= 12       ? QStringLiteral("01")
                : n <= 18 ? QStringLiteral("02")
                          : QStringLiteral("03"));
        // Example: n = 4 gives (3 % 3) + 1 = 1, so "01"; n = 12 gives 11 % 3 + 1 = 3, so "03".
        query.bind(QStringLiteral(":type"), QStringLiteral("0%1").arg((n - 1) % 3 + 1));
        // n = 5 gives 4 % 4 = 0, so 'A' again after D at n = 4.
        query.bind(QStringLiteral(":level"), QString(QChar(u'A' + (n - 1) % 4)));
        // n = 20 gives 20 % 3 + 1 = 3 answers.
        query.bind(QStringLiteral(":answers"), n % 3 + 1);
        query.execSql();
    }
}

RangeBlock LayoutFixture::mathRange(const QString& mode)
{
    RangeBlock range;
    range.ComposeMode = mode;
    range.SchoGrd = QStringLiteral("1");
    range.SubjCode = QStringLiteral("MA");
    // Each lesson code is the term 1101 followed by the lesson number, quoted for use inside an
    // SQL IN list.
    range.LessonList = QStringLiteral("'110101','110102','110103'");
    range.ClassTermList = QStringLiteral("'1101'");
    return range;
}

QStringList LayoutFixture::fiveQuestions()
{
    // Each entry is comma-separated: type code, question number, term plus lesson code,
    // difficulty, then a last two-digit field.
    return { QStringLiteral("01,1MA001,110101,A,02"), QStringLiteral("01,1MA004,110101,D,02"),
        QStringLiteral("02,1MA002,110101,B,03"), QStringLiteral("03,1MA003,110101,C,01"),
        QStringLiteral("01,1MA013,110102,A,02") };
}
