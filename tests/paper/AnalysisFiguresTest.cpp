#include "paper/AnalysisFigures.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace AnalysisFigures;

TEST(AnalysisFigures, SharesOfTheTotal)
{
    EXPECT_EQ(percentages({ 4, 1 }), QStringList({ "80%", "20%" }));
    EXPECT_EQ(percentages({ 3, 1, 1 }), QStringList({ "60%", "20%", "20%" }));
    EXPECT_EQ(percentages({ 1, 2 }), QStringList({ "33%", "67%" }));
    EXPECT_EQ(percentages({ 1, 7 }), QStringList({ "13%", "88%" })); // 12.5 rounds up
    EXPECT_EQ(percentages({ 0, 0 }), QStringList({ "0%", "0%" }));
    EXPECT_EQ(percentages({}), QStringList());
}

TEST(AnalysisFigures, LessonRowsShowTheDescriptionAndKeepAmpersands)
{
    const Row named = lessonRow(QStringLiteral("111"), QStringLiteral("02"), QStringLiteral("加 & 減"), QString(), 4);
    EXPECT_EQ(named.content, QStringLiteral("加 && 減"));
    EXPECT_EQ(named.lessonName, QString());
    EXPECT_EQ(named.code, QStringLiteral("11102"));
    EXPECT_EQ(named.count, 4);
    const Row described = lessonRow(
        QStringLiteral("111"), QStringLiteral("03"), QStringLiteral("第三課 & 複習"), QStringLiteral("圖形 & 空間"), 1);
    EXPECT_EQ(described.content, QStringLiteral("圖形 && 空間"));
    EXPECT_EQ(described.lessonName, QStringLiteral("第三課 && 複習"));
    EXPECT_EQ(unescapeAmpersands(described.content + QStringLiteral(" 20%")), QStringLiteral("圖形 & 空間 20%"));
    EXPECT_EQ(escapeAmpersands(QStringLiteral("R&D")), QStringLiteral("R&D")); // only a spaced "&"
}

TEST(AnalysisFigures, SliceColours)
{
    const quint32 base[9]
        = { 0xFF8080, 0x404080, 0x80FFFF, 0xFFFFC0, 0xFFC0FF, 0x0080FF, 0xFF0000, 0xC0FFC0, 0x0000C0 };
    // Up to slice 53 the darkening (at most 250) is all red: red drops by 50 for each full nine and stops at 0,
    // green and blue stay.
    for (int i = 0; i <= 50; ++i) {
        SCOPED_TRACE(i);
        const quint32 b = base[i % 9];
        const int red = std::max(0, int(b & 0xFF) - 50 * (i / 9));
        EXPECT_EQ(sliceColor(i), (b & 0xFFFF00) | quint32(red));
    }
    EXPECT_EQ(sliceColor(1), 0x404080u);
    EXPECT_EQ(sliceColor(9), 0xFF804Eu);
    EXPECT_EQ(sliceColor(17), 0x00008Eu);
    EXPECT_EQ(sliceColor(44), 0x000000u); // a plain subtraction would go below 0 here
    EXPECT_EQ(sliceColor(45), 0xFF8000u);
    EXPECT_EQ(sliceColor(50), 0x008005u);
    EXPECT_EQ(sliceColor(54), 0xFF7F54u); // 300 darkens red by 0x2C and green by 1
    EXPECT_EQ(sliceQColor(9), QColor(0x4E, 0x80, 0xFF));
}
