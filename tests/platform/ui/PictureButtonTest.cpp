/*
 * Tests PictureButton, a tool button that shows a picture at the picture's own size, with a hint
 * as tooltip, a hand cursor and no focus. It clicks on release, stays out of the focus chain, and
 * the events of a double click give a single click.
 */
#include "platform/ui/PictureButton.h"

#include <QPixmap>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

TEST(PictureButton, ShowsItsPictureWithHandCursorAndHint)
{
    PictureButton button;
    QPixmap picture(73, 31);
    picture.fill(Qt::blue);
    button.setPicture(picture);
    button.setHint(QStringLiteral("回主選單"));
    // The icon size follows the picture, 73 by 31, so the picture is not scaled.
    EXPECT_EQ(button.iconSize(), QSize(73, 31));
    EXPECT_FALSE(button.icon().isNull());
    EXPECT_EQ(button.toolTip(), QStringLiteral("回主選單"));
    EXPECT_EQ(button.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(button.focusPolicy(), Qt::NoFocus);
}

TEST(PictureButton, ClicksOnReleaseWithoutTakingTheFocus)
{
    QWidget form;
    PictureButton button(&form);
    button.setGeometry(0, 0, 60, 30);
    form.show();
    QSignalSpy clicks(&button, &QToolButton::clicked);
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks.count(), 0);
    // The click comes with the release, and the button still does not have the focus afterwards.
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_FALSE(button.hasFocus());
}

TEST(PictureButton, DoubleClickIsOneClick)
{
    QWidget form;
    PictureButton button(&form);
    button.setGeometry(0, 0, 60, 30);
    form.show();
    QSignalSpy clicks(&button, &QToolButton::clicked);
    // What the window system delivers for a double click: press, release, press, double click, release.
    const QPoint at(5, 5);
    QTest::mousePress(&button, Qt::LeftButton, {}, at);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, at);
    QTest::mousePress(&button, Qt::LeftButton, {}, at);
    QTest::mouseDClick(&button, Qt::LeftButton, {}, at);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, at);
    // The second press and the double-click event add no click, so the sequence gives one.
    EXPECT_EQ(clicks.count(), 1);
    // After the final release the button is not left pressed down.
    EXPECT_FALSE(button.isDown());

    QTest::mouseClick(&button, Qt::LeftButton, {}, at); // the next click counts again
    // A later single click counts again, so no state is left from the double click.
    EXPECT_EQ(clicks.count(), 2);
}
