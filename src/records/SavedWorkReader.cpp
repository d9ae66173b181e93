/*
 * Reads one saved work back from the record tables by its key, each method running one RecordSql
 * statement with :key bound; question alone reads the bank by question number instead. Every read
 * returns nothing (std::nullopt or false) when OpenQuery fails and an empty result when no rows
 * are found, so a caller can tell a failed read from a work without lines. master alone also
 * treats a missing row as nothing. The methods share only the connection and key, so they can be
 * called in any order.
 */
#include "records/SavedWorkReader.h"

#include "common/Database.h"
#include "common/WorkRange.h"
#include "platform/db/Query.h"
#include "records/RecordStatements.h"

SavedWorkReader::SavedWorkReader(db::Connection& connection, const QString& key)
    : m_connection(connection)
    , m_key(key)
{
}

std::optional<SavedWorkReader::Master> SavedWorkReader::master()
{
    db::Query query(m_connection, RecordSql::readMaster());
    query.bind(QStringLiteral(":key"), m_key);
    if (!OpenQuery(query) || query.eof())
        return std::nullopt;
    // The last value comes from the Cnt column: any count above 0 of the subject's question types
    // that have a main type gives true.
    return Master { query.fieldString(QStringLiteral("QUES_MTHD")), query.fieldString(QStringLiteral("LAST_STEP")),
        query.fieldString(QStringLiteral("SUBJ_CODE")), query.fieldString(QStringLiteral("CLASS_TERM")),
        query.fieldInt64(QStringLiteral("Cnt")) > 0 };
}

std::optional<QStringList> SavedWorkReader::lessons()
{
    db::Query query(m_connection, RecordSql::readLessons());
    query.bind(QStringLiteral(":key"), m_key);
    if (!OpenQuery(query))
        return std::nullopt;
    QStringList lessons;
    for (; !query.eof(); query.next())
        lessons << query.fieldString(QStringLiteral("LESN_NUM"));
    return lessons;
}

bool SavedWorkReader::variables(RangeBlock& range)
{
    db::Query query(m_connection, RecordSql::readVariables());
    query.bind(QStringLiteral(":key"), m_key);
    if (!OpenQuery(query))
        return false;
    // Rows whose names are not listed below are skipped; a later row with the same name overwrites
    // an earlier one, since rows arrive in rowid order.
    for (; !query.eof(); query.next()) {
        const QString name = query.fieldString(QStringLiteral("var_name"));
        const QString data = query.fieldString(QStringLiteral("var_data"));
        if (name == QLatin1String("SCHO_GRD"))
            range.SchoGrd = data;
        else if (name == QLatin1String("SUBJ_CODE"))
            range.SubjCode = data;
        else if (name == QLatin1String("GCLASS_TERM_LESN_NUM"))
            range.LessonList = data;
        else if (name == QLatin1String("TOPIC_LIST"))
            range.TopicList = data;
        else if (name == QLatin1String("CLASS_TERM_LIST"))
            range.ClassTermList = data;
        else if (name == QLatin1String("Have99"))
            range.Have99 = data != QLatin1String("N");
        else if (name == QLatin1String("Only99"))
            range.Only99 = data != QLatin1String("N");
    }
    return true;
}

std::optional<QStringList> SavedWorkReader::selectionLines(QChar listDigit)
{
    db::Query query(m_connection, RecordSql::readList());
    query.bind(QStringLiteral(":key"), m_key);
    query.bind(QStringLiteral(":digit"), QString(listDigit));
    if (!OpenQuery(query))
        return std::nullopt;
    QStringList lines;
    for (; !query.eof(); query.next()) {
        // Each row becomes one text line through WorkRange::selectionLine; the class key is the
        // one the query looks up in QuesMaster now, not a saved value.
        lines << WorkRange::selectionLine(query.fieldString(QStringLiteral("QUES_TYPE")),
            query.fieldString(QStringLiteral("QUES_NO")), query.fieldString(QStringLiteral("class")),
            query.fieldString(QStringLiteral("DIFC_CODE")), query.fieldString(QStringLiteral("ANS_NUM")));
    }
    return lines;
}

std::optional<QList<QPair<QString, QString>>> SavedWorkReader::filters()
{
    db::Query query(m_connection, RecordSql::readFilters());
    query.bind(QStringLiteral(":key"), m_key);
    if (!OpenQuery(query))
        return std::nullopt;
    QList<QPair<QString, QString>> filters;
    // Every row of this key in the table is read, each reduced to its row value and its col_00
    // only.
    for (; !query.eof(); query.next())
        filters.append({ query.fieldString(QStringLiteral("row")), query.fieldString(QStringLiteral("col_00")) });
    return filters;
}

std::optional<QList<QStringList>> SavedWorkReader::gridRows(const QString& sql, int columns, const QString& dataType)
{
    db::Query query(m_connection, sql);
    query.bind(QStringLiteral(":key"), m_key);
    // Only readWeights has :data_type; the other callers pass an empty type, so nothing extra is
    // bound.
    if (!dataType.isEmpty())
        query.bind(QStringLiteral(":data_type"), dataType);
    if (!OpenQuery(query))
        return std::nullopt;
    QList<QStringList> rows;
    for (; !query.eof(); query.next()) {
        QStringList cells;
        for (int col = 0; col < columns; ++col)
            cells << query.fieldString(QStringLiteral("col_%1").arg(col, 2, 10, QLatin1Char('0')));
        rows.append(cells);
    }
    return rows;
}

std::optional<QList<QStringList>> SavedWorkReader::typeGridRows() { return gridRows(RecordSql::readTypeGrid(), 33); }

std::optional<QList<QStringList>> SavedWorkReader::paperTypeRows()
{
    return gridRows(RecordSql::readPaperTypeRows(), 16);
}

std::optional<QList<QStringList>> SavedWorkReader::weightRows(QChar dataType)
{
    // The one-character type is bound as text, so only rows saved with that DataType are read.
    return gridRows(RecordSql::readWeights(), 5, QString(dataType));
}

std::optional<std::vector<SavedWorkReader::QuestionPart>> SavedWorkReader::question(const QString& quesNo)
{
    db::Query query(m_connection, RecordSql::readQuestion());
    query.bind(QStringLiteral(":ques_no"), quesNo);
    if (!OpenQuery(query))
        return std::nullopt;
    std::vector<QuestionPart> parts;
    for (; !query.eof(); query.next()) {
        // ANS_NUM is read as an int here, while selectionLines passes it on as text.
        parts.push_back({ query.fieldString(QStringLiteral("QUES_NO")), query.fieldString(QStringLiteral("QUES_DETL")),
            query.fieldString(QStringLiteral("DIFC_CODE")), query.fieldString(QStringLiteral("CLASS_TERM")),
            query.fieldString(QStringLiteral("LESN_NUM")), query.fieldString(QStringLiteral("QUES_TYPE")),
            query.fieldInt(QStringLiteral("ANS_NUM")), query.fieldString(QStringLiteral("QUES_TYPE_DESC")) });
    }
    return parts;
}
