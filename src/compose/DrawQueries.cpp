#include "compose/DrawQueries.h"

#include "common/Database.h"
#include "common/RangeLists.h"
#include "common/TextHelpers.h"
#include "platform/db/Query.h"

namespace {

const QString kQuestionColumns = QStringLiteral("A.QUES_NO, A.ANS_NUM, A.CLASS_TERM || A.LESN_NUM AS CLASS_TERM_LESN_NUM");

bool isTopicForm(const RangeBlock& range)
{
    return range.LessonList.isEmpty();
}

/// Adds the fragment's values to the statement and returns its text.
QString bindFragment(const SqlFragment& fragment, BoundStatement& statement)
{
    for (const auto& [name, value] : fragment.values)
        statement.bind(name, value);
    return fragment.text;
}

/// The questions of the range by lesson key, or through quesrange when the list holds shared-test keys.
QString lessonCondition(const RangeBlock& range, BoundStatement& statement, bool quesrangeSubject)
{
    return bindFragment(
        RangeLists::keyCondition(range.LessonList, RangeLists::Key::Lesson, quesrangeSubject), statement);
}

/// The questions of the range by class term (topic composition), or through quesrange for shared-test terms.
QString classTermCondition(const RangeBlock& range, BoundStatement& statement, bool quesrangeSubject)
{
    return bindFragment(
        RangeLists::keyCondition(range.ClassTermList, RangeLists::Key::ClassTerm, quesrangeSubject), statement);
}

QString topicCondition(const RangeBlock& range, BoundStatement& statement)
{
    statement.bind(QStringLiteral(":topics"), RangeLists::items(range.TopicList));
    return QStringLiteral("A.QUES_TOPIC IN (SELECT value FROM json_each(:topics))");
}

/// Only the types that the mobile-marking answer card can mark (composition "8").
QString mobileFilter(const RangeBlock& range, BoundStatement& statement)
{
    if (range.ComposeMode != QLatin1String("8"))
        return {};
    return bindFragment(MobileMarkTypeFilter(range.SubjCode, QStringLiteral("A.")), statement);
}

/// The range condition of a draw: the lessons, or in topic composition the topics within the class terms.
QString rangeCondition(const RangeBlock& range, BoundStatement& statement, bool quesrangeSubject)
{
    if (!isTopicForm(range))
        return lessonCondition(range, statement, quesrangeSubject);
    return topicCondition(range, statement) + QStringLiteral(" AND ")
        + classTermCondition(range, statement, quesrangeSubject);
}

void bindLevelAndSubject(const RangeBlock& range, BoundStatement& statement)
{
    statement.bind(QStringLiteral(":grd"), range.SchoGrd);
    statement.bind(QStringLiteral(":subj"), range.SubjCode);
}

} // namespace

StatementRunner QueryRunner(db::Connection& connection)
{
    return [&connection](const BoundStatement& statement) -> std::optional<QList<QStringList>> {
        db::Query query(connection);
        query.setSql(statement.sql);
        for (const auto& [name, value] : statement.values)
            query.bind(name, value);
        if (!OpenQuery(query))
            return std::nullopt;
        QList<QStringList> rows;
        rows.reserve(query.recordCount());
        for (; !query.eof(); query.next()) {
            QStringList row;
            for (const QString& field : statement.fields)
                row << query.fieldString(field);
            rows << row;
        }
        return rows;
    };
}

