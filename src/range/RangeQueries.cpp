/*
 * Holds the range page's read-only lookups. Each function builds a db::Query on the caller's
 * connection, binds the school level and subject, and reads the rows into strings or two-column
 * rows. A list of books or class terms is bound as one value, and the statement unpacks it with
 * json_each. DbBookLookup keeps a level and subject fixed so callers can test a class term alone.
 */
#include "range/RangeQueries.h"

#include "common/Database.h"
#include "common/RangeLists.h"
#include "common/TextHelpers.h"
#include "platform/db/Query.h"

namespace RangeQueries
{

namespace
{

/// Binds the school level and the subject of the statements that name them :grd and :subj.
void bindLevelSubject(db::Query& q, const QString& schoGrd, const QString& subjCode)
{
    q.bind(QStringLiteral(":grd"), schoGrd);
    q.bind(QStringLiteral(":subj"), subjCode);
}

/// Runs the statement and reads one text column of every row.
QStringList column(db::Query& q, const QString& name)
{
    // An empty result gives an empty list.
    q.open();
    QStringList texts;
    for (; !q.eof(); q.next())
        texts << q.fieldString(name);
    return texts;
}

/// Runs the statement and reads two text columns of every row into a code-and-name row.
template <class Row>
std::vector<Row> pairs(db::Query& q, const QString& first, const QString& second)
{
    // Row is brace-initialised from the two columns in order, so its first two members must be the
    // code and the name.
    q.open();
    std::vector<Row> rows;
    for (; !q.eof(); q.next())
        rows.push_back({q.fieldString(first), q.fieldString(second)});
    return rows;
}

} // namespace

// Returns nullopt when CodeEducation has no rows.
std::optional<QString> schoolLevel(db::Connection& connection)
{
    // The first level in key order, as the table's primary key lists them.
    db::Query q(connection, QStringLiteral("SELECT SCHO_GRD FROM CodeEducation ORDER BY SCHO_GRD LIMIT 1"));
    q.open();
    if (q.eof())
        return std::nullopt;
    return q.fieldString(QStringLiteral("SCHO_GRD"));
}

// Keeps only subjects that have both questions and books at the level. max(SUBJ_DESC) picks one
// name when several rows share a code, and the statement sets no order.
std::vector<SubjectRow> subjects(db::Connection& connection, const QString& schoGrd)
{
    db::Query q(connection, QStringLiteral(
        "SELECT SUBJ_CODE, max(SUBJ_DESC) AS name FROM CodeSubject"
        " WHERE SCHO_GRD = :grd"
        " AND EXISTS (SELECT 1 FROM QuesMaster WHERE SCHO_GRD = :grd AND SUBJ_CODE = CodeSubject.SUBJ_CODE)"
        " AND EXISTS (SELECT 1 FROM CodeBookNum WHERE SCHO_GRD = :grd AND SUBJ_CODE = CodeSubject.SUBJ_CODE)"
        " GROUP BY SUBJ_CODE"));
    q.bind(QStringLiteral(":grd"), schoGrd);
    return pairs<SubjectRow>(q, QStringLiteral("SUBJ_CODE"), QStringLiteral("name"));
}

// Only class terms whose third character is '0' are listed, sorted by their fourth character:
// "0802" is kept, "0812" is not.
std::vector<BookRow> books(db::Connection& connection, const QString& schoGrd, const QString& subjCode)
{
    db::Query q(connection, QStringLiteral(
        "SELECT CLASS_TERM, CLASS_TERM_DESC FROM CodeBookNum"
        " WHERE SCHO_GRD = :grd AND SUBJ_CODE = :subj AND substr(CLASS_TERM, 3, 1) = '0'"
        " ORDER BY substr(CLASS_TERM, 4, 1)"));
    bindLevelSubject(q, schoGrd, subjCode);
    return pairs<BookRow>(q, QStringLiteral("CLASS_TERM"), QStringLiteral("CLASS_TERM_DESC"));
}

// True when any one of the listed codes exists in CodeSubject, at any level.
bool hasQuickPaperSubject(db::Connection& connection)
{
    db::Query q(connection, QStringLiteral(
        "SELECT 1 FROM CodeSubject"
        " WHERE SUBJ_CODE IN ('GGS','EFM','EZI','EYH','EVL','ESZ','ENZ','EAP','ESS') LIMIT 1"));
    q.open();
    return !q.eof();
}

// Book codes are the class term's first two and fourth characters. The result is each distinct
// third character among the matching class terms, sorted. For example, book "082" matches "0802"
// and "0812" and gives "0", "1".
QStringList sourceCodes(db::Connection& connection, const QString& schoGrd, const QString& subjCode,
                        const QStringList& bookCodes)
{
    db::Query q(connection, QStringLiteral(
        "SELECT substr(CLASS_TERM, 3, 1) AS codekey FROM CodeBookNum"
        " WHERE SCHO_GRD = :grd AND SUBJ_CODE = :subj"
        " AND substr(CLASS_TERM, 1, 2) || substr(CLASS_TERM, 4, 1) IN (SELECT value FROM json_each(:books))"
        " GROUP BY substr(CLASS_TERM, 3, 1) ORDER BY substr(CLASS_TERM, 3, 1)"));
    bindLevelSubject(q, schoGrd, subjCode);
    q.bind(QStringLiteral(":books"), bookCodes);
    return column(q, QStringLiteral("codekey"));
}

std::vector<LessonListRow> lessonListRows(db::Connection& connection, const QString& schoGrd,
                                          const QString& subjCode, const QString& bookList)
{
    // A lesson is listed when it has questions or is an exam range. LESN_DESC and SEQ_NUM are
    // selected but only ordered on, and only the key and name are read.
    db::Query q(connection, QStringLiteral(
        "SELECT CLASS_TERM || LESN_NUM AS RANGE_CODE, LESN_NAME, LESN_DESC, SEQ_NUM FROM CodeChapter"
        " WHERE SCHO_GRD = :grd AND SUBJ_CODE = :subj"
        " AND CLASS_TERM IN (SELECT value FROM json_each(:books))"
        " AND (EXISTS (SELECT 1 FROM QuesMaster WHERE SCHO_GRD = :grd AND SUBJ_CODE = :subj"
        "              AND CLASS_TERM = CodeChapter.CLASS_TERM AND LESN_NUM = CodeChapter.LESN_NUM)"
        "      OR EXISTS (SELECT 1 FROM CodeExamRange WHERE SCHO_GRD = :grd AND SUBJ_CODE = :subj"
        "              AND CLASS_TERM = CodeChapter.CLASS_TERM AND RANGE_CODE = CodeChapter.LESN_NUM))"
        " ORDER BY CLASS_TERM, val(SEQ_NUM), substr(CLASS_TERM || LESN_NUM, 4, 10), CLASS_TERM || LESN_NUM"));
    bindLevelSubject(q, schoGrd, subjCode);
    // The book list goes through HashToZero and RangeLists::items to become the single :books
    // value.
    q.bind(QStringLiteral(":books"), RangeLists::items(HashToZero(bookList)));
    return pairs<LessonListRow>(q, QStringLiteral("RANGE_CODE"), QStringLiteral("LESN_NAME"));
}

std::vector<ChapterRow> chapterRows(db::Connection& connection, const QString& schoGrd, const QString& subjCode,
                                    const QString& bookList)
{
    // The first half joins lessons that have questions to CodeQuesRange, whose three number parts
    // together must equal LESN_NUM. The second half adds exam ranges, repeating their one name in
    // all three name columns. UNION drops duplicate rows, and the result is sorted by the book's
    // first CLAS_GRD character, then class term and lesson.
    db::Query q(connection, QStringLiteral(
        "SELECT substr(A.CLASS_TERM, 1, 2) || substr(A.CLASS_TERM, 4, 1) AS BOOK_CODE, A.CLASS_TERM AS CLASS_TERM,"
        " A.LESN_NUM AS LESN_NUM, B.LESN_NAME_0 AS LESN_NAME_0, B.LESN_NAME_1 AS LESN_NAME_1,"
        " B.LESN_NAME_2 AS LESN_NAME_2, substr(C.CLAS_GRD, 1, 1) AS CLAS_GRD"
        " FROM CodeChapter A, CodeQuesRange B, CodeBookNum C"
        " WHERE A.SCHO_GRD = :grd AND A.SUBJ_CODE = :subj"
        " AND A.CLASS_TERM IN (SELECT value FROM json_each(:books))"
        " AND B.SCHO_CODE = :grd AND B.SUBJ_CODE = :subj AND A.CLASS_TERM = B.CLASS_TERM"
        " AND A.LESN_NUM = B.LESN_NUM_0 || B.LESN_NUM_1 || B.LESN_NUM_2"
        " AND C.SCHO_GRD = :grd AND C.SUBJ_CODE = :subj AND A.CLASS_TERM = C.CLASS_TERM"
        " AND EXISTS (SELECT 1 FROM QuesMaster WHERE SCHO_GRD = :grd AND SUBJ_CODE = :subj"
        "             AND CLASS_TERM = A.CLASS_TERM AND LESN_NUM = A.LESN_NUM)"
        " UNION"
        " SELECT substr(D.CLASS_TERM, 1, 2) || substr(D.CLASS_TERM, 4, 1), D.CLASS_TERM, D.LESN_NUM,"
        " D.LESN_NAME, D.LESN_NAME, D.LESN_NAME, substr(E.CLAS_GRD, 1, 1)"
        " FROM CodeChapter D, CodeBookNum E"
        " WHERE D.SCHO_GRD = :grd AND D.SUBJ_CODE = :subj"
        " AND D.CLASS_TERM IN (SELECT value FROM json_each(:books))"
        " AND E.SCHO_GRD = :grd AND E.SUBJ_CODE = :subj AND D.CLASS_TERM = E.CLASS_TERM"
        " AND EXISTS (SELECT 1 FROM CodeExamRange WHERE SCHO_GRD = :grd AND SUBJ_CODE = :subj"
        "             AND CLASS_TERM = D.CLASS_TERM AND RANGE_CODE = D.LESN_NUM)"
        " ORDER BY CLAS_GRD, CLASS_TERM, LESN_NUM"));
    bindLevelSubject(q, schoGrd, subjCode);
    q.bind(QStringLiteral(":books"), RangeLists::items(HashToZero(bookList)));
    q.open();
    std::vector<ChapterRow> rows;
    for (; !q.eof(); q.next()) {
        // The chapter name comes from LESN_NAME_0 and the lesson name from LESN_NAME_1; BOOK_CODE,
        // LESN_NAME_2 and CLAS_GRD are read only for sorting or not at all.
        rows.push_back({q.fieldString(QStringLiteral("CLASS_TERM")), q.fieldString(QStringLiteral("LESN_NUM")),
                        q.fieldString(QStringLiteral("LESN_NAME_0")), q.fieldString(QStringLiteral("LESN_NAME_1"))});
    }
    return rows;
}

// Returns class term + RANGE_ST for each row of the exam range whose class term belongs to the
// three-character book key.
QStringList examRangeLessons(db::Connection& connection, const QString& schoGrd, const QString& subjCode,
                             const QString& rangeCode, const QString& bookCode)
{
    db::Query q(connection, QStringLiteral(
        "SELECT CLASS_TERM || RANGE_ST AS datakey FROM CodeExamRange"
        " WHERE SCHO_GRD = :grd AND SUBJ_CODE = :subj AND RANGE_CODE = :range"
        " AND substr(CLASS_TERM, 1, 2) || substr(CLASS_TERM, 4, 1) = :book"));
    bindLevelSubject(q, schoGrd, subjCode);
    q.bind(QStringLiteral(":range"), rangeCode);
    q.bind(QStringLiteral(":book"), bookCode);
    return column(q, QStringLiteral("datakey"));
}

std::vector<TopicRowData> topics(db::Connection& connection, const QString& schoGrd, const QString& subjCode,
                                 const QString& classTermList)
{
    // A topic is listed only when some question in the given class terms uses it; the list is
    // sorted by topic code.
    db::Query q(connection, QStringLiteral(
        "SELECT QUES_TOPIC, QUES_TOPIC_NAME FROM CodeQuesTopic"
        " WHERE SCHO_GRD = :grd AND SUBJ_CODE = :subj"
        " AND EXISTS (SELECT 1 FROM QuesMaster WHERE SCHO_GRD = :grd AND SUBJ_CODE = :subj"
        "             AND CLASS_TERM IN (SELECT value FROM json_each(:books))"
        "             AND QUES_TOPIC = CodeQuesTopic.QUES_TOPIC)"
        " ORDER BY QUES_TOPIC"));
    bindLevelSubject(q, schoGrd, subjCode);
    q.bind(QStringLiteral(":books"), RangeLists::items(classTermList));
    return pairs<TopicRowData>(q, QStringLiteral("QUES_TOPIC"), QStringLiteral("QUES_TOPIC_NAME"));
}

bool bookExists(db::Connection& connection, const QString& schoGrd, const QString& subjCode,
                const QString& classTerm)
{
    // True when the level, subject and class term name a row of CodeBookNum.
    db::Query q(connection, QStringLiteral(
        "SELECT CLASS_TERM FROM CodeBookNum WHERE SCHO_GRD = :grd AND SUBJ_CODE = :subj AND CLASS_TERM = :ct"));
    bindLevelSubject(q, schoGrd, subjCode);
    q.bind(QStringLiteral(":ct"), classTerm);
    q.open();
    return !q.eof();
}

bool hasMainQuesType(db::Connection& connection, const QString& schoGrd, const QString& subjCode)
{
    // True only when at least one of the subject's types has a non-empty MAIN_QUES_TYPE.
    db::Query q(connection, QStringLiteral(
        "SELECT count(*) AS c1 FROM CodeQuesType"
        " WHERE SCHO_GRD = :grd AND SUBJ_CODE = :subj AND MAIN_QUES_TYPE <> ''"));
    bindLevelSubject(q, schoGrd, subjCode);
    q.open();
    return !q.eof() && q.fieldInt(QStringLiteral("c1")) > 0;
}

bool hasSharedTestBook(db::Connection& connection, const QString& subjCode)
{
    // Any school level counts here, since only the subject is bound.
    db::Query q(connection, QStringLiteral(
        "SELECT SCHO_GRD, SUBJ_CODE FROM CodeBookNum WHERE SUBJ_CODE = :subj AND CLASS_TERM = '9907'"));
    q.bind(QStringLiteral(":subj"), subjCode);
    q.open();
    return !q.eof();
}

std::optional<QString> subjectLevel(db::Connection& connection, const QString& subjCode)
{
    // Returns the lowest level, in key order, at which the subject has books, or nullopt when it
    // has none.
    db::Query q(connection, QStringLiteral(
        "SELECT SCHO_GRD, SUBJ_CODE FROM CodeBookNum WHERE SUBJ_CODE = :subj GROUP BY SCHO_GRD, SUBJ_CODE"
        " ORDER BY SCHO_GRD, SUBJ_CODE LIMIT 1"));
    q.bind(QStringLiteral(":subj"), subjCode);
    q.open();
    if (q.eof())
        return std::nullopt;
    return q.fieldString(QStringLiteral("SCHO_GRD"));
}

int countRangeQuestions(db::Connection& connection, const QString& schoGrd, const QString& subjCode,
                        const QString& lessonList, bool mobileMarking)
{
    // Each question once: the book and the automatic-composition settings are tested with EXISTS, and the
    // mobile-marking filter applies to the whole range condition, so the count never overstates what a
    // quick paper can draw.
    QString sql = QStringLiteral(
        "SELECT count(*) AS c1 FROM QuesMaster A"
        " WHERE A.SCHO_GRD = :grd AND A.SUBJ_CODE = :subj"
        " AND EXISTS (SELECT 1 FROM CodeBookNum B WHERE B.SCHO_GRD = A.SCHO_GRD AND B.SUBJ_CODE = A.SUBJ_CODE"
        "             AND B.CLASS_TERM = A.CLASS_TERM)"
        " AND ");
    // Range keys here are always CLASS_TERM + LESN_NUM, never book keys.
    const SqlFragment range = RangeLists::keyCondition(lessonList, RangeLists::Key::Lesson, true);
    sql += range.text;
    // With mobile marking off, an empty fragment is appended and bound, so the statement text and
    // its binds stay in step either way.
    const SqlFragment mobile = mobileMarking ? MobileMarkTypeFilter(subjCode, QStringLiteral("A.")) : SqlFragment();
    sql += mobile.text;
    sql += QStringLiteral(
        " AND EXISTS (SELECT 1 FROM CodeExamAutoSet C WHERE C.QUES_TYPE = A.QUES_TYPE AND C.SUBJ_CODE = A.SUBJ_CODE)");
    db::Query q(connection, sql);
    bindLevelSubject(q, schoGrd, subjCode);
    // The fragments bind their own parameter names after the query is built from the full text.
    range.bindTo(q);
    mobile.bindTo(q);
    q.open();
    // A missing row counts as zero questions.
    return q.eof() ? 0 : q.fieldInt(QStringLiteral("c1"));
}

// Only a reference to the connection is kept, so the connection must outlive the lookup.
DbBookLookup::DbBookLookup(db::Connection& connection, QString schoGrd, QString subjCode)
    : m_connection(connection)
    , m_schoGrd(std::move(schoGrd))
    , m_subjCode(std::move(subjCode))
{
}

bool DbBookLookup::bookExists(const QString& classTerm)
{
    // Delegates to the free function with the stored level and subject.
    return RangeQueries::bookExists(m_connection, m_schoGrd, m_subjCode, classTerm);
}

} // namespace RangeQueries
