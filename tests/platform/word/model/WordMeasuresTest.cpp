/*
 * Checks how WordMeasures reads numbers from attribute text as decimals, twips and EMU sizes, and
 * how it bounds a computed size. Each row gives one text and what all three readers must return
 * for it, so a change to one reader shows up against the same inputs as the others.
 */
#include "platform/word/model/WordMeasures.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Numbers as files write them: whole, with a fraction, with an exponent, past a double's range, and what is no
// number at all.
TEST(WordMeasures, DecimalsTwipsAndSizes)
{
    // NaN stands for "no decimal"; since NaN never equals itself, the loop tests for it with isnan
    // instead of comparing.
    constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* text;
        double decimal; ///< NaN: no decimal number
        int twips;
        qint64 emu; ///< -1: no size
    };
    // Twips round to the nearest whole, with halves rounding up (1503.5 gives 1504, .5 gives 1),
    // and clamp to ±kLargestTwips, so 2147483648, past an int, gives the bound. Sizes stop at zero
    // below and at kLargestEmu above. Text that is no number gives twips 0 and no size.
    const Case cases[] = {
        { "1304", 1304, 1304, 1304 },
        { " 1304 ", 1304, 1304, 1304 },
        { "1503.3334350585938", 1503.3334350585938, 1503, 1503 },
        { "1503.5", 1503.5, 1504, 1504 },
        { ".5", 0.5, 1, 1 },
        { "-1", -1, -1, 0 },
        { "+7", 7, 7, 7 },
        { "2147483648", 2147483648.0, WordMeasures::kLargestTwips, 2147483648 },
        { "9223372036854775808", 9223372036854775808.0, WordMeasures::kLargestTwips, WordMeasures::kLargestEmu },
        { "1e400", std::numeric_limits<double>::infinity(), WordMeasures::kLargestTwips, WordMeasures::kLargestEmu },
        { "-1e400", -std::numeric_limits<double>::infinity(), -WordMeasures::kLargestTwips, 0 },
        { "1e-400", 0, 0, 0 },
        { "nan", kNone, 0, -1 },
        { "inf", kNone, 0, -1 },
        { "100%", kNone, 0, -1 },
        { "1.2.3", kNone, 0, -1 },
        { "e5", kNone, 0, -1 },
        { "", kNone, 0, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        const std::optional<double> decimal = WordMeasures::decimal(text);
        if (std::isnan(c.decimal)) {
            EXPECT_FALSE(decimal);
        } else {
            ASSERT_TRUE(decimal);
            EXPECT_EQ(*decimal, c.decimal);
        }
        EXPECT_EQ(WordMeasures::twips(text), c.twips);
        // value_or(-1) turns an absent size into the -1 that the table uses for none.
        EXPECT_EQ(WordMeasures::emu(text).value_or(-1), c.emu);
    }
}

// A size computed from any factor is written within Word's range, without overflow.
TEST(WordMeasures, BoundedSizes)
{
    // Results are clamped to 0 .. kLargestEmu, NaN giving 0, and 12700.4 gives 12700.
    EXPECT_EQ(WordMeasures::boundedEmu(double(WordMeasures::kLargestEmu) * 1e7), WordMeasures::kLargestEmu);
    EXPECT_EQ(WordMeasures::boundedEmu(std::numeric_limits<double>::infinity()), WordMeasures::kLargestEmu);
    EXPECT_EQ(WordMeasures::boundedEmu(-5), 0);
    EXPECT_EQ(WordMeasures::boundedEmu(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(WordMeasures::boundedEmu(12700.4), 12700);
}

} // namespace
