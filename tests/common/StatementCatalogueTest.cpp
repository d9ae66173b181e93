/*
 * Opens an in-memory SQLite database, creates the program's schema, and prepares every statement
 * that every registered area provides, expecting each to compile. Each statement is traced as
 * area/name, and the failure message carries SQLite's error text and the SQL itself. Statements
 * are only prepared and finalised, never stepped.
 */
#include "common/StatementCatalogue.h"

#include "common/Database.h"
#include "platform/db/Connection.h"
#include "support/TestContext.h"

#include <sqlite3.h>

#include <cstring>

using StatementCatalogueTest = TestContext;

TEST_F(StatementCatalogueTest, EveryStatementPreparesAgainstTheSchema)
{
    db::Connection connection(QStringLiteral(":memory:"));
    CreateSchema(connection);
    // An empty catalogue would make the loop pass without checking anything, so at least one area
    // must have registered.
    ASSERT_FALSE(StatementCatalogue::areas().empty());
    for (const StatementCatalogue::Entry& area : StatementCatalogue::areas()) {
        for (const CatalogueStatement& statement : area.provider()) {
            SCOPED_TRACE((area.area + u'/' + statement.name).toStdString());
            const QByteArray sql = statement.sql.toUtf8();
            sqlite3_stmt* prepared = nullptr;
            const char* tail = nullptr;
            // The explicit byte length means the UTF-8 buffer is read up to its size rather than
            // to a terminating NUL.
            const int rc = sqlite3_prepare_v2(connection.handle(), sql.constData(), int(sql.size()), &prepared, &tail);
            EXPECT_EQ(rc, SQLITE_OK) << sqlite3_errmsg(connection.handle()) << "\n" << sql.constData();
            EXPECT_NE(prepared, nullptr) << "no statement";
            // One statement per text: nothing may follow it.
            EXPECT_EQ(QByteArray(tail ? tail : "").trimmed().replace(';', ""), QByteArray());
            sqlite3_finalize(prepared);
        }
    }
}
