/*
 * Tests db::Transaction as a scope guard over an in-memory Rec table keyed by UNIQ_KEY. Changes
 * made inside a transaction are kept only after commit. An explicit rollback, or an exception that
 * leaves the scope, undoes every insert made in it.
 */
#include "platform/db/Transaction.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "support/TestContext.h"

class TransactionTest : public TestContext
{
protected:
    void SetUp() override
    {
        TestContext::SetUp();
        connection.executeScript(QStringLiteral("CREATE TABLE Rec (UNIQ_KEY TEXT PRIMARY KEY, v TEXT)"));
    }

    int rows()
    {
        db::Query query(connection, QStringLiteral("SELECT count(*) AS n FROM Rec"));
        query.open();
        return query.fieldInt(QStringLiteral("n"));
    }

    void insert(const QString& key)
    {
        db::Query query(connection, QStringLiteral("INSERT INTO Rec (UNIQ_KEY) VALUES (:k)"));
        query.bind(QStringLiteral(":k"), key);
        query.execSql();
    }

    db::Connection connection { QStringLiteral(":memory:") };
};

TEST_F(TransactionTest, ErrorRollsBackEverything)
{
    // The third insert breaks the primary key and throws before commit is reached, so leaving the
    // scope must undo k1 and k2.
    auto save = [this] {
        db::Transaction transaction(connection);
        insert(QStringLiteral("k1"));
        insert(QStringLiteral("k2"));
        insert(QStringLiteral("k1")); // refused: the key exists
        transaction.commit();
    };
    EXPECT_THROW(save(), db::DbError);
    EXPECT_EQ(rows(), 0);
    // Starting a new transaction would fail if the failed one were still open.
    EXPECT_NO_THROW(db::Transaction { connection }); // no transaction left hanging
}

TEST_F(TransactionTest, CommitKeepsAndRollbackUndoes)
{
    {
        db::Transaction transaction(connection);
        insert(QStringLiteral("k1"));
        transaction.commit();
    }
    {
        db::Transaction transaction(connection);
        insert(QStringLiteral("k2"));
        // Only k1, from the committed block, survives this rollback.
        transaction.rollback();
    }
    EXPECT_EQ(rows(), 1);
}
