#pragma once

#include "platform/db/DbValue.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <variant>
#include <vector>

namespace db {

class Connection;

/// A statement on one connection, used as the original's queries were: set the SQL, bind the values, open,
/// walk the rows with eof()/next() reading fields by name, close. open() reads every row into memory and
/// finalizes the statement, so nothing stays open on the database while the caller works with the rows.
/// Every failure throws DbError (SQLite's message, or ours for a misuse such as an unknown field).
///
///     db::Query q(connection);
///     q.setSql("SELECT SUBJ_CODE, SUBJ_DESC FROM CodeSubject WHERE SCHO_GRD = :grd ORDER BY SUBJ_CODE");
///     q.bind(":grd", schoGrd);
///     q.open();
///     for (; !q.eof(); q.next())
///         names << q.fieldString("subj_desc");
class Query
{
public:
    /// The query is bound to `connection` for its whole life; the connection must outlive it.
    explicit Query(Connection& connection);
    Query(Connection& connection, const QString& sql);
    ~Query();

    Connection& connection() const { return *m_connection; }

    /// Replaces the statement text; closes the query and forgets the bound values.
    void setSql(const QString& sql);
    QString sql() const { return m_sql; }

    /// Binds a named parameter written ":name", "@name" or "$name" in the statement (a bare name means
    /// ":name"). A name used several times in the statement takes the one value everywhere.
    Query& bind(const QString& name, const DbValue& value);
    /// Binds the next anonymous "?" parameter, in the order they stand in the statement.
    Query& addBind(const DbValue& value);
    void clearBindings();

    /// Runs the statement and reads all its rows; the cursor is on the first row (eof() when there is none).
    /// Opens the connection first when it is closed. Every parameter of the statement must be bound.
    void open();
    /// Forgets the rows (the statement text and bound values stay).
    void close();
    bool isActive() const { return m_active; }

    /// Runs a write (INSERT, UPDATE, DELETE, ...) and returns the number of rows it changed.
    /// Opens the connection first when it is closed.
    int execSql();

    bool eof() const { return m_row >= m_rows.size(); }
    void next();
    void first() { m_row = 0; }
    int recordCount() const { return int(m_rows.size()); }

    int fieldCount() const { return int(m_columns.size()); }
    QString fieldName(int index) const { return m_columns.at(index); }
    /// True when the rows have a column of this name (compared without regard to case).
    bool hasField(const QString& name) const;

    /// Field readers of the current row, by column name or alias compared without regard to case (the first
    /// column of that name wins). NULL reads as "" or 0. A real that holds a whole number reads as text
    /// without a decimal part (30, not 30.0); other reals read with up to 15 significant digits.
    /// Integers from a real are rounded; a text reads as a number when it is one and throws otherwise
    /// ("" reads as 0).
    QString fieldString(const QString& name) const;
    int fieldInt(const QString& name) const;
    qint64 fieldInt64(const QString& name) const;
    double fieldDouble(const QString& name) const;
    bool fieldIsNull(const QString& name) const;

    /// The same readers by column position, from 0 (for statements ordered or joined by position).
    QString fieldStringAt(int index) const;
    qint64 fieldInt64At(int index) const;
    double fieldDoubleAt(int index) const;

private:
    using Cell = std::variant<std::monostate, qint64, double, QString>;

    void run(bool keepRows);
    const Cell& cell(const QString& name) const;
    const Cell& cellAt(int index) const;
    static QString cellText(const Cell& cell);
    static qint64 cellInt(const Cell& cell, const QString& column);
    static double cellDouble(const Cell& cell, const QString& column);

    Connection* m_connection;
    QString m_sql;
    QHash<QString, DbValue> m_named;
    std::vector<DbValue> m_positional;
    bool m_active = false;
    QStringList m_columns;
    QHash<QString, int> m_columnIndex; ///< lower-case name -> first column of that name
    std::vector<std::vector<Cell>> m_rows;
    std::size_t m_row = 0;
};

} // namespace db
