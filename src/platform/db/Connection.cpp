#include "platform/db/Connection.h"

#include "platform/db/DbError.h"
#include "platform/db/SqlFunctions.h"

#include <QFileInfo>
#include <QUrl>

#include <sqlite3.h>

namespace db {

Connection::Connection(const QString& path, Missing missing)
    : m_path(path)
    , m_missing(missing)
{
}

Connection::~Connection() { close(); }

void Connection::open()
{
    if (m_db)
        return;
    int flags = SQLITE_OPEN_READWRITE;
    if (m_missing == Missing::Create)
        flags |= SQLITE_OPEN_CREATE;
    QByteArray name = m_path.toUtf8();
    if (m_readOnly) {
        // Even a read-only connection makes the -wal and -shm files of a database in WAL mode and leaves them.
        // Without a log beside it the file is all there is to read: opened as immutable, nothing is made.
        flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        name = QUrl::fromLocalFile(QFileInfo(m_path).absoluteFilePath()).toEncoded() + "?mode=ro";
        if (!QFileInfo::exists(m_path + QStringLiteral("-wal")))
            name += "&immutable=1";
    }
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(name.constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        throw DbError(message + u'\n' + m_path, rc);
    }
    // A file this process may not write opens for reading only: a connection meant to write refuses it now with
    // SQLITE_READONLY, as its first write would.
    if (!m_readOnly && sqlite3_db_readonly(db, "main") == 1) {
        sqlite3_close_v2(db);
        throw DbError(QString::fromUtf8(sqlite3_errstr(SQLITE_READONLY)) + u'\n' + m_path, SQLITE_READONLY);
    }
    m_db = db;
    try {
        sqlite3_extended_result_codes(m_db, 1);
        sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
        // The first statements also read the file's header: a file that is no database fails here. The file is
        // read through a memory map: a search over a large bank's questions then reads no page twice. A page
        // cache of up to 64 MiB (SQLite's default is 2 MiB) keeps a large bank's draw and range indexes in
        // memory from one statement to the next, instead of decoding them from the file again.
        executeScript(QStringLiteral("PRAGMA cache_size = -65536; PRAGMA mmap_size = 268435456; ")
            + (m_readOnly ? QStringLiteral("PRAGMA foreign_keys = ON; PRAGMA schema_version;")
                          : QStringLiteral("PRAGMA foreign_keys = ON; PRAGMA journal_mode = WAL;")));
        SqlFunctions::registerAll(m_db);
    } catch (const DbError& error) {
        close();
        throw DbError(error.message() + u'\n' + m_path, error.code());
    }
}

void Connection::close()
{
    if (!m_db)
        return;
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

void Connection::executeScript(const QString& sql)
{
    open();
    char* message = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        const QString text = QString::fromUtf8(message ? message : sqlite3_errmsg(m_db));
        sqlite3_free(message);
        throw DbError(text, sqlite3_extended_errcode(m_db));
    }
}

qint64 Connection::lastInsertRowId() const { return m_db ? sqlite3_last_insert_rowid(m_db) : 0; }

int Connection::changes() const { return m_db ? sqlite3_changes(m_db) : 0; }

} // namespace db
