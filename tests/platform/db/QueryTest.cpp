/*
 * Tests db::Query over an in-memory Lesson table that SetUp fills with three rows of text, real,
 * integer and NULL values. A query is given SQL and optional bindings, then opened to fetch rows.
 * The rows are walked with first, next and eof, and fields are read by case-insensitive name as
 * string, int or double. execSql runs a statement that returns no rows and reports how many rows
 * it changed. The tests pin down typed reads, db::DbError on misuse, parameter binding, and
 * fetched rows outliving the SQLite statement.
 */
#include "platform/db/Query.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "support/QtPrinters.h"
#include "support/TestContext.h"

class QueryTest : public TestContext
{
protected:
    void SetUp() override
    {
        TestContext::SetUp();
        // Each fixture owns its own :memory: connection, so this schema is rebuilt for every test.
        // Term 0301 has two rows and 0302 has one. SEQ holds a whole real, a fraction and NULL.
        // NOTE holds NULL, numeric text, and text with a doubled quote.
        connection.executeScript(QStringLiteral(
            "CREATE TABLE Lesson (CLASS_TERM TEXT COLLATE NOCASE, LESN_NUM TEXT, SEQ REAL, CNT INTEGER, NOTE TEXT);"
            "INSERT INTO Lesson VALUES ('0301', '01', 30.0, 3, NULL);"
            "INSERT INTO Lesson VALUES ('0301', '02', 2.5, NULL, '12');"
            "INSERT INTO Lesson VALUES ('0302', '01', NULL, 7, 'it''s');"));
    }

    // Calls first before collecting, so two calls on the same query return the same list, and the
    // cursor is left at eof.
    QStringList column(db::Query& query, const QString& name)
    {
        QStringList values;
        for (query.first(); !query.eof(); query.next())
            values << query.fieldString(name);
        return values;
    }

    // A member initializer builds the connection before SetUp runs, so executeScript there can
    // open it on first use.
    db::Connection connection { QStringLiteral(":memory:") };
};

TEST_F(QueryTest, FieldsByNameIgnoringCase)
{
    // The alias is mixed case while the table and column names are written in lower case, so every
    // lookup below succeeds only if names match ignoring case.
    db::Query query(
        connection, QStringLiteral("SELECT CLASS_TERM || LESN_NUM AS Class_Key, cnt FROM lesson ORDER BY 1"));
    query.open();
    // The row count is known right after open, before any next call.
    ASSERT_EQ(query.recordCount(), 3);
    EXPECT_EQ(query.fieldString(QStringLiteral("CLASS_KEY")), QStringLiteral("030101"));
    EXPECT_EQ(query.fieldInt(QStringLiteral("CNT")), 3);
    EXPECT_TRUE(query.hasField(QStringLiteral("class_key")));
    EXPECT_EQ(column(query, QStringLiteral("class_key")),
        (QStringList { QStringLiteral("030101"), QStringLiteral("030102"), QStringLiteral("030201") }));
}

TEST_F(QueryTest, NullAndRealReading)
{
    // Ordering by LESN_NUM and then CLASS_TERM gives the rows 0301/01, 0302/01 and 0301/02, in the
    // order the comments below follow.
    db::Query query(connection, QStringLiteral("SELECT SEQ, CNT, NOTE FROM Lesson ORDER BY LESN_NUM, CLASS_TERM"));
    query.open();
    // 0301/01: a whole real reads without ".0"; NULL text reads "".
    EXPECT_EQ(query.fieldString(QStringLiteral("SEQ")), QStringLiteral("30"));
    EXPECT_EQ(query.fieldDouble(QStringLiteral("SEQ")), 30.0);
    EXPECT_EQ(query.fieldString(QStringLiteral("NOTE")), QString());
    // fieldString gives the same empty result for NULL and for empty text; only fieldIsNull tells
    // them apart.
    EXPECT_TRUE(query.fieldIsNull(QStringLiteral("NOTE")));
    query.next();
    // 0302/01: NULL real reads "" and 0.
    EXPECT_EQ(query.fieldString(QStringLiteral("SEQ")), QString());
    EXPECT_EQ(query.fieldDouble(QStringLiteral("SEQ")), 0.0);
    EXPECT_EQ(query.fieldString(QStringLiteral("NOTE")), QStringLiteral("it's"));
    query.next();
    // 0301/02: a fraction keeps it; NULL integer reads 0; numeric text reads as a number.
    EXPECT_EQ(query.fieldString(QStringLiteral("SEQ")), QStringLiteral("2.5"));
    EXPECT_EQ(query.fieldInt(QStringLiteral("CNT")), 0);
    // NOTE holds the text '12' here, and fieldInt converts it to the number 12.
    EXPECT_EQ(query.fieldInt(QStringLiteral("NOTE")), 12);
}

