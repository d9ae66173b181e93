/*
 * Checks DrawQueries::chapterStatistics and typeAvailability against reference statements that
 * spell out one plain condition per question. Both banks are written by BankWriter from the sample
 * content. ranges enumerates every range form of every subject found in the bank, and
 * expectSameRows runs each production statement and its reference through one runner, requiring
 * identical results. A run must also reach questions in most ranges, so two empty results cannot
 * pass alone.
 */
#include "common/Database.h"
#include "common/RangeBlock.h"
#include "common/RangeLists.h"
#include "common/TextHelpers.h"
#include "compose/DrawQueries.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "support/QtPrinters.h"
#include "support/TestContext.h"

#include "BankPlan.h"
#include "BankWriter.h"
#include "SampleContent.h"

#include <QDir>

namespace {

/// The availability of the types, one condition per question: what the page's statement must give.
BoundStatement referenceAvailability(const RangeBlock& range, bool mainTypes)
{
    BoundStatement s;
    s.bind(QStringLiteral(":grd"), range.SchoGrd);
    s.bind(QStringLiteral(":subj"), range.SubjCode);
    // take copies a fragment's bound values into s and returns its text, so the fragment can be
    // spliced into the SQL with its placeholders already bound.
    auto take = [&s](const SqlFragment& fragment) {
        for (const auto& [name, value] : fragment.values)
            s.bind(name, value);
        return fragment.text;
    };
    // An empty lesson list means topic composition: questions match by topic, above '000', within
    // the class-term condition.
    const bool topics = range.LessonList.isEmpty();
    QString inRange;
    QString direct;
    if (!topics) {
        inRange = take(RangeLists::keyCondition(range.LessonList, RangeLists::Key::Lesson, false));
        // In lesson form the D sums use direct, which matches only the question's own class term
        // and lesson, while levels A–C use the range condition. In topic form both conditions are
        // the same.
        direct = QStringLiteral("(A.CLASS_TERM || A.LESN_NUM IN (SELECT value FROM json_each(:lessons)))");
    } else {
        s.bind(QStringLiteral(":topics"), RangeLists::items(range.TopicList));
        inRange = QStringLiteral("(A.QUES_TOPIC IN (SELECT value FROM json_each(:topics)) AND A.QUES_TOPIC > '000' AND ")
            + take(RangeLists::keyCondition(range.ClassTermList, RangeLists::Key::ClassTerm, false)) + QLatin1Char(')');
        direct = inRange;
    }
    const QString mobile = range.ComposeMode == QLatin1String("8") ? take(MobileMarkTypeFilter(range.SubjCode, QStringLiteral("A."))) : QString();
    // Each sum either counts questions (value 1) or adds their answers (ANS_NUM) for one level
    // under one condition. CASE has no ELSE, so a level with no match sums to NULL rather than 0.
    auto sum = [](const char* level, const QString& condition, const char* value, const char* name) {
        return QStringLiteral(", sum(CASE WHEN A.DIFC_CODE = '%1' AND %2 THEN %3 END) AS %4")
            .arg(QLatin1String(level), condition, QLatin1String(value), QLatin1String(name));
    };
    // Questions whose QUES_DATE is '9999' are left out, and in mobile mode the mark filter narrows
    // the rest.
    const QString sums = QStringLiteral("SELECT A.QUES_TYPE AS QUES_TYPE") + sum("A", inRange, "1", "A") + sum("B", inRange, "1", "B")
        + sum("C", inRange, "1", "C") + sum("A", inRange, "A.ANS_NUM", "AA") + sum("B", inRange, "A.ANS_NUM", "BA")
        + sum("C", inRange, "A.ANS_NUM", "CA") + sum("D", direct, "1", "D") + sum("D", direct, "A.ANS_NUM", "DA")
        + QStringLiteral(" FROM QuesMaster A WHERE A.SCHO_GRD = :grd AND A.SUBJ_CODE = :subj AND A.QUES_DATE <> '9999'")
        + mobile + QStringLiteral(" GROUP BY A.QUES_TYPE");
    // The LEFT JOIN keeps every code type of the subject, even one with no questions. Main-type
    // order applies only to lesson ranges that ask for main types.
    s.sql = QStringLiteral("SELECT T.QUES_TYPE, T.QUES_TYPE_SEQ, T.QUES_TYPE_DESC, S.A, S.B, S.C, S.AA, S.BA, S.CA,"
                           " S.D, S.DA, T.MAIN_QUES_TYPE, T.MAIN_QUES_TYPE_DESC FROM CodeQuesType T LEFT JOIN (")
        + sums + QStringLiteral(") S ON S.QUES_TYPE = T.QUES_TYPE WHERE T.SUBJ_CODE = :subj AND T.SCHO_GRD = :grd")
        + (!topics && mainTypes ? QStringLiteral(" ORDER BY T.MAIN_QUES_TYPE, T.QUES_TYPE_SEQ, T.QUES_TYPE")
                                : QStringLiteral(" ORDER BY T.QUES_TYPE_SEQ, T.QUES_TYPE"));
    s.fields = QStringLiteral("QUES_TYPE,QUES_TYPE_SEQ,QUES_TYPE_DESC,A,B,C,AA,BA,CA,D,DA,MAIN_QUES_TYPE,MAIN_QUES_TYPE_DESC")
                   .split(QLatin1Char(','));
    return s;
}

/// The questions per chapter, one condition per question.
BoundStatement referenceChapters(const RangeBlock& range)
{
    BoundStatement s;
    s.bind(QStringLiteral(":grd"), range.SchoGrd);
    s.bind(QStringLiteral(":subj"), range.SubjCode);
    auto take = [&s](const SqlFragment& fragment) {
        for (const auto& [name, value] : fragment.values)
            s.bind(name, value);
        return fragment.text;
    };
    QString where = QStringLiteral(" WHERE A.SCHO_GRD = B.SCHO_GRD AND A.SUBJ_CODE = B.SUBJ_CODE AND A.CLASS_TERM = B.CLASS_TERM"
                                   " AND A.LESN_NUM = B.LESN_NUM AND A.SCHO_GRD = :grd AND A.SUBJ_CODE = :subj");
    if (range.ComposeMode == QLatin1String("8"))
        where += take(MobileMarkTypeFilter(range.SubjCode, QStringLiteral("A.")));
    if (range.LessonList.isEmpty()) {
        s.bind(QStringLiteral(":topics"), RangeLists::items(range.TopicList));
        where += QStringLiteral(" AND A.QUES_TOPIC IN (SELECT value FROM json_each(:topics)) AND ")
            + take(RangeLists::keyCondition(range.ClassTermList, RangeLists::Key::ClassTerm, true));
    } else {
        where += QStringLiteral(" AND ") + take(RangeLists::keyCondition(range.LessonList, RangeLists::Key::Lesson, true));
    }
    // f1 is characters 1–2 and 4 of the class term: 1101 and 1151 both give 111, with source 0 and
    // 5. Grouping on f1 and f2 gives one row per lesson code across sources. With min() as the
    // only aggregate, SQLite takes the bare f3 and f4 from the row of the lowest source.
    s.sql = QStringLiteral("SELECT f1, f2, f3, f4, min(source) AS source, count(*) AS QCount FROM ("
                           "SELECT substr(A.CLASS_TERM, 1, 2) || substr(A.CLASS_TERM, 4, 1) AS f1, A.LESN_NUM AS f2,"
                           " B.LESN_NAME AS f3, B.LESN_DESC AS f4, substr(A.CLASS_TERM, 3, 1) AS source"
                           " FROM QuesMaster A, CodeChapter B")
        + where + QStringLiteral(") GROUP BY f1, f2 ORDER BY f1, f2");
    s.fields = QStringLiteral("f1,f2,f3,f4,QCount").split(QLatin1Char(','));
    return s;
}

class FillStatementsTest : public TestContext
{
protected:
    // Loads the sample content, builds the named profile and writes it into the database folder,
    // which must exist first. The connection is only given the path here.
    void writeBank(const QString& profile, int largeCount)
    {
        QString error;
        const auto content = SampleContent::load({}, &error);
        ASSERT_TRUE(content) << error.toStdString();
        const auto plan = BankProfiles::make(profile, *content, largeCount, &error);
        ASSERT_TRUE(plan) << error.toStdString();
        QDir(appDir()).mkpath(QStringLiteral("database"));
        ASSERT_TRUE(BankWriter::write(*plan, DatabasePath(), &error)) << error.toStdString();
        connection.setDatabasePath(DatabasePath());
    }

