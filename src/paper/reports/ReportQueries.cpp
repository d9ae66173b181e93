/*
 * Each function builds a statement from three things: SQL with named parameters, the bound values,
 * and the field names in the order a row is read. rows runs a statement and returns every row as
 * strings in that field order. List parameters are bound as one value that the SQL opens with
 * json_each.
 */
#include "paper/reports/ReportQueries.h"

#include "platform/db/Query.h"

namespace ReportQueries {

BoundStatement quizQuestion(const QString& quesNo)
{
    BoundStatement s;
    // The inner join drops a question with no detail row; ordering by DATA_SEQ with LIMIT 1 keeps
    // only its first part.
    s.sql = QStringLiteral("SELECT A.CLASS_TERM, A.LESN_NUM, A.QUES_TYPE, B.QUES_DETL FROM QuesMaster A"
                           " JOIN QuesDetail B ON B.QUES_NO = A.QUES_NO WHERE A.QUES_NO = :no"
                           " ORDER BY B.DATA_SEQ LIMIT 1");
    s.bind(QStringLiteral(":no"), quesNo);
    s.fields = { QStringLiteral("CLASS_TERM"), QStringLiteral("LESN_NUM"), QStringLiteral("QUES_TYPE"),
        QStringLiteral("QUES_DETL") };
    return s;
}

BoundStatement twoWayRecords(const QStringList& quesNumbers)
{
    BoundStatement s;
    // Class joins characters 1–2 and 4 of CLASS_TERM with LESN_NUM, so '0302' with lesson '05'
    // gives '03205'. ORDER BY 2, 4, 3 sorts by Class, then QUES_TYPE, then QUES_CATE, which is the
    // order accumulate groups by.
    s.sql = QStringLiteral(
        "SELECT A.SUBJ_CODE, substr(A.CLASS_TERM, 1, 2) || substr(A.CLASS_TERM, 4, 1) || A.LESN_NUM AS Class,"
        " A.QUES_CATE, A.QUES_TYPE, count(*) AS qcount, sum(A.ANS_NUM) AS anscount,"
        " (SELECT T.QUES_TYPE_DESC FROM CodeQuesType T WHERE T.QUES_TYPE = A.QUES_TYPE AND T.SUBJ_CODE = A.SUBJ_CODE"
        " LIMIT 1) AS questypedesc"
        " FROM QuesMaster A WHERE A.QUES_NO IN (SELECT value FROM json_each(:numbers))"
        " GROUP BY A.SUBJ_CODE, Class, A.QUES_CATE, A.QUES_TYPE ORDER BY 2, 4, 3");
    s.bind(QStringLiteral(":numbers"), db::DbValue(quesNumbers));
    s.fields = { QStringLiteral("SUBJ_CODE"), QStringLiteral("Class"), QStringLiteral("QUES_CATE"),
        QStringLiteral("QUES_TYPE"), QStringLiteral("qcount"), QStringLiteral("anscount"),
        QStringLiteral("questypedesc") };
    return s;
}

BoundStatement highestBook(const QStringList& classTerms, const QString& subjCode)
{
    BoundStatement s;
    // Descending order with LIMIT 1 keeps only the highest CLAS_GRD among the listed terms of the
    // subject.
    s.sql = QStringLiteral("SELECT CLAS_GRD FROM CodeBookNum WHERE CLASS_TERM IN (SELECT value FROM json_each(:terms))"
                           " AND SUBJ_CODE = :subj ORDER BY CLAS_GRD DESC LIMIT 1");
    s.bind(QStringLiteral(":terms"), db::DbValue(classTerms));
    s.bind(QStringLiteral(":subj"), subjCode);
    s.fields = { QStringLiteral("CLAS_GRD") };
    return s;
}

BoundStatement itemAnalysisQuestion(const QString& quesNo)
{
    BoundStatement s;
    // The left join keeps a question without an answer row, with QUES_ANSW null; a question with
    // several answer rows gives one row for each.
    s.sql
        = QStringLiteral("SELECT A.LESN_NUM, A.QUES_TYPE, A.DIFC_CODE, A.REMK, A.QUES_CATE, B.QUES_ANSW, A.SCHO_GRD,"
                         " A.CLAS_GRD FROM QuesMaster A LEFT JOIN QuesAnswer B ON B.QUES_NO = A.QUES_NO"
                         " WHERE A.QUES_NO = :no");
    s.bind(QStringLiteral(":no"), quesNo);
    s.fields = { QStringLiteral("LESN_NUM"), QStringLiteral("QUES_TYPE"), QStringLiteral("DIFC_CODE"),
        QStringLiteral("REMK"), QStringLiteral("QUES_CATE"), QStringLiteral("QUES_ANSW"), QStringLiteral("SCHO_GRD"),
        QStringLiteral("CLAS_GRD") };
    return s;
}

QList<QStringList> rows(db::Connection& connection, const BoundStatement& statement)
{
    db::Query query(connection);
    query.setSql(statement.sql);
    for (const auto& [name, value] : statement.values)
        query.bind(name, value);
    // Values are bound before open; a failure in open or in the reads is not caught here.
    query.open();
    QList<QStringList> result;
    for (; !query.eof(); query.next()) {
        QStringList row;
        for (const QString& field : statement.fields)
            row << query.fieldString(field);
        result << row;
    }
    return result;
}

} // namespace ReportQueries
