#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "support/QtPrinters.h"
#include "support/TestContext.h"

#include <QDir>
#include <QFile>

class ConnectionTest : public TestContext
{
protected:
    QString pragma(db::Connection& connection, const QString& name)
    {
        db::Query query(connection, QStringLiteral("PRAGMA ") + name);
        query.open();
        return query.fieldStringAt(0);
    }
    QString path(const QString& name) const { return appDir() + u'/' + name; }
};

TEST_F(ConnectionTest, MissingFileFailsWithSqliteMessage)
{
    // The default Missing mode, with no Create, is expected to refuse a file that does not exist
    // rather than create it.
    db::Connection connection(path(QStringLiteral("none.db")));
    try {
        connection.open();
        FAIL() << "opened a missing file";
    } catch (const db::DbError& error) {
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("unable to open database file")))
            << error.message().toStdString();
        // The message must carry the full path so that the failing file can be identified.
        EXPECT_TRUE(error.message().contains(path(QStringLiteral("none.db"))));
    }
    EXPECT_FALSE(connection.isConnected());
    // The failed open must not leave an empty database file behind.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("none.db"))));
}

TEST_F(ConnectionTest, FileThatIsNoDatabaseFails)
{
    QFile file(path(QStringLiteral("text.db")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // SQLite would accept an empty file as an empty database, so the file is filled with bytes
    // that cannot be a SQLite header.
    file.write(QByteArray(4096, 'x'));
    file.close();

    db::Connection connection(file.fileName());
    // The failure must come from open itself, not later from a first query.
    EXPECT_THROW(connection.open(), db::DbError);
    EXPECT_FALSE(connection.isConnected());
}

TEST_F(ConnectionTest, OpensWithWalForeignKeysBusyTimeoutAndPageCache)
{
    db::Connection connection(path(QStringLiteral("bank.db")), db::Connection::Missing::Create);
    connection.open();
    ASSERT_TRUE(connection.isConnected());
    EXPECT_EQ(pragma(connection, QStringLiteral("journal_mode")), QStringLiteral("wal"));
    EXPECT_EQ(pragma(connection, QStringLiteral("foreign_keys")), QStringLiteral("1"));
    // Compared with the class constant, so the test follows any change to the timeout.
    EXPECT_EQ(pragma(connection, QStringLiteral("busy_timeout")), QString::number(db::Connection::kBusyTimeoutMs));
    // SQLite reads a negative cache_size as KiB, so -65536 means a 64 MiB page cache.
    EXPECT_EQ(pragma(connection, QStringLiteral("cache_size")), QStringLiteral("-65536"));
}

TEST_F(ConnectionTest, QueryOnClosedConnectionOpensIt)
{
    db::Connection connection(path(QStringLiteral("bank.db")), db::Connection::Missing::Create);
    // executeScript opens the connection itself, and Missing::Create lets it create the file;
    // close then brings isConnected back to false.
    connection.executeScript(QStringLiteral("CREATE TABLE t (a TEXT); INSERT INTO t VALUES ('x');"));
    connection.close();
    ASSERT_FALSE(connection.isConnected());

    // The query must reopen the closed connection by itself, and reading back the row written
    // before close shows it is the same file.
    db::Query query(connection, QStringLiteral("SELECT a FROM t"));
    query.open();
    EXPECT_TRUE(connection.isConnected());
    EXPECT_EQ(query.fieldString(QStringLiteral("a")), QStringLiteral("x"));
}

TEST_F(ConnectionTest, OpenWhenConnectedKeepsTheSameConnection)
{
    db::Connection connection(QStringLiteral(":memory:"));
    connection.executeScript(QStringLiteral("CREATE TEMP TABLE t (a TEXT)"));
    // open on an already open connection must do nothing. A reopen would start a fresh, empty
    // in-memory database.
    connection.open();
    // An in-memory database lives as long as its connection: the table is still there.
    EXPECT_NO_THROW(connection.executeScript(QStringLiteral("INSERT INTO t VALUES ('x')")));
}

TEST_F(ConnectionTest, ReadOnlyConnectionChangesNothingOnDisk)
{
    // A database in the rollback journal (as installed) and one in WAL mode with its log still beside it,
    // the rows of the second only in the log; the folder name needs escaping in a URI.
    const QString folder = path(QStringLiteral("題庫 #1?%"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString plain = folder + QStringLiteral("/plain.db");
    {
        db::Connection writer(plain, db::Connection::Missing::Create);
        // Switching back to the DELETE journal folds the WAL into the main file and removes the
        // log, so plain.db stands alone on disk.
        writer.executeScript(QStringLiteral("CREATE TABLE t (x); INSERT INTO t VALUES (1); PRAGMA journal_mode = DELETE;"));
    }
    const QString logged = folder + QStringLiteral("/logged.db");
    // This writer stays open through the loop, because closing the last connection could
    // checkpoint the log into the database and delete it.
    db::Connection writer(logged, db::Connection::Missing::Create);
    // With automatic checkpoints off, the inserted row stays only in the -wal file, which the
    // assertion below requires.
    writer.executeScript(QStringLiteral("PRAGMA wal_autocheckpoint = 0; CREATE TABLE t (x); INSERT INTO t VALUES (2);"));
    ASSERT_TRUE(QFile::exists(logged + QStringLiteral("-wal")));

    for (const QString& file : { plain, logged }) {
        SCOPED_TRACE(file.toStdString());
        // The folder listing and the file bytes are snapshotted first. Any write by the reader
        // would change one of them: a new -shm, -wal or journal file, or a checkpoint.
        const QStringList before = QDir(folder).entryList(QDir::Files, QDir::Name);
        QFile bytes(file);
        ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
        const QByteArray content = bytes.readAll();
        bytes.close();

        db::Connection reader(file);
        // Set before anything opens the connection, so the query's first open is already
        // read-only.
        reader.setReadOnly(true);
        db::Query query(reader, QStringLiteral("SELECT x FROM t"));
        query.open();
        // For logged.db the value 2 exists only in the log, so reading it shows that a read-only
        // reader still sees the WAL.
        EXPECT_EQ(query.fieldStringAt(0), file == plain ? QStringLiteral("1") : QStringLiteral("2"));
        query.close();
        // The insert must be refused by SQLite itself, not merely skipped.
        EXPECT_THROW(reader.executeScript(QStringLiteral("INSERT INTO t VALUES (3)")), db::DbError);
        reader.close();

        // An identical listing means no side file was created or deleted by opening, querying or
        // closing.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), before);
        ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
        EXPECT_EQ(bytes.readAll(), content);
    }
}
