/*
 * Checks the form-scaling helpers. ComputeScaleRatio gives 711 divided by its argument, and 1 when
 * the argument is zero. ScaleValue and ScaleBounds multiply by that ratio and truncate each result
 * toward zero. ScaleControls resizes only the widgets whose own class name is in the list it is
 * given.
 */
#include "common/Geometry.h"

#include "platform/ui/HotSpot.h"

#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

TEST(Geometry, ScaleRatioFromTheVersionLabel)
{
    EXPECT_EQ(ComputeScaleRatio(711), 1.0f);
    EXPECT_EQ(ComputeScaleRatio(888), 711.0f / 888.0f);
    EXPECT_FLOAT_EQ(ComputeScaleRatio(888), 0.80067569f);
    EXPECT_EQ(ComputeScaleRatio(0), 1.0f);
}

TEST(Geometry, ScalingTruncatesEachValue)
{
    const float enlarged = ComputeScaleRatio(888);
    // With the ratio for 888 (0.80067569), 125 becomes 100.08, which is cut to 100.
    EXPECT_EQ(ScaleValue(125, enlarged), 100); // 100.08
    EXPECT_EQ(ScaleValue(888, enlarged), 711);
    EXPECT_EQ(ScaleValue(-10, enlarged), -8); // toward zero
    // Each field is scaled on its own: 10 becomes 8.006 and then 8, and the height 2 becomes 1.6
    // and then 1, so rounding would give a different rectangle.
    EXPECT_EQ(ScaleBounds(QRect(888, 10, 125, 2), enlarged), QRect(711, 8, 100, 1));
    EXPECT_EQ(ScaleBounds(QRect(13, 110, 272, 138), 1.0f), QRect(13, 110, 272, 138));
}

TEST(Geometry, ScalesOnlyTheListedKindsExactly)
{
    QWidget form;
    auto* label = new QLabel(&form);
    auto* spot = new HotSpot(&form); // a QLabel subclass: its own class name decides
    label->setGeometry(100, 100, 100, 100);
    spot->setGeometry(100, 100, 100, 100);
    ScaleControls(form, 0.5f, { QStringLiteral("QLabel") });
    EXPECT_EQ(label->geometry(), QRect(50, 50, 50, 50));
    // The subclass stays unchanged because the list is matched against the exact class name, not
    // against inheritance.
    EXPECT_EQ(spot->geometry(), QRect(100, 100, 100, 100));
}