TEST_F(QueryTest, MisuseThrows)
{
    db::Query query(connection, QStringLiteral("SELECT NOTE FROM Lesson WHERE CNT = 7"));
    query.open();
    EXPECT_THROW(query.fieldString(QStringLiteral("NOPE")), db::DbError);
    EXPECT_THROW(query.fieldInt(QStringLiteral("NOTE")), db::DbError); // "it's" is no number
    query.next();
    ASSERT_TRUE(query.eof());
    // Past the last row there is no current record, so any field read throws.
    EXPECT_THROW(query.fieldString(QStringLiteral("NOTE")), db::DbError);
}

TEST_F(QueryTest, StatementErrorsCarrySqliteMessage)
{
    db::Query query(connection, QStringLiteral("SELECT * FROM Nowhere"));
    try {
        query.open();
        FAIL() << "opened a statement on a missing table";
    } catch (const db::DbError& error) {
        // The message is SQLite's own text, and what() carries the same text.
        EXPECT_EQ(error.message(), QStringLiteral("no such table: Nowhere"));
        EXPECT_STREQ(error.what(), "no such table: Nowhere");
    }
    // A failed open leaves the query inactive.
    EXPECT_FALSE(query.isActive());
}

TEST_F(QueryTest, OnlyOneStatementPerQuery)
{
    // The second statement is rejected rather than ignored, so the DELETE never runs; the count of
    // 3 below shows it.
    db::Query query(connection, QStringLiteral("SELECT 1; DELETE FROM Lesson"));
    EXPECT_THROW(query.open(), db::DbError);
    // A single statement followed only by a semicolon is still accepted.
    db::Query count(connection, QStringLiteral("SELECT count(*) AS n FROM Lesson;"));
    count.open();
    EXPECT_EQ(count.fieldInt(QStringLiteral("n")), 3);
}

TEST_F(QueryTest, NamedAndPositionalParameters)
{
    db::Query query(connection);
    // Named and positional parameters can be mixed, and :term used twice takes one value. Traced
    // with term 0301 and ? = 3: 0301/01 matches on CNT 3, while 0301/02 has CNT NULL and LESN_NUM
    // '02', not '0301'. So only 01 is returned.
    query.setSql(QStringLiteral("SELECT LESN_NUM FROM Lesson WHERE CLASS_TERM = :term AND (CNT = ? OR LESN_NUM = :term)"
                                " ORDER BY LESN_NUM"));
    // bind returns the query so calls can be chained, and addBind fills the next ? in order.
    query.bind(QStringLiteral("term"), QStringLiteral("0301")).addBind(3);
    query.open();
    EXPECT_EQ(column(query, QStringLiteral("LESN_NUM")), QStringList { QStringLiteral("01") });

    // A value is data, never SQL.
    query.setSql(QStringLiteral("SELECT count(*) AS n FROM Lesson WHERE NOTE = @note"));
    // The name is accepted with its prefix, here '@', as well as without one, as with "term"
    // above.
    query.bind(QStringLiteral("@note"), QStringLiteral("it's"));
    query.open();
    EXPECT_EQ(query.fieldInt(QStringLiteral("n")), 1);
    // The quoted text is compared as one literal value, so no NOTE equals it and the count is 0.
    query.bind(QStringLiteral("@note"), QStringLiteral("x' OR '1'='1"));
    // Reopening with only the binding changed runs the same SQL again with the new value.
    query.open();
    EXPECT_EQ(query.fieldInt(QStringLiteral("n")), 0);
}

