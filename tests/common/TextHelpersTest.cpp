/*
 * Table-driven checks of the text helpers. Each table pairs an input with the exact expected
 * string, and a scoped trace names the failing row.
 */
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
    // The padding counts the minus sign as a character: "-5" is two characters long, so one zero
    // goes in front of it. Text already as wide as the width, or wider, is returned unchanged.
    EXPECT_EQ(ZeroPad(-5, 3), QStringLiteral("0-5"));
    EXPECT_EQ(ZeroPad(123456, 6), QStringLiteral("123456"));
}

TEST(TextHelpers, QuoteAndHash)
{
    EXPECT_EQ(QuoteSql(QStringLiteral("it's")), QStringLiteral("it''s"));
    // Each '#' becomes '0': '11#1' turns into '1101', and the quotes and comma are kept.
    EXPECT_EQ(HashToZero(QStringLiteral("'11#1','1201'")), QStringLiteral("'1101','1201'"));
}

TEST(TextHelpers, NumberToChineseTextTable)
{
    struct Case { const char* number; const char* style; const char* expected; };
    const Case cases[] = {
        { "2.5", "2", "二．五" }, { "0.5", "2", "０．五" }, { "12.25", "2", "十二．二十五" },
        { "2.05", "2", "二．五" }, { "3.0", "2", "三．" }, { "3.0", "1", "三．" }, { "2.5", "9", "二．五" },
        { "2024", "1", "２０２４" }, { "1a2", "1", "１２" }, { "12", "1", "１２" },
        { "0", "2", "" }, { "7", "2", "七" }, { "10", "2", "十" }, { "15", "2", "十五" }, { "20", "2", "二十" },
        { "35", "2", "三十五" }, { "100", "2", "一百" }, { "105", "2", "一百五" }, { "110", "2", "一百一十" },
        { "115", "2", "一百一十五" }, { "120", "2", "一百二十" }, { "999", "2", "九百九十九" },
        { "1234", "2", "一二三四" }, { "1000", "2", "一" },
        { "12", "3", "" }, { "12", "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.number) + " style " + c.style);
        EXPECT_EQ(NumberToChineseText(QString::fromUtf8(c.number), QString::fromUtf8(c.style)),
            QString::fromUtf8(c.expected));
    }
}

TEST(TextHelpers, DifficultyNameTable)
{
    const std::pair<const char*, const char*> cases[] = {
        { "A", "易" }, { "b", "中" }, { "C", "難" }, { "d", "挑戰" }, { "E", "" }, { "", "" }, { "AB", "" },
    };
    for (const auto& [code, name] : cases)
        EXPECT_EQ(DifficultyName(QString::fromUtf8(code)), QString::fromUtf8(name)) << code;
}

TEST(TextHelpers, NormalizeAnswerTable)
{
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        { u"（Ａ）", u"A" }, { u"ＢＣ", u"B" }, { u"", u" " }, { u"（）", u" " }, { u"○", u"O" }, { u"Ｏ", u"O" },
        { u"×", u"X" }, { u"╳", u"X" }, { u"(３)", u"3" }, { u"\u0013 (4)\u0014\u0015", u"4" }, { u"ａ", u"ａ" },
        { u" (1)", u" " },   // a leading blank without the field mark stays
    };
    for (const auto& [answer, expected] : cases) {
        SCOPED_TRACE(QString::fromUtf16(answer).toStdString());
        EXPECT_EQ(NormalizeAnswer(QString::fromUtf16(answer)), QString::fromUtf16(expected));
    }
}

TEST(TextHelpers, QuesSourceNameTable)
{
    const std::pair<const char*, const char*> cases[] = {
        { "1101", "題庫題目" }, { "1151", "習作" }, { "1121", "" }, { "11", "" }, { "", "" },
    };
    for (const auto& [classTerm, name] : cases)
        EXPECT_EQ(QuesSourceName(QString::fromUtf8(classTerm)), QString::fromUtf8(name)) << classTerm;
}

TEST(TextHelpers, CmToPointsInExtendedPrecision)
{
    // The factor is the double constant 28.34646 widened to long double, so 1 cm must equal it
    // exactly.
    EXPECT_EQ(CmToPoints(1.0f), static_cast<long double>(28.34646));
    EXPECT_EQ(CmToPoints(0.0f), 0.0L);
    // The single-precision argument is taken as it is: 2.54f is not exactly 2.54.
    EXPECT_EQ(CmToPoints(2.54f), static_cast<long double>(2.54f) * static_cast<long double>(28.34646));
    // 2.54 cm is one inch, about 72 points.
    EXPECT_NEAR(static_cast<double>(CmToPoints(2.54f)), 72.0, 1e-4);
}
