#include "common/SchemaMigration.h"

#include "common/Database.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <QScopeGuard>
#include <QStringList>

namespace {

int schemaVersion(db::Connection& connection)
{
    db::Query query(connection, QStringLiteral("PRAGMA user_version"));
    query.open();
    return int(query.fieldInt64At(0));
}

struct SchemaObject
{
    QString table;
    QString sql;
};

/// The saved-work detail tables (and their indexes) as this program's schema declares them, read from a scratch
/// database built from the schema script, so the upgrade and a new bank cannot disagree.
void currentDetailTables(std::vector<SchemaObject>& tables, QStringList& indexes)
{
    db::Connection scratch(QStringLiteral(":memory:"));
    CreateSchema(scratch);
    db::Query query(scratch,
        QStringLiteral("SELECT type, tbl_name, sql FROM sqlite_master WHERE sql IS NOT NULL"
                       " AND lower(tbl_name) LIKE 'rec%' AND lower(tbl_name) <> 'recmaster' ORDER BY type DESC, rowid"));
    query.open();
    for (; !query.eof(); query.next()) {
        if (query.fieldString(QStringLiteral("type")) == QLatin1String("table"))
            tables.push_back({ query.fieldString(QStringLiteral("tbl_name")), query.fieldString(QStringLiteral("sql")) });
        else
            indexes << query.fieldString(QStringLiteral("sql"));
    }
}

QStringList columnsOf(db::Connection& connection, const QString& table)
{
    db::Query query(connection, QStringLiteral("SELECT name FROM pragma_table_info(:table)"));
    query.bind(QStringLiteral(":table"), table);
    query.open();
    QStringList columns;
    for (; !query.eof(); query.next())
        columns << QLatin1Char('"') + query.fieldString(QStringLiteral("name")) + QLatin1Char('"');
    return columns;
}

/// Version 1 to 2: each detail table is renamed, made again with its cascading key and filled from the old one
/// (row ids kept, so rows read back in the order they were written).
void upgradeFrom1(db::Connection& connection)
{
    std::vector<SchemaObject> tables;
    QStringList indexes;
    currentDetailTables(tables, indexes);
    for (const SchemaObject& table : tables) {
        // Table names come from this program's own schema, never from outside.
        const QString old = table.table + QStringLiteral("_v1");
        connection.executeScript(QStringLiteral("ALTER TABLE \"%1\" RENAME TO \"%2\"").arg(table.table, old));
        connection.executeScript(table.sql);
        const QStringList columns = columnsOf(connection, table.table);
        const QString key = columns.first();
        connection.executeScript(
            QStringLiteral("INSERT INTO \"%1\" (rowid, %2) SELECT rowid, %2 FROM \"%3\" WHERE %4 IN "
                           "(SELECT UNIQ_KEY FROM RecMaster) ORDER BY rowid")
                .arg(table.table, columns.join(QLatin1Char(',')), old, key));
        connection.executeScript(QStringLiteral("DROP TABLE \"%1\"").arg(old));
    }
    for (const QString& index : indexes)
        connection.executeScript(index);
}

} // namespace

bool UpgradeSchema(db::Connection& connection, QString* error)
{
    const int version = schemaVersion(connection);
    if (version == kSchemaVersion)
        return true;
    if (version != 1) {
        if (error) {
            *error = QStringLiteral("資料庫版本不符：%1 的版本為 %2，本程式需要版本 %3。")
                         .arg(connection.databasePath())
                         .arg(version)
                         .arg(kSchemaVersion);
        }
        return false;
    }
    // Tables are rebuilt with their keys switched off (SQLite ignores the switch inside a transaction, so it is
    // set before the transaction begins and again after it has ended).
    connection.executeScript(QStringLiteral("PRAGMA foreign_keys = OFF"));
    const auto keysBackOn = qScopeGuard([&connection] {
        try {
            connection.executeScript(QStringLiteral("PRAGMA foreign_keys = ON"));
        } catch (const db::DbError&) {
            // The connection is unusable then; its next statement reports why.
        }
    });
    db::Transaction transaction(connection);
    upgradeFrom1(connection);
    connection.executeScript(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
    transaction.commit();
    return true;
}
