#include "compose/DrawQueries.h"

#include "common/Database.h"
#include "common/RangeLists.h"
#include "common/TextHelpers.h"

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

/// The questions of the range (alias A) as two conditions that never hold for the same question, so counts
/// of the two add up: `own`, the questions whose own lesson key (in topic composition: class term) is
/// listed, which the key's index finds; and, only when the list holds shared-test entries ("#"), `shared`,
/// the questions reached only through such a quesrange row, which quesrange's key index finds. One condition
/// with OR between the two would scan every question of the subject. Topic composition adds the topics to
/// both.
struct RangeParts
{
    QString own;
    QString shared;
};

RangeParts rangeParts(const RangeBlock& range, BoundStatement& statement, bool quesrangeSubject)
{
    const bool topics = isTopicForm(range);
    const QString& list = topics ? range.ClassTermList : range.LessonList;
    const QString key = topics ? QStringLiteral("%1.CLASS_TERM") : QStringLiteral("%1.CLASS_TERM || %1.LESN_NUM");
    const QString parameter = topics ? QStringLiteral(":classTerms") : QStringLiteral(":lessons");
    const QString sharedParameter = topics ? QStringLiteral(":sharedTerms") : QStringLiteral(":sharedLessons");
    statement.bind(parameter, RangeLists::items(list));
    const QString listed = QStringLiteral(" IN (SELECT value FROM json_each(%1))").arg(parameter);
    RangeParts parts;
    parts.own = key.arg(QStringLiteral("A")) + listed;
    if (list.contains(QLatin1Char('#'))) {
        statement.bind(sharedParameter, RangeLists::items(HashToZero(list)));
        parts.shared = key.arg(QStringLiteral("A")) + QStringLiteral(" NOT") + listed
            + QStringLiteral(" AND A.QUES_NO IN (SELECT R.QUES_NO FROM quesrange R WHERE %1 IN (SELECT value FROM json_each(%2))")
                  .arg(key.arg(QStringLiteral("R")), sharedParameter)
            + (quesrangeSubject ? QStringLiteral(" AND R.SUBJ_CODE = :subj)") : QStringLiteral(")"));
    }
    if (topics) {
        const QString topic = topicCondition(range, statement) + QStringLiteral(" AND ");
        parts.own.prepend(topic);
        if (!parts.shared.isEmpty())
            parts.shared.prepend(topic);
    }
    return parts;
}

} // namespace