    // Returns the first column of every row. :subj is bound only when a subject is given, so a
    // query that names it needs one.
    QStringList column(const QString& sql, const QString& subject = QString())
    {
        db::Query q(connection, sql);
        if (!subject.isEmpty())
            q.bind(QStringLiteral(":subj"), subject);
        q.open();
        QStringList values;
        for (; !q.eof(); q.next())
            values << q.fieldStringAt(0);
        return values;
    }

    // Builds the quoted, comma-joined form the range lists use: {1101, 1102} gives '1101','1102',
    // and an empty list gives empty text.
    static QString quoted(const QStringList& items)
    {
        QString list;
        for (const QString& item : items)
            list += (list.isEmpty() ? QString() : QStringLiteral(",")) + QLatin1Char('\'') + item + QLatin1Char('\'');
        return list;
    }

    /// Every kind of range of every subject of the bank: whole and partial lesson lists, with and without
    /// shared-test copies, mobile marking, topic composition with and without shared-test class terms.
    QList<RangeBlock> ranges()
    {
        // Each subject gets 14 ranges: for each of modes 2 and 8, five lesson lists and two topic
        // ranges.
        QList<RangeBlock> all;
        for (const QString& subject : column(QStringLiteral("SELECT DISTINCT SUBJ_CODE FROM QuesMaster ORDER BY 1"))) {
            const QStringList lessons = column(
                QStringLiteral("SELECT DISTINCT CLASS_TERM || LESN_NUM FROM CodeChapter WHERE SUBJ_CODE = :subj ORDER BY 1"), subject);
            const QStringList terms = column(
                QStringLiteral("SELECT DISTINCT CLASS_TERM FROM CodeBookNum WHERE SUBJ_CODE = :subj ORDER BY 1"), subject);
            const QStringList topics
                = column(QStringLiteral("SELECT DISTINCT QUES_TOPIC FROM QuesMaster WHERE SUBJ_CODE = :subj ORDER BY 1"), subject);
            QStringList shared;
            // A shared copy replaces the third character with '#': 110101 becomes 11#101, and term
            // 1101 becomes 11#1.
            for (const QString& key : lessons)
                shared << key << key.left(2) + QLatin1Char('#') + key.mid(3);
            QStringList sharedTerms = terms;
            for (const QString& term : terms)
                sharedTerms << term.left(2) + QLatin1Char('#') + term.mid(3);
            RangeBlock range;
            range.SchoGrd = QStringLiteral("1");
            range.SubjCode = subject;
            range.ComposeMode = QStringLiteral("2");
            range.ClassTermList = quoted(terms);
            for (const QString& mode : { QStringLiteral("2"), QStringLiteral("8") }) {
                range.ComposeMode = mode;
                // The lists are: all lessons, the first half, all with their shared copies, the
                // last two thirds of that, and an unknown key 'x' with the second lesson (just 'x'
                // when there is only one lesson).
                for (const QStringList& list : { lessons, lessons.mid(0, lessons.size() / 2), shared,
                         shared.mid(shared.size() / 3), QStringList { QStringLiteral("x") } + lessons.mid(1, 1) }) {
                    range.LessonList = quoted(list);
                    range.TopicList.clear();
                    all << range;
                }
                range.LessonList.clear();
                for (const QStringList& classTerms : { terms, sharedTerms }) {
                    // The topics are all but the last, though never fewer than one.
                    range.TopicList = quoted(topics.mid(0, std::max<qsizetype>(1, topics.size() - 1)));
                    range.ClassTermList = quoted(classTerms);
                    all << range;
                }
                // Plain class terms are put back because the next mode's lesson ranges reuse the
                // block.
                range.ClassTermList = quoted(terms);
            }
        }
        return all;
    }

