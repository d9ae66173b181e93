#include "platform/db/DbError.h"

#include <sqlite3.h>

namespace db {

DbError::DbError(const QString& message, int code)
    : m_message(message)
    , m_utf8(message.toUtf8())
    , m_code(code)
{
}

bool DbError::isReadOnly() const { return (m_code & 0xff) == SQLITE_READONLY; }

} // namespace db
