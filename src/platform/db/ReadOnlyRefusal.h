#pragma once

namespace db {

class DbError;

/// Whether SQLite refused to write: the database, its folder or its journal cannot be written (SQLITE_READONLY and
/// its extended codes). A connection meant to write refuses at its opening a file it could only read.
bool isReadOnlyRefusal(const DbError& failure);

} // namespace db
