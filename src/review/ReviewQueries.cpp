/*
 * Builds and runs the review page's question statements over QuesMaster (alias A) joined to
 * QuesDetail (alias B). List arguments are bound as one parameter each and expanded in SQL with
 * json_each. The range test comes from rangeCondition: lessons alone, or topics within class
 * terms. Most statements pass through run, which opens the query and turns each row into a
 * QuestionRecord through record, returning nullopt when the open fails. answerCounts opens its own
 * two-column query and returns a map instead.
 */
#include "review/ReviewQueries.h"

#include "common/Database.h"
#include "common/RangeLists.h"
#include "platform/db/Query.h"

namespace ReviewQueries {
namespace {

// The columns every record statement selects; record reads them back by name, so a column added
// here must also be read there.
const QString kColumns = QStringLiteral("A.QUES_NO, A.CLASS_TERM, A.LESN_NUM, A.QUES_TYPE, A.DIFC_CODE, A.ANS_NUM, B.QUES_DETL");

/// The questions (alias A) of the range: its lessons, or in topic composition its topics within its class terms.
SqlFragment rangeCondition(const RangeBlock& range)
{
    // An empty topic list means lesson composition, and the lessons alone decide the range.
    if (range.TopicList.isEmpty())
        return RangeLists::keyCondition(range.LessonList, RangeLists::Key::Lesson, false);
    SqlFragment terms = RangeLists::keyCondition(range.ClassTermList, RangeLists::Key::ClassTerm, false);
    // The topic test goes in front of the class-term text and is joined to it with AND, so a
    // question must match both.
    terms.text = QStringLiteral("A.QUES_TOPIC IN (SELECT value FROM json_each(:topics)) AND ") + terms.text;
    // Appending the topic list to the fragment's own values lets bindTo bind it together with the
    // class-term values.
    terms.values.append({ QStringLiteral(":topics"), RangeLists::items(range.TopicList) });
    return terms;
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
    r.detail = q.fieldString(QStringLiteral("QUES_DETL"));
    // Only keywordSearch selects QUES_TYPE_DESC; for the other statements typeDesc keeps its
    // default.
    if (q.hasField(QStringLiteral("QUES_TYPE_DESC")))
        r.typeDesc = q.fieldString(QStringLiteral("QUES_TYPE_DESC"));
    return r;
}

std::optional<QList<QuestionRecord>> run(db::Query& q)
{
    // A failed open gives nullopt, so callers can tell a failed statement from an empty result
    // list.
    if (!OpenQuery(q))
        return std::nullopt;
    QList<QuestionRecord> rows;
    rows.reserve(q.recordCount());
    for (; !q.eof(); q.next())
        rows.append(record(q));
    return rows;
}

} // namespace

// The min(DATA_SEQ) subquery keeps one detail row per question, so each number yields at most one
// record.
std::optional<QList<QuestionRecord>> questions(db::Connection& connection, const QStringList& numbers)
{
    // The first text part of each question: a question of several parts is listed once.
    db::Query q(connection,
        QStringLiteral("SELECT ") + kColumns
            + QStringLiteral(" FROM QuesMaster A JOIN QuesDetail B ON B.QUES_NO = A.QUES_NO"
                             " AND B.DATA_SEQ = (SELECT min(D.DATA_SEQ) FROM QuesDetail D WHERE D.QUES_NO = A.QUES_NO)"
                             " WHERE A.QUES_NO IN (SELECT value FROM json_each(:numbers))"));
    // The whole number list is bound as the single :numbers parameter that json_each expands.
    q.bind(QStringLiteral(":numbers"), numbers);
    return run(q);
}

std::optional<QList<QuestionRecord>> candidates(
    db::Connection& connection, const RangeBlock& range, const QString& type, const QStringList& excluded)
{
    // Unlike questions, this statement joins only the detail row with DATA_SEQ '0001', so a
    // question without that row is not returned.
    const SqlFragment inRange = rangeCondition(range);
    db::Query q(connection,
        QStringLiteral("SELECT ") + kColumns
            + QStringLiteral(" FROM QuesMaster A JOIN QuesDetail B ON B.QUES_NO = A.QUES_NO AND B.DATA_SEQ = '0001'"
                             " WHERE A.SCHO_GRD = :grd AND A.SUBJ_CODE = :subj AND ")
            + inRange.text
            + QStringLiteral(" AND A.QUES_NO NOT IN (SELECT value FROM json_each(:excluded)) AND A.QUES_TYPE = :type"
                             " ORDER BY A.DIFC_CODE, A.QUES_NO"));
    // The range fragment binds its own parameters; the remaining named parameters are bound after
    // it.
    inRange.bindTo(q);
    q.bind(QStringLiteral(":grd"), range.SchoGrd);
    q.bind(QStringLiteral(":subj"), range.SubjCode);
    q.bind(QStringLiteral(":excluded"), excluded);
    q.bind(QStringLiteral(":type"), type);
    return run(q);
}

QHash<QString, QString> answerCounts(db::Connection& connection, const QStringList& numbers)
{
    db::Query q(connection,
        QStringLiteral("SELECT QUES_NO, ANS_NUM FROM QuesMaster WHERE QUES_NO IN (SELECT value FROM json_each(:numbers))"));
    q.bind(QStringLiteral(":numbers"), numbers);
    // The open result is not checked here, and there is no nullopt path as in run.
    q.open();
    QHash<QString, QString> counts;
    for (; !q.eof(); q.next())
        counts.insert(q.fieldString(QStringLiteral("QUES_NO")).toUpper(), q.fieldString(QStringLiteral("ANS_NUM")));
    return counts;
}

QString containsPattern(const QString& text)
{
    QString escaped;
    // Each backslash, percent sign or underscore gets a backslash before it; for example "50%_off"
    // becomes "%50\%\_off%". An empty text gives "%%".
    for (const QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_')
            escaped += u'\\';
        escaped += c;
    }
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

std::optional<QList<QuestionRecord>> keywordSearch(
    db::Connection& connection, const RangeBlock& range, const QStringList& types, const QString& keyword)
{
    const SqlFragment inRange = rangeCondition(range);
    // The LEFT JOIN keeps questions that have no CodeQuesType row; their type description field
    // comes back empty. The ESCAPE character matches the backslash that containsPattern inserts.
    db::Query q(connection,
        QStringLiteral("SELECT ") + kColumns
            + QStringLiteral(", T.QUES_TYPE_DESC"
                             " FROM QuesMaster A JOIN QuesDetail B ON B.QUES_NO = A.QUES_NO AND B.DATA_SEQ = '0001'"
                             " LEFT JOIN CodeQuesType T ON T.SCHO_GRD = A.SCHO_GRD AND T.SUBJ_CODE = A.SUBJ_CODE"
                             " AND T.QUES_TYPE = A.QUES_TYPE"
                             " WHERE A.SCHO_GRD = :grd AND A.SUBJ_CODE = :subj"
                             " AND A.QUES_TYPE IN (SELECT value FROM json_each(:types))"
                             " AND B.QUES_DETL LIKE :keyword ESCAPE '\\' AND ")
            + inRange.text + QStringLiteral(" ORDER BY A.QUES_TYPE, A.DIFC_CODE, A.QUES_NO"));
    inRange.bindTo(q);
    q.bind(QStringLiteral(":grd"), range.SchoGrd);
    q.bind(QStringLiteral(":subj"), range.SubjCode);
    q.bind(QStringLiteral(":types"), types);
    q.bind(QStringLiteral(":keyword"), containsPattern(keyword));
    return run(q);
}

} // namespace ReviewQueries