namespace DrawQueries {

BoundStatement chapterStatistics(const RangeBlock& range)
{
    BoundStatement s;
    bindLevelAndSubject(range, s);
    QString where = QStringLiteral(" WHERE A.SCHO_GRD = B.SCHO_GRD AND A.SUBJ_CODE = B.SUBJ_CODE"
                                   " AND A.CLASS_TERM = B.CLASS_TERM AND A.LESN_NUM = B.LESN_NUM"
                                   " AND A.SCHO_GRD = :grd AND A.SUBJ_CODE = :subj");
    where += mobileFilter(range, s);
    where += QStringLiteral(" AND ") + rangeCondition(range, s, true);
    s.sql = QStringLiteral("SELECT f1, f2, f3, f4, count(*) AS QCount FROM ("
                           "SELECT substr(A.CLASS_TERM, 1, 2) || substr(A.CLASS_TERM, 4, 1) AS f1, A.LESN_NUM AS f2,"
                           " B.LESN_NAME AS f3, B.LESN_DESC AS f4 FROM QuesMaster A, CodeChapter B")
        + where + QStringLiteral(") GROUP BY f1, f2, f3, f4 ORDER BY f1, f2");
    s.fields = QStringList { QStringLiteral("f1"), QStringLiteral("f2"), QStringLiteral("f3"), QStringLiteral("f4"),
        QStringLiteral("QCount") };
    return s;
}

BoundStatement typeAvailability(const RangeBlock& range, bool hasMainQuesType)
{
    // One pass over the subject's questions, summed per type, in place of a subquery per type and column.
    BoundStatement s;
    bindLevelAndSubject(range, s);
    QString inRange;
    QString inDirectRange;
    if (!isTopicForm(range)) {
        inRange = lessonCondition(range, s, false);
        // The challenge level counts only the lessons themselves, not the shared-test lessons.
        inDirectRange = QStringLiteral("(A.CLASS_TERM || A.LESN_NUM IN (SELECT value FROM json_each(:lessons)))");
    } else {
        inRange = QStringLiteral("(") + topicCondition(range, s) + QStringLiteral(" AND A.QUES_TOPIC > '000' AND ")
            + classTermCondition(range, s, false) + QStringLiteral(")");
        inDirectRange = inRange;
    }
    auto count = [](const QString& level, const QString& condition, const QString& name) {
        return QStringLiteral(", sum(CASE WHEN A.DIFC_CODE = '%1' AND %2 THEN 1 END) AS %3").arg(level, condition, name);
    };
    auto answers = [](const QString& level, const QString& condition, const QString& name) {
        return QStringLiteral(", sum(CASE WHEN A.DIFC_CODE = '%1' AND %2 THEN A.ANS_NUM END) AS %3")
            .arg(level, condition, name);
    };
    const QString sums = QStringLiteral("SELECT A.QUES_TYPE AS QUES_TYPE") + count(QStringLiteral("A"), inRange, QStringLiteral("A"))
        + count(QStringLiteral("B"), inRange, QStringLiteral("B")) + count(QStringLiteral("C"), inRange, QStringLiteral("C"))
        + answers(QStringLiteral("A"), inRange, QStringLiteral("AA"))
        + answers(QStringLiteral("B"), inRange, QStringLiteral("BA"))
        + answers(QStringLiteral("C"), inRange, QStringLiteral("CA"))
        + count(QStringLiteral("D"), inDirectRange, QStringLiteral("D"))
        + answers(QStringLiteral("D"), inDirectRange, QStringLiteral("DA"))
        + QStringLiteral(" FROM QuesMaster A WHERE A.SCHO_GRD = :grd AND A.SUBJ_CODE = :subj AND A.QUES_DATE <> '9999'")
        + mobileFilter(range, s) + QStringLiteral(" GROUP BY A.QUES_TYPE");
    QString order;
    if (!isTopicForm(range) && hasMainQuesType)
        order = QStringLiteral(" ORDER BY T.MAIN_QUES_TYPE, T.QUES_TYPE_SEQ, T.QUES_TYPE");
    else
        order = QStringLiteral(" ORDER BY T.QUES_TYPE_SEQ, T.QUES_TYPE");
    s.sql = QStringLiteral("SELECT T.QUES_TYPE, T.QUES_TYPE_SEQ, T.QUES_TYPE_DESC, S.A, S.B, S.C, S.AA, S.BA, S.CA,"
                           " S.D, S.DA, T.MAIN_QUES_TYPE, T.MAIN_QUES_TYPE_DESC FROM CodeQuesType T LEFT JOIN (")
        + sums + QStringLiteral(") S ON S.QUES_TYPE = T.QUES_TYPE WHERE T.SUBJ_CODE = :subj AND T.SCHO_GRD = :grd")
        + order;
    s.fields = QStringLiteral("QUES_TYPE,QUES_TYPE_SEQ,QUES_TYPE_DESC,A,B,C,AA,BA,CA,D,DA,MAIN_QUES_TYPE,MAIN_QUES_TYPE_DESC")
                   .split(QLatin1Char(','));
    return s;
}

BoundStatement questionCountDraw(const RangeBlock& range, const QString& type, const QString& difficulty, int k)
{
    // The level and subject hold for both alternatives, so a shared lesson never brings another subject's question.
    BoundStatement s;
    bindLevelAndSubject(range, s);
    QString where = QStringLiteral(" WHERE A.SCHO_GRD = :grd AND A.SUBJ_CODE = :subj AND ");
    where += rangeCondition(range, s, false);
    s.bind(QStringLiteral(":difc"), difficulty);
    s.bind(QStringLiteral(":type"), type);
    s.bind(QStringLiteral(":k"), k);
    s.sql = QStringLiteral("SELECT ") + kQuestionColumns + QStringLiteral(" FROM QuesMaster A") + where
        + QStringLiteral(" AND A.DIFC_CODE = :difc AND A.QUES_TYPE = :type ORDER BY rnd() LIMIT :k");
    s.fields = QStringList { QStringLiteral("QUES_NO"), QStringLiteral("ANS_NUM"), QStringLiteral("CLASS_TERM_LESN_NUM") };
    return s;
}

BoundStatement answerCountDraw(const RangeBlock& range, const QString& type, const QString& difficulty)
{
    BoundStatement s;
    bindLevelAndSubject(range, s);
    QString where = QStringLiteral(" WHERE A.SCHO_GRD = :grd AND A.SUBJ_CODE = :subj AND ");
    where += rangeCondition(range, s, false);
    if (!difficulty.isEmpty()) {
        s.bind(QStringLiteral(":difc"), difficulty);
        where += QStringLiteral(" AND A.DIFC_CODE = :difc");
    }
    s.bind(QStringLiteral(":type"), type);
    s.sql = QStringLiteral("SELECT ") + kQuestionColumns
        + (difficulty.isEmpty() ? QStringLiteral(", A.DIFC_CODE AS DIFC_CODE") : QString())
        + QStringLiteral(" FROM QuesMaster A") + where + QStringLiteral(" AND A.QUES_TYPE = :type ORDER BY rnd()");
    s.fields = QStringList { QStringLiteral("QUES_NO"), QStringLiteral("ANS_NUM"), QStringLiteral("CLASS_TERM_LESN_NUM") };
    if (difficulty.isEmpty())
        s.fields << QStringLiteral("DIFC_CODE");
    return s;
}

BoundStatement weightedDraw(const RangeBlock& range, Weighting weighting, const QString& code, int count)
{
    BoundStatement s;
    bindLevelAndSubject(range, s);
    s.bind(QStringLiteral(":code"), code);
    s.bind(QStringLiteral(":k"), count);
    const bool topicForm = !range.TopicList.isEmpty();
    QString where = QStringLiteral(" WHERE A.SCHO_GRD = :grd AND A.SUBJ_CODE = :subj");
    if (topicForm)
        where += QStringLiteral(" AND ") + topicCondition(range, s);
    switch (weighting) {
    case Weighting::Chapter:
        where += QStringLiteral(" AND substr(A.CLASS_TERM, 1, 2) || substr(A.CLASS_TERM, 4, 1) || A.LESN_NUM = :code");
        // A chapter of the 99 series outside the ticked books is reached only through quesrange.
        if (code.startsWith(QLatin1String("997")) && !range.ClassTermList.contains(QLatin1String("9907"))) {
            where += QStringLiteral(" AND EXISTS (SELECT 1 FROM quesrange R WHERE R.QUES_NO = A.QUES_NO"
                                    " AND R.SUBJ_CODE = :subj AND ");
            if (topicForm) {
                s.bind(QStringLiteral(":sharedTerms"), RangeLists::items(HashToZero(range.ClassTermList)));
                where += QStringLiteral("R.CLASS_TERM IN (SELECT value FROM json_each(:sharedTerms)))");
            } else {
                s.bind(QStringLiteral(":sharedLessons"), RangeLists::items(HashToZero(range.LessonList)));
                where += QStringLiteral("R.CLASS_TERM || R.LESN_NUM IN (SELECT value FROM json_each(:sharedLessons)))");
            }
        } else if (topicForm) {
            s.bind(QStringLiteral(":classTerms"), RangeLists::items(range.ClassTermList));
            where += QStringLiteral(" AND A.CLASS_TERM IN (SELECT value FROM json_each(:classTerms))");
        } else {
            s.bind(QStringLiteral(":lessons"), RangeLists::items(range.LessonList));
            where += QStringLiteral(" AND A.CLASS_TERM || A.LESN_NUM IN (SELECT value FROM json_each(:lessons))");
        }
        where += mobileFilter(range, s);
        break;
    case Weighting::Difficulty:
        where += mobileFilter(range, s) + QStringLiteral(" AND ")
            + (topicForm ? classTermCondition(range, s, false) : lessonCondition(range, s, false))
            + QStringLiteral(" AND A.DIFC_CODE = :code");
        break;
    case Weighting::Type:
        where += QStringLiteral(" AND ")
            + (topicForm ? classTermCondition(range, s, false) : lessonCondition(range, s, false))
            + QStringLiteral(" AND A.QUES_TYPE = :code");
        break;
    }
    s.sql = QStringLiteral("SELECT A.QUES_NO, A.ANS_NUM, A.CLASS_TERM, A.CLASS_TERM || A.LESN_NUM AS CLASS_TERM_LESN_NUM,"
                           " A.QUES_TYPE AS QUES_TYPE, A.DIFC_CODE AS DIFC_CODE FROM QuesMaster A")
        + where + QStringLiteral(" ORDER BY rnd() LIMIT :k");
    s.fields = QStringLiteral("QUES_NO,ANS_NUM,CLASS_TERM,CLASS_TERM_LESN_NUM,QUES_TYPE,DIFC_CODE").split(QLatin1Char(','));
    return s;
}

BoundStatement quesrangeLessons(const QString& quesNo, const QStringList& lessonKeys)
{
    BoundStatement s;
    s.bind(QStringLiteral(":quesNo"), quesNo);
    s.sql = QStringLiteral("SELECT CLASS_TERM || LESN_NUM AS CLASS_TERM_LESN_NUM FROM quesrange WHERE QUES_NO = :quesNo");
    if (!lessonKeys.isEmpty()) {
        s.bind(QStringLiteral(":lessons"), lessonKeys);
        s.sql += QStringLiteral(" AND CLASS_TERM || LESN_NUM IN (SELECT value FROM json_each(:lessons))");
    }
    s.sql += QStringLiteral(" ORDER BY rowid");
    s.fields = QStringList { QStringLiteral("CLASS_TERM_LESN_NUM") };
    return s;
}

BoundStatement ownLesson(const QString& quesNo)
{
    BoundStatement s;
    s.bind(QStringLiteral(":quesNo"), quesNo);
    s.sql = QStringLiteral("SELECT CLASS_TERM || LESN_NUM AS CLASS_TERM_LESN_NUM FROM QuesMaster WHERE QUES_NO = :quesNo");
    s.fields = QStringList { QStringLiteral("CLASS_TERM_LESN_NUM") };
    return s;
}

} // namespace DrawQueries
