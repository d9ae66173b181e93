#include "platform/db/Transaction.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <sqlite3.h>

namespace db {

Transaction::Transaction(Connection& connection)
    : m_connection(connection)
{
    m_connection.executeScript(QStringLiteral("BEGIN IMMEDIATE"));
}

Transaction::~Transaction()
{
    try {
        rollback();
    } catch (const DbError&) {
        // A destructor cannot report; SQLite ends the transaction itself when the connection closes.
    }
}

void Transaction::commit()
{
    if (m_finished)
        return;
    try {
        m_connection.executeScript(QStringLiteral("COMMIT"));
    } catch (const DbError&) {
        rollback();
        throw;
    }
    m_finished = true;
}

void Transaction::rollback()
{
    if (m_finished)
        return;
    m_finished = true;
    // Some errors (a full disk, an interrupt) end the transaction by themselves; then there is nothing to undo.
    if (m_connection.isConnected() && !sqlite3_get_autocommit(m_connection.handle()))
        m_connection.executeScript(QStringLiteral("ROLLBACK"));
}

} // namespace db
