#pragma once

#include <QString>

struct sqlite3;

namespace db {

/// One connection to an SQLite database file, with the connected / not-connected state of the original's
/// connections: it is given its file, opened, and may be closed again; a query bound to it opens it when it
/// is closed. Opening turns on the WAL journal (not on a read-only connection), a busy timeout, foreign keys
/// and a page cache of up to 64 MiB, and registers the SQL functions the statements use (rnd, val, int).
class Connection
{
public:
    /// How a missing file is treated when opening: an error (the program's bank) or a new empty database
    /// (the sample-bank generator, tests).
    enum class Missing
    {
        Fail,
        Create,
    };

    Connection() = default;
    explicit Connection(const QString& path, Missing missing = Missing::Fail);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    /// The database file (":memory:" for a private in-memory database). Takes effect at the next open.
    QString databasePath() const { return m_path; }
    void setDatabasePath(const QString& path) { m_path = path; }
    void setMissing(Missing missing) { m_missing = missing; }
    /// A read-only connection changes nothing on disk: no journal mode is set and, when the database has no
    /// write-ahead log beside it, none is made. Takes effect at the next open.
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

    bool isConnected() const { return m_db != nullptr; }
    /// Opens the file when not connected yet; does nothing when connected. Throws DbError with SQLite's
    /// message when the file cannot be opened or is no database.
    void open();
    /// Closes the connection; a later query opens it again. Does nothing when not connected.
    void close();

    /// Runs a script of several statements without parameters (the schema). Throws DbError.
    void executeScript(const QString& sql);
    /// The rowid of the last insert and the rows changed by the last write on this connection.
    qint64 lastInsertRowId() const;
    int changes() const;

    /// The raw handle, for preparing statements in tests; null when not connected.
    sqlite3* handle() const { return m_db; }

    static constexpr int kBusyTimeoutMs = 5000;

private:
    QString m_path;
    Missing m_missing = Missing::Fail;
    bool m_readOnly = false;
    sqlite3* m_db = nullptr;
};

} // namespace db
