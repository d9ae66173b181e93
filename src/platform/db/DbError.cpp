/*
 * Builds the error with a UTF-8 copy for what(), and recognizes read-only refusals by primary
 * result code.
 */
#include "platform/db/DbError.h"

#include "platform/db/ReadOnlyRefusal.h"

#include <sqlite3.h>

namespace db {

DbError::DbError(const QString& message, int code)
    : m_message(message)
    , m_utf8(message.toUtf8())
    , m_code(code)
{
}

bool isReadOnlyRefusal(const DbError& failure) { return (failure.code() & 0xff) == SQLITE_READONLY; }

} // namespace db
