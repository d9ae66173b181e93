#pragma once

#include <QString>

namespace db {
class DbError;
} // namespace db

/// What the teacher is told when the question bank fails, and how often.

/// The text of a failed database operation: SQLite's message, or UnwritableInstallationText when SQLite refused to
/// write (ConnectDatabase and ShowQueryFailure show it).
QString DatabaseFailureText(const db::DbError& failure);

/// The words for a bank that cannot be written (the installation is read-only for the user): the installation
/// folder must be writable by the user, naming it and the bank's file.
QString UnwritableInstallationText();

/// While it lives, ConnectDatabase says each failure once: the forms made at start-up open connections of their
/// own to the one bank, and a bank that does not open would say the same at each of them.
class ConnectionFailuresSaidOnce
{
public:
    ConnectionFailuresSaidOnce();
    ~ConnectionFailuresSaidOnce();
    ConnectionFailuresSaidOnce(const ConnectionFailuresSaidOnce&) = delete;
    ConnectionFailuresSaidOnce& operator=(const ConnectionFailuresSaidOnce&) = delete;
};

/// Whether the connection failure `text` is to be shown: always, but only the first time while a
/// ConnectionFailuresSaidOnce lives.
bool IsConnectionFailureToSay(const QString& text);