    void expectSameRows()
    {
        // Both statements run through the same runner and are compared as whole results, row order
        // included, so the ORDER BY clauses must agree too.
        const StatementRunner run = QueryRunner(connection);
        const QList<RangeBlock> all = ranges();
        ASSERT_GT(all.size(), 20);
        int nonEmpty = 0;
        for (const RangeBlock& range : all) {
            SCOPED_TRACE((range.SubjCode + QLatin1Char(' ') + range.ComposeMode + QLatin1Char(' ') + range.LessonList.left(60)
                + QLatin1Char('|') + range.ClassTermList.left(60) + QLatin1Char('|') + range.TopicList)
                             .toStdString());
            const auto chapters = run(DrawQueries::chapterStatistics(range));
            ASSERT_TRUE(chapters);
            EXPECT_EQ(chapters, run(referenceChapters(range)));
            for (bool mainTypes : { false, true }) {
                const auto types = run(DrawQueries::typeAvailability(range, mainTypes));
                ASSERT_TRUE(types);
                EXPECT_EQ(types, run(referenceAvailability(range, mainTypes)));
            }
            nonEmpty += chapters->isEmpty() ? 0 : 1;
        }
        // More than half the ranges must produce chapter rows, so matching empty results cannot
        // carry the test.
        EXPECT_GT(nonEmpty, all.size() / 2); // the ranges reach questions
        EXPECT_TRUE(messages.shown.isEmpty());
    }

    db::Connection connection;
};

} // namespace

TEST_F(FillStatementsTest, SampleBankGivesTheRowsOfOneConditionPerQuestion)
{
    // The sample profile, passed 0 as its large count.
    writeBank(QStringLiteral("sample"), 0);
    expectSameRows();
}

TEST_F(FillStatementsTest, LargeBankGivesTheRowsOfOneConditionPerQuestion)
{
    // The large profile, passed 3000 as its large count.
    writeBank(QStringLiteral("large"), 3000);
    expectSameRows();
}
