#pragma once

namespace db {

class Connection;

/// One write transaction: BEGIN IMMEDIATE on construction, COMMIT by commit(), ROLLBACK by rollback() or,
/// when neither was called (an exception left the scope), by the destructor.
///
///     db::Transaction tx(connection);
///     insertMaster.execSql();
///     insertLines.execSql();
///     tx.commit();
class Transaction
{
public:
    /// Opens the connection first when it is closed. Throws DbError when the transaction cannot begin.
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    /// Throws DbError when the commit fails; the transaction is then rolled back.
    void commit();
    void rollback();

private:
    Connection& m_connection;
    bool m_finished = false;
};

} // namespace db
