#include "common/TextHelpers.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(TextHelpers, GetCsvFieldTable)
{
    struct Case { const char* list; int n; const char* expected; };
    const Case cases[] = {
        { "a,b,,d", 3, "" }, { "a,b,,d", 4, "d" }, { "a,b,,d", 5, "" },
        { "whole", 1, "whole" }, { "a,b", 0, "" }, { "a,b", -1, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(GetCsvField(QString::fromUtf8(c.list), c.n), QString::fromUtf8(c.expected));
    }
}

TEST(TextHelpers, ZeroPadTable)
{
    EXPECT_EQ(ZeroPad(7, 3), QStringLiteral("007"));
    EXPECT_EQ(ZeroPad(1234, 3), QStringLiteral("1234"));
    EXPECT_EQ(ZeroPad(5, 2), QStringLiteral("05"));
    EXPECT_EQ(ZeroPad(-5, 3), QStringLiteral("0-5"));
    EXPECT_EQ(ZeroPad(123456, 6), QStringLiteral("123456"));
}

TEST(TextHelpers, QuoteAndHash)
{
    EXPECT_EQ(QuoteSql(QStringLiteral("it's")), QStringLiteral("it''s"));
    EXPECT_EQ(HashToZero(QStringLiteral("'11#1','1201'")), QStringLiteral("'1101','1201'"));
}