namespace DrawQueries {

BoundStatement chapterStatistics(const RangeBlock& range)
{
    BoundStatement s;
    bindLevelAndSubject(range, s);
    const QString mobile = mobileFilter(range, s);
    const RangeParts parts = rangeParts(range, s, true);
    // Questions are counted per lesson first; only the counted lessons meet CodeChapter.
    const QString questions = QStringLiteral(" FROM QuesMaster A WHERE A.SCHO_GRD = :grd AND A.SUBJ_CODE = :subj") + mobile;
    auto perLesson = [&questions](const QString& condition) {
        return QStringLiteral("SELECT A.CLASS_TERM AS term, A.LESN_NUM AS lesn, count(*) AS n") + questions
            + QStringLiteral(" AND ") + condition + QStringLiteral(" GROUP BY A.CLASS_TERM, A.LESN_NUM");
    };
    // A lesson list is tested once per lesson of the subject, not once per question.
    QString counted = isTopicForm(range)
        ? perLesson(parts.own)
        : QStringLiteral("SELECT term, lesn, n FROM (SELECT A.CLASS_TERM AS term, A.LESN_NUM AS lesn,"
                         " A.CLASS_TERM || A.LESN_NUM AS lessonKey, count(*) AS n")
            + questions
            + QStringLiteral(" GROUP BY A.CLASS_TERM, A.LESN_NUM) WHERE lessonKey IN (SELECT value FROM json_each(:lessons))");
    if (!parts.shared.isEmpty())
        counted += QStringLiteral(" UNION ALL ") + perLesson(parts.shared);
    // One row per chapter code (book and lesson, whatever the source), the key the chapter draw selects by:
    // sources that name one lesson differently would otherwise give two rows that draw from the same
    // questions. The names are those of the lowest source, the bank's own when it has the lesson (SQLite
    // takes the other columns from the row that gives min()).
    s.sql = QStringLiteral("SELECT substr(C.term, 1, 2) || substr(C.term, 4, 1) AS f1, C.lesn AS f2, B.LESN_NAME AS f3,"
                           " B.LESN_DESC AS f4, min(substr(C.term, 3, 1)) AS source, sum(C.n) AS QCount FROM (")
        + counted
        + QStringLiteral(") C, CodeChapter B WHERE B.SCHO_GRD = :grd AND B.SUBJ_CODE = :subj AND B.CLASS_TERM = C.term"
                         " AND B.LESN_NUM = C.lesn GROUP BY f1, f2 ORDER BY f1, f2");
    s.fields = QStringList { QStringLiteral("f1"), QStringLiteral("f2"), QStringLiteral("f3"), QStringLiteral("f4"),
        QStringLiteral("QCount") };
    return s;
}

BoundStatement typeAvailability(const RangeBlock& range, bool hasMainQuesType)
{
    BoundStatement s;
    bindLevelAndSubject(range, s);
    const QString mobile = mobileFilter(range, s);
    const RangeParts parts = rangeParts(range, s, false);
    const QString questions = QStringLiteral(" FROM QuesMaster A WHERE A.SCHO_GRD = :grd AND A.SUBJ_CODE = :subj"
                                             " AND A.QUES_DATE <> '9999'")
        + mobile;
    // Counts per type and difficulty; `direct` marks the questions of the lessons themselves, the only ones the
    // challenge level counts (in topic composition every question of the range).
    QString counted;
    if (!isTopicForm(range)) {
        // The subject's questions grouped by type, difficulty and lesson straight from the covering index;
        // the lesson test then runs once per group rather than once per question.
        counted = QStringLiteral("SELECT QUES_TYPE, DIFC_CODE, 1 AS direct, n, answers FROM ("
                                 "SELECT A.QUES_TYPE AS QUES_TYPE, A.DIFC_CODE AS DIFC_CODE,"
                                 " A.CLASS_TERM || A.LESN_NUM AS lessonKey, count(*) AS n, sum(A.ANS_NUM) AS answers")
            + questions
            + QStringLiteral(" GROUP BY A.QUES_TYPE, A.DIFC_CODE, A.CLASS_TERM, A.LESN_NUM)"
                             " WHERE lessonKey IN (SELECT value FROM json_each(:lessons))");
    } else {
        counted = QStringLiteral("SELECT A.QUES_TYPE AS QUES_TYPE, A.DIFC_CODE AS DIFC_CODE, 1 AS direct, count(*) AS n,"
                                 " sum(A.ANS_NUM) AS answers")
            + questions + QStringLiteral(" AND A.QUES_TOPIC > '000' AND ") + parts.own
            + QStringLiteral(" GROUP BY A.QUES_TYPE, A.DIFC_CODE");
    }
    if (!parts.shared.isEmpty()) {
        counted += QStringLiteral(" UNION ALL SELECT A.QUES_TYPE, A.DIFC_CODE, %1, count(*), sum(A.ANS_NUM)")
                       .arg(isTopicForm(range) ? QStringLiteral("1") : QStringLiteral("0"))
            + questions + (isTopicForm(range) ? QStringLiteral(" AND A.QUES_TOPIC > '000'") : QString())
            + QStringLiteral(" AND ") + parts.shared + QStringLiteral(" GROUP BY A.QUES_TYPE, A.DIFC_CODE");
    }
    auto sum = [](const QString& level, const QString& value, const QString& name, bool directOnly = false) {
        return QStringLiteral(", sum(CASE WHEN DIFC_CODE = '%1'%2 THEN %3 END) AS %4")
            .arg(level, directOnly ? QStringLiteral(" AND direct") : QString(), value, name);
    };
    const QString n = QStringLiteral("n");
    const QString answers = QStringLiteral("answers");
    const QString sums = QStringLiteral("SELECT QUES_TYPE") + sum(QStringLiteral("A"), n, QStringLiteral("A"))
        + sum(QStringLiteral("B"), n, QStringLiteral("B")) + sum(QStringLiteral("C"), n, QStringLiteral("C"))
        + sum(QStringLiteral("A"), answers, QStringLiteral("AA")) + sum(QStringLiteral("B"), answers, QStringLiteral("BA"))
        + sum(QStringLiteral("C"), answers, QStringLiteral("CA")) + sum(QStringLiteral("D"), n, QStringLiteral("D"), true)
        + sum(QStringLiteral("D"), answers, QStringLiteral("DA"), true) + QStringLiteral(" FROM (") + counted
        + QStringLiteral(") GROUP BY QUES_TYPE");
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
