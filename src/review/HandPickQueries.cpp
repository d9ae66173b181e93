/*
 * Builds and runs the hand-pick page's SQL against QuesMaster and its type code and detail tables,
 * always limited to the range's level and subject and, except for question(), to lessons or
 * numbers given by the range or the caller. Each statement is assembled as text with named
 * placeholders, and each placeholder is bound under the same condition that added it. Except for
 * question(), it is then opened with OpenQuery, and a failed run becomes an empty optional. record
 * turns the current row into a QuestionRecord, and withSource rebuilds a row's lesson key around a
 * chosen source character so lessons compare across sources.
 */
#include "review/HandPickQueries.h"

#include "common/Database.h"
#include "common/RangeLists.h"
#include "common/TextHelpers.h"
#include "platform/db/Query.h"

namespace HandPickQueries {
namespace {

// Shared by questionList and questionByNumber so both give record() the same fields, the text and
// type name included.
const QString kQuestionColumns = QStringLiteral(
    "A.QUES_NO, B.QUES_DETL, A.DIFC_CODE, A.CLASS_TERM, A.LESN_NUM, A.QUES_TYPE, A.ANS_NUM, C.QUES_TYPE_SEQ, C.QUES_TYPE_DESC");
// Joins each question to its detail row with DATA_SEQ '0001' and to its type's code row; :grd and
// :subj must then be bound, as bindLevelAndSubject does.
const QString kQuestionTables = QStringLiteral(
    " FROM QuesMaster A, QuesDetail B, CodeQuesType C"
    " WHERE A.QUES_NO = B.QUES_NO AND B.DATA_SEQ = '0001'"
    " AND A.SCHO_GRD = C.SCHO_GRD AND A.SUBJ_CODE = C.SUBJ_CODE AND A.QUES_TYPE = C.QUES_TYPE"
    " AND A.SCHO_GRD = :grd AND A.SUBJ_CODE = :subj");

void bindLevelAndSubject(db::Query& q, const RangeBlock& range)
{
    q.bind(QStringLiteral(":grd"), range.SchoGrd);
    q.bind(QStringLiteral(":subj"), range.SubjCode);
}

QuestionRecord record(const db::Query& q)
{
    QuestionRecord r;
    r.quesNo = q.fieldString(QStringLiteral("QUES_NO"));
    r.classTerm = q.fieldString(QStringLiteral("CLASS_TERM"));
    r.lesnNum = q.fieldString(QStringLiteral("LESN_NUM"));
    r.quesType = q.fieldString(QStringLiteral("QUES_TYPE"));
    r.difficulty = q.fieldString(QStringLiteral("DIFC_CODE"));
    r.ansNum = q.fieldString(QStringLiteral("ANS_NUM"));
    // question() selects only QuesMaster columns, so the text and type name are read only when the
    // statement returned them and otherwise stay empty.
    if (q.hasField(QStringLiteral("QUES_DETL")))
        r.detail = q.fieldString(QStringLiteral("QUES_DETL"));
    if (q.hasField(QStringLiteral("QUES_TYPE_DESC")))
        r.typeDesc = q.fieldString(QStringLiteral("QUES_TYPE_DESC"));
    return r;
}

/// The lesson key of a book and lesson with another source character: "03" + S + "1" + lesson.
QString withSource(const QString& column, const QString& source)
{
    // Example: with column A, CLASS_TERM "03A1", LESN_NUM "05" and the source bound to "B", this
    // yields "03B105"; the row's own third character is dropped.
    return QStringLiteral("substr(%1.CLASS_TERM, 1, 2) || %2 || substr(%1.CLASS_TERM, 4, 1) || %1.LESN_NUM").arg(column, source);
}

} // namespace

std::optional<QList<TypeRow>> rangeTypes(db::Connection& connection, const RangeBlock& range,
    const std::optional<QString>& mainType)
{
    // The range condition carries its own placeholders, bound through bindTo once the statement
    // exists.
    const SqlFragment inRange = RangeLists::keyCondition(range.LessonList, RangeLists::Key::Lesson, false);
    QString sql = QStringLiteral(
        "SELECT A.QUES_TYPE, B.QUES_TYPE_SEQ, B.QUES_TYPE_DESC, B.MAIN_QUES_TYPE, B.MAIN_QUES_TYPE_DESC"
        " FROM QuesMaster A, CodeQuesType B WHERE A.SCHO_GRD = B.SCHO_GRD AND A.SUBJ_CODE = B.SUBJ_CODE"
        " AND A.QUES_TYPE = B.QUES_TYPE AND A.SCHO_GRD = :grd AND A.SUBJ_CODE = :subj AND ")
        + inRange.text;
    if (mainType)
        sql += QStringLiteral(" AND B.MAIN_QUES_TYPE = :main");
    // Grouping gives one row per type found among the range's questions, so a type without
    // questions in the range is not listed.
    sql += QStringLiteral(" GROUP BY A.QUES_TYPE, B.QUES_TYPE_SEQ, B.QUES_TYPE_DESC, B.MAIN_QUES_TYPE, B.MAIN_QUES_TYPE_DESC");
    sql += mainType ? QStringLiteral(" ORDER BY B.QUES_TYPE_SEQ") : QStringLiteral(" ORDER BY B.MAIN_QUES_TYPE, B.QUES_TYPE_SEQ");
    db::Query q(connection, sql);
    inRange.bindTo(q);
    bindLevelAndSubject(q, range);
    if (mainType)
        q.bind(QStringLiteral(":main"), *mainType);
    if (!OpenQuery(q))
        return std::nullopt;
    QList<TypeRow> rows;
    for (; !q.eof(); q.next()) {
        rows.append({ q.fieldString(QStringLiteral("QUES_TYPE")), q.fieldString(QStringLiteral("QUES_TYPE_DESC")),
            q.fieldString(QStringLiteral("MAIN_QUES_TYPE")), q.fieldString(QStringLiteral("MAIN_QUES_TYPE_DESC")) });
    }
    return rows;
}

std::optional<bool> lessonHasQuestions(
    db::Connection& connection, const RangeBlock& range, const QString& lessonKey, const QString& source)
{
    const QStringList lessons = RangeLists::items(range.LessonList);
    QString sql = QStringLiteral(
        "SELECT 1 FROM QuesMaster A WHERE A.SCHO_GRD = :grd AND A.SUBJ_CODE = :subj"
        " AND ((A.CLASS_TERM || A.LESN_NUM IN (SELECT value FROM json_each(:lessons)) AND %1 = :key)")
                      .arg(withSource(QStringLiteral("A"), QStringLiteral(":k3")));
    // A '#' in the lesson list adds a second match: a question tied through quesrange to a lesson
    // of the list passed through HashToZero counts too.
    const bool shared = range.LessonList.contains(QLatin1Char('#'));
    if (shared) {
        sql += QStringLiteral(" OR EXISTS (SELECT 1 FROM quesrange R WHERE R.QUES_NO = A.QUES_NO"
                              " AND R.CLASS_TERM || R.LESN_NUM IN (SELECT value FROM json_each(:sharedLessons))"
                              " AND %1 = :key)")
                   .arg(withSource(QStringLiteral("R"), QStringLiteral(":k3")));
    }
    sql += QLatin1Char(')');
    if (!source.isEmpty())
        sql += QStringLiteral(" AND substr(A.CLASS_TERM, 3, 1) = :source");
    sql += QStringLiteral(" LIMIT 1");
    db::Query q(connection, sql);
    bindLevelAndSubject(q, range);
    q.bind(QStringLiteral(":lessons"), lessons);
    if (shared)
        q.bind(QStringLiteral(":sharedLessons"), RangeLists::items(HashToZero(range.LessonList)));
    // :k3 is the key's third character, so withSource puts the key's own source into each row; key
    // "03B105" turns a row "03A1" with lesson "05" into "03B105", a match, leaving the source to
    // the :source filter alone.
    q.bind(QStringLiteral(":k3"), lessonKey.mid(2, 1));
    q.bind(QStringLiteral(":key"), lessonKey);
    if (!source.isEmpty())
        q.bind(QStringLiteral(":source"), source);
    if (!OpenQuery(q))
        return std::nullopt;
    // LIMIT 1 makes this an existence test: any row gives true, none gives false.
    return !q.eof();
}

std::optional<QList<QuestionRecord>> questionList(db::Connection& connection, const RangeBlock& range, const Filters& filters)
{
    QString sql = QStringLiteral("SELECT ") + kQuestionColumns + kQuestionTables;
    if (!filters.type.isEmpty())
        sql += QStringLiteral(" AND A.QUES_TYPE = :type");
    if (!filters.mainType.isEmpty())
        sql += QStringLiteral(" AND C.MAIN_QUES_TYPE = :main");
    if (!filters.difficulty.isEmpty())
        sql += QStringLiteral(" AND A.DIFC_CODE = :difc");
    if (!filters.source.isEmpty())
        sql += QStringLiteral(" AND substr(A.CLASS_TERM, 3, 1) = :source");
    const bool shared = range.LessonList.contains(QLatin1Char('#'));
    SqlFragment inRange;
    // Without a lesson key the whole range condition applies; with one, only questions of that
    // book and lesson that are also in the range, or shared into it, are listed.
    if (filters.lessonKey.isEmpty()) {
        inRange = RangeLists::keyCondition(range.LessonList, RangeLists::Key::Lesson, false);
        sql += QStringLiteral(" AND ") + inRange.text;
    } else {
        // One lesson: its book and lesson whatever the source, as far as the range holds it.
        const QString bookLesson = QStringLiteral("substr(%1.CLASS_TERM, 1, 2) || substr(%1.CLASS_TERM, 4, 1) || %1.LESN_NUM");
        sql += QStringLiteral(" AND ((%1 = :bookLesson AND A.CLASS_TERM || A.LESN_NUM IN (SELECT value FROM json_each(:lessons)))")
                   .arg(bookLesson.arg(QStringLiteral("A")));
        if (shared) {
            sql += QStringLiteral(" OR EXISTS (SELECT 1 FROM quesrange R WHERE R.QUES_NO = A.QUES_NO"
                                  " AND R.CLASS_TERM || R.LESN_NUM IN (SELECT value FROM json_each(:sharedLessons))"
                                  " AND %1 = :bookLesson)")
                       .arg(bookLesson.arg(QStringLiteral("R")));
        }
        sql += QLatin1Char(')');
    }
    sql += QStringLiteral(" ORDER BY C.QUES_TYPE, A.QUES_NO");
    db::Query q(connection, sql);
    bindLevelAndSubject(q, range);
    // Each binding repeats the test that added its placeholder above, so the statement and its
    // bound names stay paired.
    if (!filters.type.isEmpty())
        q.bind(QStringLiteral(":type"), filters.type);
    if (!filters.mainType.isEmpty())
        q.bind(QStringLiteral(":main"), filters.mainType);
    if (!filters.difficulty.isEmpty())
        q.bind(QStringLiteral(":difc"), filters.difficulty);
    if (!filters.source.isEmpty())
        q.bind(QStringLiteral(":source"), filters.source);
    if (filters.lessonKey.isEmpty()) {
        inRange.bindTo(q);
    } else {
        // The key without its third character, matching the bookLesson a row builds: key "03B105"
        // binds "03105", which a row "03A1" with lesson "05" also gives.
        q.bind(QStringLiteral(":bookLesson"), filters.lessonKey.left(2) + filters.lessonKey.mid(3));
        q.bind(QStringLiteral(":lessons"), RangeLists::items(range.LessonList));
        if (shared)
            q.bind(QStringLiteral(":sharedLessons"), RangeLists::items(HashToZero(range.LessonList)));
    }
    if (!OpenQuery(q))
        return std::nullopt;
    QList<QuestionRecord> rows;
    // Reserving by recordCount only sizes the list ahead; the loop still reads to eof.
    rows.reserve(q.recordCount());
    for (; !q.eof(); q.next())
        rows.append(record(q));
    return rows;
}

std::optional<QuestionRecord> question(db::Connection& connection, const QString& quesNo)
{
    // No range check: any number in the bank is looked up, and an absent one gives an empty
    // optional.
    db::Query q(connection, QStringLiteral("SELECT * FROM QuesMaster WHERE QUES_NO = :no"));
    q.bind(QStringLiteral(":no"), quesNo);
    q.open();
    if (q.eof())
        return std::nullopt;
    return record(q);
}

std::optional<std::optional<QuestionRecord>> questionByNumber(
    db::Connection& connection, const RangeBlock& range, const QString& number)
{
    const SqlFragment inRange = RangeLists::keyCondition(range.LessonList, RangeLists::Key::Lesson, false);
    // The number is tried as written and with the range's level and subject in front, so whole and
    // short numbers both match, yet only within the range.
    db::Query q(connection,
        QStringLiteral("SELECT ") + kQuestionColumns + kQuestionTables
            + QStringLiteral(" AND (A.QUES_NO = :no OR A.QUES_NO = :grd || :subj || :no) AND ") + inRange.text
            + QStringLiteral(" LIMIT 1"));
    bindLevelAndSubject(q, range);
    q.bind(QStringLiteral(":no"), number);
    inRange.bindTo(q);
    // An outer empty means the statement failed; an inner empty means it ran but no question
    // matched.
    if (!OpenQuery(q))
        return std::nullopt;
    if (q.eof())
        return std::optional<QuestionRecord>();
    return std::optional<QuestionRecord>(record(q));
}

} // namespace HandPickQueries
