/*
 * Builds the bound SQL statements of the layout page. Each function returns a BoundStatement
 * holding its text, its named values and the field names a caller reads from each row. Lists of
 * question numbers are bound whole and expanded by json_each, so one statement serves any number
 * of questions. Range conditions come from RangeLists fragments whose own values are bound onto
 * the same statement.
 */
#include "paper/LayoutQueries.h"

#include "common/RangeLists.h"

namespace LayoutQueries {

namespace {

// Binding the fragment's values here keeps its placeholders and values together when its text is
// spliced into a larger statement.
QString bindFragment(const SqlFragment& fragment, BoundStatement& statement)
{
    for (const auto& [name, value] : fragment.values)
        statement.bind(name, value);
    return fragment.text;
}

// Shared filter of the three analysis statements; each one must bind ":numbers" to the chosen
// question numbers.
const QString kChosen = QStringLiteral("A.QUES_NO IN (SELECT value FROM json_each(:numbers))");

} // namespace

BoundStatement subjectRow(const RangeBlock& range)
{
    BoundStatement s;
    // LIMIT 1 keeps at most one row; a grade and subject with no CodeSubject entry gives none.
    s.sql = QStringLiteral(
        "SELECT SUBJ_DESC, BOOK_NUM FROM CodeSubject WHERE SCHO_GRD = :grd AND SUBJ_CODE = :subj LIMIT 1");
    s.bind(QStringLiteral(":grd"), range.SchoGrd);
    s.bind(QStringLiteral(":subj"), range.SubjCode);
    s.fields = QStringList { QStringLiteral("SUBJ_DESC"), QStringLiteral("BOOK_NUM") };
    return s;
}

BoundStatement lessonAnalysis(const QStringList& quesNumbers)
{
    BoundStatement s;
    // f1 joins characters 1, 2 and 4 of CLASS_TERM into the book code. The inner join with
    // CodeChapter leaves out any chosen question whose lesson has no chapter row.
    s.sql
        = QStringLiteral("SELECT f1, f2, f3, f4, count(*) AS QCount FROM ("
                         "SELECT substr(A.CLASS_TERM, 1, 2) || substr(A.CLASS_TERM, 4, 1) AS f1, A.LESN_NUM AS f2,"
                         " B.LESN_NAME AS f3, B.LESN_DESC AS f4 FROM QuesMaster A, CodeChapter B"
                         " WHERE A.SCHO_GRD = B.SCHO_GRD AND A.SUBJ_CODE = B.SUBJ_CODE AND A.CLASS_TERM = B.CLASS_TERM"
                         " AND A.LESN_NUM = B.LESN_NUM AND ")
        + kChosen + QStringLiteral(") GROUP BY f1, f2, f3, f4 ORDER BY f1, f2");
    s.bind(QStringLiteral(":numbers"), quesNumbers);
    s.fields = QStringList { QStringLiteral("f1"), QStringLiteral("f2"), QStringLiteral("f3"), QStringLiteral("f4"),
        QStringLiteral("QCount") };
    return s;
}

BoundStatement difficultyAnalysis(const QStringList& quesNumbers)
{
    BoundStatement s;
    // A difficulty with no chosen question gives no row, so the result can have fewer rows than
    // there are difficulties.
    s.sql = QStringLiteral("SELECT A.DIFC_CODE AS DIFC_CODE, count(*) AS QCount FROM QuesMaster A WHERE ") + kChosen
        + QStringLiteral(" GROUP BY A.DIFC_CODE ORDER BY A.DIFC_CODE");
    s.bind(QStringLiteral(":numbers"), quesNumbers);
    s.fields = QStringList { QStringLiteral("DIFC_CODE"), QStringLiteral("QCount") };
    return s;
}

BoundStatement typeAnalysis(const QStringList& quesNumbers)
{
    BoundStatement s;
    // A scalar subquery that finds no match yields NULL, so a type missing from CodeQuesType still
    // gets its row and count.
    s.sql = QStringLiteral("SELECT A.QUES_TYPE AS QUES_TYPE, (SELECT B.QUES_TYPE_DESC FROM CodeQuesType B"
                           " WHERE A.SCHO_GRD = B.SCHO_GRD AND A.SUBJ_CODE = B.SUBJ_CODE AND A.QUES_TYPE = B.QUES_TYPE)"
                           " AS QUES_TYPE_DESC, count(*) AS QCount FROM QuesMaster A WHERE ")
        + kChosen + QStringLiteral(" GROUP BY A.QUES_TYPE, A.SCHO_GRD, A.SUBJ_CODE ORDER BY A.QUES_TYPE");
    s.bind(QStringLiteral(":numbers"), quesNumbers);
    s.fields = QStringList { QStringLiteral("QUES_TYPE"), QStringLiteral("QUES_TYPE_DESC"), QStringLiteral("QCount") };
    return s;
}

BoundStatement replacementQuestion(
    const RangeBlock& range, const QString& type, const QString& quesNo, const QStringList& taken)
{
    BoundStatement s;
    s.bind(QStringLiteral(":grd"), range.SchoGrd);
    s.bind(QStringLiteral(":subj"), range.SubjCode);
    QString condition;
    // With lessons in the range, the candidate must lie in one of them. Otherwise it must match a
    // listed topic and a class term of the range.
    if (!range.LessonList.isEmpty()) {
        condition = bindFragment(RangeLists::keyCondition(range.LessonList, RangeLists::Key::Lesson, false), s);
    } else {
        s.bind(QStringLiteral(":topics"), RangeLists::items(range.TopicList));
        condition = QStringLiteral("A.QUES_TOPIC IN (SELECT value FROM json_each(:topics)) AND ")
            + bindFragment(RangeLists::keyCondition(range.ClassTermList, RangeLists::Key::ClassTerm, false), s);
    }
    // The question being replaced and every question already taken are excluded, and the candidate
    // must be of the same type.
    s.bind(QStringLiteral(":quesNo"), quesNo);
    s.bind(QStringLiteral(":type"), type);
    s.bind(QStringLiteral(":taken"), taken);
    // At most one row comes back: the first candidate in rnd() order. When no question qualifies,
    // the result is empty.
    s.sql = QStringLiteral(
                "SELECT A.QUES_TYPE AS QUES_TYPE, A.QUES_NO AS QUES_NO, A.CLASS_TERM || A.LESN_NUM AS LESSON_KEY,"
                " A.DIFC_CODE AS DIFC_CODE, A.ANS_NUM AS ANS_NUM FROM QuesMaster A"
                " WHERE A.SCHO_GRD = :grd AND A.SUBJ_CODE = :subj AND ")
        + condition
        + QStringLiteral(" AND A.QUES_NO <> :quesNo AND A.QUES_TYPE = :type"
                         " AND A.QUES_NO NOT IN (SELECT value FROM json_each(:taken)) ORDER BY rnd() LIMIT 1");
    s.fields = QStringList { QStringLiteral("QUES_TYPE"), QStringLiteral("QUES_NO"), QStringLiteral("LESSON_KEY"),
        QStringLiteral("DIFC_CODE"), QStringLiteral("ANS_NUM") };
    return s;
}

} // namespace LayoutQueries
