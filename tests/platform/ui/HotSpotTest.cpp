/*
 * Tests HotSpot, a widget built from an object name, a rectangle in its parent's coordinates, a
 * tooltip and a parent. It shows a hand cursor, takes no focus and leaves its background unfilled.
 * It emits clicked only when a left button is released over it, and the events of a double click
 * yield one click.
 */
#include "platform/ui/HotSpot.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

TEST(HotSpot, HandCursorNoFocusHintAndRectangle)
{
    QWidget panel;
    // The rectangle becomes the widget's geometry as given, so it is in the panel's coordinates.
    HotSpot spot(QStringLiteral("lblHelp"), QRect(590, 266, 194, 36), QStringLiteral("詳細操作說明"), &panel);
    EXPECT_EQ(spot.objectName(), QStringLiteral("lblHelp"));
    EXPECT_EQ(spot.geometry(), QRect(590, 266, 194, 36));
    EXPECT_EQ(spot.toolTip(), QStringLiteral("詳細操作說明"));
    EXPECT_EQ(spot.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(spot.focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(spot.autoFillBackground());
}

TEST(HotSpot, ClicksOnReleaseOverItOnly)
{
    QWidget panel;
    panel.resize(300, 300);
    HotSpot spot(QStringLiteral("spot"), QRect(10, 10, 100, 50), QString(), &panel);
    panel.show();
    QSignalSpy clicks(&spot, &HotSpot::clicked);

    QTest::mousePress(&spot, Qt::LeftButton, {}, QPoint(20, 20));
    // Nothing is emitted on the press; the click waits for the release.
    EXPECT_EQ(clicks.count(), 0); // nothing on the press
    QTest::mouseRelease(&spot, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(clicks.count(), 1);

    QTest::mousePress(&spot, Qt::LeftButton, {}, QPoint(20, 20));
    // The spot is 100 pixels wide, so x 150 in its own coordinates is outside it, and no click
    // follows.
    QTest::mouseRelease(&spot, Qt::LeftButton, {}, QPoint(150, 20)); // released off the area
    EXPECT_EQ(clicks.count(), 1);

    // A right click gives nothing.
    QTest::mouseClick(&spot, Qt::RightButton, {}, QPoint(20, 20));
    EXPECT_EQ(clicks.count(), 1);
}

TEST(HotSpot, DoubleClickIsOneClick)
{
    QWidget panel;
    panel.resize(300, 300);
    HotSpot spot(QStringLiteral("spot"), QRect(10, 10, 100, 50), QString(), &panel);
    panel.show();
    QSignalSpy clicks(&spot, &HotSpot::clicked);

    // What the window system delivers for a double click: press, release, press, double click, release.
    const QPoint at(20, 20);
    QTest::mousePress(&spot, Qt::LeftButton, {}, at);
    QTest::mouseRelease(&spot, Qt::LeftButton, {}, at);
    QTest::mousePress(&spot, Qt::LeftButton, {}, at);
    // The second press and the double-click event add no click, so the whole sequence yields one.
    QTest::mouseDClick(&spot, Qt::LeftButton, {}, at);
    QTest::mouseRelease(&spot, Qt::LeftButton, {}, at);
    EXPECT_EQ(clicks.count(), 1);

    // A later single click counts, so the double-click handling leaves no state behind.
    QTest::mouseClick(&spot, Qt::LeftButton, {}, at); // the next click counts again
    EXPECT_EQ(clicks.count(), 2);
}
