/*
 * Looks questions up in the bank with bound parameters. typeAttributes reads a question type's
 * indent step, main description and web mark from CodeQuesType through OpenQuery, which reports
 * errors itself. questionRecord reads a QuesMaster row by number, joined by subqueries to its
 * answer, lesson names and book name. The SQL texts are public functions, kept apart from the code
 * that runs them.
 */
#include "paper/PaperQueries.h"

#include "common/Database.h"
#include "platform/db/Query.h"

namespace PaperQueries {

QString typeAttributesSql()
{
    // Level, subject and type together select the row; only the first row is read.
    return QStringLiteral("Select section_space, main_ques_type_desc, WEB_MARK From CodeQuesType Where SCHO_GRD = :grd "
                          "And SUBJ_CODE = :subj And QUES_TYPE = :type");
}

std::optional<TypeAttributes> typeAttributes(db::Connection& connection, const QString& schoGrd,
    const QString& subjCode, const QString& quesType)
{
    db::Query query(connection, typeAttributesSql());
    query.bind(QStringLiteral(":grd"), schoGrd);
    query.bind(QStringLiteral(":subj"), subjCode);
    query.bind(QStringLiteral(":type"), quesType);
    // A database error and a missing type both give nullopt, so callers cannot tell them apart by
    // the result.
    if (!OpenQuery(query) || query.eof())
        return std::nullopt;
    return TypeAttributes { query.fieldDouble(QStringLiteral("section_space")),
        query.fieldString(QStringLiteral("main_ques_type_desc")), query.fieldString(QStringLiteral("WEB_MARK")) };
}

QString questionRecordSql()
{
    // Each extra column is a correlated subquery on the outer row M. The lesson name and
    // description both match on subject, book term and lesson number, and the book name matches on
    // term and subject.
    return QStringLiteral(
        "Select *, (Select QUES_ANSW From QuesAnswer Where QUES_NO = M.QUES_NO) As QUES_ANSW, "
        "(Select LESN_NAME From CodeChapter Where SUBJ_CODE = M.SUBJ_CODE and CLASS_TERM = M.CLASS_TERM "
        "and LESN_NUM = M.LESN_NUM) As LESN_NAME, "
        "(Select LESN_DESC From CodeChapter Where SUBJ_CODE = M.SUBJ_CODE and CLASS_TERM = M.CLASS_TERM "
        "and LESN_NUM = M.LESN_NUM) As LESN_DESC, "
        "(Select CLASS_TERM_DESC From CodeBookNum Where CLASS_TERM = M.CLASS_TERM and SUBJ_CODE = M.SUBJ_CODE) "
        "As CLASS_TERM_DESC From QuesMaster M Where QUES_NO = :ques_no");
}

QuestionRecord questionRecord(db::Connection& connection, const QString& quesNo)
{
    db::Query query(connection, questionRecordSql());
    query.bind(QStringLiteral(":ques_no"), quesNo);
    // open() is used directly, not OpenQuery, so a database error reaches the caller as a thrown
    // DbError.
    query.open();
    QuestionRecord record;
    // No row leaves every field default-empty.
    if (query.eof())
        return record;
    // Fields are read by column name, so the SELECT * columns and the subquery aliases must keep
    // these names.
    const auto field = [&](const char* name) { return query.fieldString(QLatin1String(name)); };
    record.quesNo = field("QUES_NO");
    record.classTerm = field("CLASS_TERM");
    record.lesnNum = field("LESN_NUM");
    record.clasGrd = field("CLAS_GRD");
    record.quesType = field("QUES_TYPE");
    record.quesAnsw = field("QUES_ANSW");
    record.lesnName = field("LESN_NAME");
    record.lesnDesc = field("LESN_DESC");
    record.classTermDesc = field("CLASS_TERM_DESC");
    record.remk = field("REMK");
    record.quesCate = field("QUES_CATE");
    record.difcCode = field("DIFC_CODE");
    record.cdNum = field("CD_NUM");
    return record;
}

} // namespace PaperQueries
