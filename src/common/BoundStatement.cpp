/*
 * Makes a StatementRunner on one connection: each call builds a query, binds the statement's
 * values by name, opens it through OpenQuery and reads each row's fields by name. The lambda keeps
 * the connection by reference, so the runner must not outlive it.
 */
#include "common/BoundStatement.h"

#include "common/Database.h"
#include "platform/db/Query.h"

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
