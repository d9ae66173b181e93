#include "compose/DifficultySplit.h"

#include <gtest/gtest.h>

TEST(SplitByDifficulty, AmpleAvailability)
{
    struct Case { int n, a, b, c; };
    const Case cases[] = {
        { 0, 0, 0, 0 }, { 1, 0, 1, 0 }, { 2, 1, 0, 1 }, { 3, 1, 1, 1 }, { 4, 1, 2, 1 }, { 5, 1, 3, 1 },
        { 6, 2, 2, 2 }, { 7, 2, 3, 2 }, { 8, 2, 4, 2 }, { 9, 3, 3, 3 }, { 10, 3, 4, 3 }, { 11, 3, 5, 3 },
        { 12, 4, 4, 4 }, { 15, 4, 7, 4 }, { 20, 6, 8, 6 }, { 25, 7, 11, 7 }, { 30, 9, 12, 9 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(SplitByDifficulty(c.n, 100, 100, 100), (DifficultyCounts { c.a, c.b, c.c, 0 }));
    }
}

TEST(SplitByDifficulty, CappedAndToppedUp)
{
    struct Case { int n, availA, availB, availC; DifficultyCounts expected; };
    const Case cases[] = {
        { 5, 0, 10, 10, { 0, 3, 2, 0 } },  // 1/2/1 capped to 0/2/1, then B and C raised
        { 7, 2, 2, 2, { 2, 2, 2, 1 } },    // the rest goes to the challenge level
        { 1, 5, 0, 5, { 1, 0, 0, 0 } },    // no medium: an easy one
        { 1, 0, 0, 5, { 0, 0, 1, 0 } },    // no medium, no easy: a hard one
        { 1, 0, 0, 0, { 0, 0, 0, 1 } },    // none of the three: challenge
        { 6, 0, 6, 0, { 0, 6, 0, 0 } },
        { 4, 3, 0, 0, { 3, 0, 0, 1 } },
        { 10, 1, 1, 1, { 1, 1, 1, 7 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << " of " << c.availA << "/" << c.availB << "/" << c.availC);
        EXPECT_EQ(SplitByDifficulty(c.n, c.availA, c.availB, c.availC), c.expected);
    }
}