TEST_F(QueryTest, ParameterMistakesThrow)
{
    struct Case
    {
        const char* sql;
        std::function<void(db::Query&)> bind;
    };
    const Case cases[] = {
        { "SELECT 1 WHERE :a = 1", [](db::Query&) {} }, // unbound name
        { "SELECT 1 WHERE ? = 1", [](db::Query&) {} }, // unbound ?
        { "SELECT 1 WHERE ? = 1", [](db::Query& q) { q.addBind(1).addBind(2); } }, // one value too many
        { "SELECT 1 WHERE :a = 1", [](db::Query& q) { q.bind(":a", 1).bind(":b", 2); } }, // name not in statement
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        db::Query query(connection, QString::fromUtf8(c.sql));
        c.bind(query);
        // All four mistakes must be reported when the query opens, not when the values are bound.
        EXPECT_THROW(query.open(), db::DbError);
    }
}

TEST_F(QueryTest, SetSqlForgetsValuesAndRows)
{
    db::Query query(connection, QStringLiteral("SELECT * FROM Lesson WHERE CLASS_TERM = :t"));
    query.bind(QStringLiteral(":t"), QStringLiteral("0301"));
    query.open();
    ASSERT_TRUE(query.isActive());
    // Even identical SQL text drops the earlier bindings and rows, so the open below fails because
    // :t is unbound.
    query.setSql(QStringLiteral("SELECT * FROM Lesson WHERE CLASS_TERM = :t"));
    EXPECT_FALSE(query.isActive());
    EXPECT_THROW(query.open(), db::DbError);
}

TEST_F(QueryTest, ListParameterIsOneValue)
{
    db::Query query(connection,
        QStringLiteral("SELECT CLASS_TERM || LESN_NUM AS k FROM Lesson"
                       " WHERE CLASS_TERM || LESN_NUM IN (SELECT value FROM json_each(:keys))"
                       " ORDER BY k"));
    const struct
    {
        QStringList keys;
        QStringList expected;
    } cases[] = {
        { { QStringLiteral("030102"), QStringLiteral("030201"), QStringLiteral("999999") },
            { QStringLiteral("030102"), QStringLiteral("030201") } },
        { { QStringLiteral("030101"), QStringLiteral("030101") }, { QStringLiteral("030101") } },
        { { QStringLiteral("030101') OR ('1'='1"), QStringLiteral("\"]") }, {} },
        { {}, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys.join(u',').toStdString());
        // The QStringList binds as one JSON array value that json_each expands. A duplicated key
        // matches its row once, keys containing quotes and brackets stay plain text, and an empty
        // list matches nothing.
        query.bind(QStringLiteral(":keys"), c.keys);
        query.open();
        EXPECT_EQ(column(query, QStringLiteral("k")), c.expected);
    }
}

TEST_F(QueryTest, RowsStayReadableWithoutAnOpenStatement)
{
    db::Query query(connection, QStringLiteral("SELECT LESN_NUM FROM Lesson ORDER BY LESN_NUM"));
    // open has already read every row into the query, which is what lets the DROP below succeed.
    query.open();
    // With a statement still open on it, SQLite refuses to drop the table ("database table is locked").
    connection.executeScript(QStringLiteral("DROP TABLE Lesson"));
    EXPECT_EQ(column(query, QStringLiteral("LESN_NUM")),
        (QStringList { QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("02") }));
}

TEST_F(QueryTest, ExecSqlReturnsChangedRows)
{
    db::Query update(connection, QStringLiteral("UPDATE lesson SET NOTE = :n WHERE class_term = '0301'"));
    update.bind(QStringLiteral(":n"), QStringLiteral("done"));
    // Two rows have CLASS_TERM 0301, so two changes are reported.
    EXPECT_EQ(update.execSql(), 2);
    db::Query read(connection, QStringLiteral("SELECT count(*) AS n FROM LESSON WHERE NOTE = 'done'"));
    read.open();
    EXPECT_EQ(read.fieldInt(QStringLiteral("N")), 2);
}

TEST_F(QueryTest, EmptyResultKeepsColumnNames)
{
    db::Query query(connection, QStringLiteral("SELECT LESN_NUM AS Lesson FROM Lesson WHERE 0"));
    query.open();
    EXPECT_TRUE(query.eof());
    // Column names come from the statement even when no row is returned.
    EXPECT_EQ(query.fieldCount(), 1);
    EXPECT_EQ(query.fieldName(0), QStringLiteral("Lesson"));
}
