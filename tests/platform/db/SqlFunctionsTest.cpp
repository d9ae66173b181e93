/*
 * Tests the SQL functions rnd, val and int as they work on a plain db::Connection, plus the
 * leadingNumber helper. SetUp fills Ques with 20 rows. draw orders them by an SQL expression and
 * returns the keys. scalar evaluates one expression and reads it back as text through the alias v.
 * rnd draws from the random source held by context(), so seeding that source makes the row order
 * repeatable.
 */
#include "platform/db/SqlFunctions.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "support/QtPrinters.h"
#include "support/TestContext.h"

class SqlFunctionsTest : public TestContext
{
protected:
    void SetUp() override
    {
        TestContext::SetUp();
        QString rows;
        for (int i = 1; i <= 20; ++i)
            rows += QStringLiteral("INSERT INTO Ques VALUES ('Q%1', %2);").arg(i, 2, 10, QChar(u'0')).arg(i % 4);
        connection.executeScript(QStringLiteral("CREATE TABLE Ques (QUES_NO TEXT, ANS_NUM INTEGER);") + rows);
    }

    QStringList draw(const QString& order = QStringLiteral("rnd()"))
    {
        db::Query query(connection, QStringLiteral("SELECT QUES_NO FROM Ques ORDER BY ") + order);
        query.open();
        QStringList numbers;
        for (; !query.eof(); query.next())
            numbers << query.fieldString(QStringLiteral("QUES_NO"));
        return numbers;
    }

    QString scalar(const QString& expression)
    {
        db::Query query(connection, QStringLiteral("SELECT ") + expression + QStringLiteral(" AS v"));
        query.open();
        return query.fieldString(QStringLiteral("v"));
    }

    db::Connection connection { QStringLiteral(":memory:") };
};

TEST_F(SqlFunctionsTest, SeededRndGivesRepeatableOrder)
{
    // Seeding the shared source again before each draw restarts the same sequence.
    context().random().seed(7);
    const QStringList first = draw();
    context().random().seed(7);
    EXPECT_EQ(draw(), first);
    // Not the stored order: the rows really are shuffled.
    EXPECT_NE(first, draw(QStringLiteral("QUES_NO")));
}

TEST_F(SqlFunctionsTest, UnseededRndVaries)
{
    const QStringList first = draw();
    EXPECT_NE(draw(), first); // the source goes on
    context().random() = RandomSource(); // seeded from entropy, as in production
    const QStringList fresh = draw();
    context().random() = RandomSource();
    EXPECT_NE(draw(), fresh);
}

TEST_F(SqlFunctionsTest, RndIsDrawnPerRow)
{
    EXPECT_EQ(
        scalar(QStringLiteral("(SELECT count(DISTINCT r) FROM (SELECT rnd() AS r FROM Ques))")), QStringLiteral("20"));
    const double r = scalar(QStringLiteral("rnd()")).toDouble();
    // Each draw lies in the half-open range from 0 up to, but not including, 1.
    EXPECT_GE(r, 0.0);
    EXPECT_LT(r, 1.0);
}

TEST_F(SqlFunctionsTest, ValTakesTheLeadingNumber)
{
    const struct
    {
        const char* argument;
        const char* expected;
    } cases[] = {
        { "'12abc'", "12" },
        { "' 1 2 3'", "123" },
        { "'-3.5kg'", "-3.5" },
        { "'abc'", "0" },
        { "''", "0" },
        { "NULL", "0" },
        { "'07'", "7" },
        { "'1e3'", "1000" },
        { "'2e'", "2" },
        { "'.5'", "0.5" },
        { "'+-1'", "0" },
        { "42", "42" },
        { "2.5", "2.5" },
        { "'10.'", "10" },
        { "'１２'", "0" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        // Traced from the cases: spaces inside ' 1 2 3' are skipped, giving 123. '2e' stops before
        // the dangling exponent, giving 2. A second sign in '+-1' ends the number at 0. The
        // full-width digits give 0, so only ASCII digits count.
        EXPECT_EQ(scalar(QStringLiteral("val(%1)").arg(QString::fromUtf8(c.argument))), QString::fromUtf8(c.expected));
    }
    // Sorting by val puts "10" after "9".
    connection.executeScript(QStringLiteral("CREATE TABLE Seq (s TEXT); INSERT INTO Seq VALUES ('10'), ('9'), ('1');"));
    EXPECT_EQ(scalar(QStringLiteral("(SELECT group_concat(s) FROM (SELECT s FROM Seq ORDER BY val(s)))")),
        QStringLiteral("1,9,10"));
}

TEST_F(SqlFunctionsTest, IntFloors)
{
    const struct
    {
        const char* argument;
        const char* expected;
    } cases[]
        = { { "2.7", "2" }, { "-2.5", "-3" }, { "'12'", "12" }, { "' 3.9 '", "3" }, { "5", "5" }, { "NULL", "" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        // int floors toward negative infinity, so -2.5 gives -3. It trims the spaces around
        // numeric text, and NULL stays NULL, which reads back as empty text.
        EXPECT_EQ(scalar(QStringLiteral("int(%1)").arg(QString::fromUtf8(c.argument))), QString::fromUtf8(c.expected));
    }
    // Unlike val, int rejects text with trailing non-numeric characters, and the SQL error
    // surfaces from open as DbError.
    EXPECT_THROW(scalar(QStringLiteral("int('12a')")), db::DbError);
}

TEST_F(SqlFunctionsTest, LeadingNumberKeepsWholeNumbersInteger)
{
    // A whole number comes back as a 64-bit integer even with leading zeros, while a decimal point
    // gives a double even when the fraction is zero.
    EXPECT_EQ(db::SqlFunctions::leadingNumber(QStringLiteral("0030")).typeId(), QMetaType::LongLong);
    EXPECT_EQ(db::SqlFunctions::leadingNumber(QStringLiteral("3.0")).typeId(), QMetaType::Double);
}
