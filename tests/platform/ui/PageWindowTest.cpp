/*
 * Tests the placement of page windows. RestoredPageBounds gives an 810 by 630 rectangle centred in
 * the available area and shrunk to it when the area is smaller. ResetFormBounds and restoring from
 * minimised or maximised use that rectangle. CopyFormPlacement hands a window's state or clamped
 * position and size over to another page, and HandOverBounds shifts client bounds so the frame
 * stays on screen. The tests also cover minimising all shown windows with the page and a round
 * trip of placement between two pages.
 */
#include "platform/ui/PageWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {
QRect screenArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// Two passes also run events posted while the first pass was being handled, such as those that
// follow a change of window state.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}
} // namespace

TEST(RestoredPageBounds, CentredAndKeptOnScreen)
{
    struct Case
    {
        QRect available;
        QRect expected;
    };
    // The offset is half the spare room, truncated: (1280 - 810) / 2 = 235 and (1024 - 630) / 2 =
    // 197. With a 1281 by 1025 area, 471 / 2 and 395 / 2 truncate to the same numbers. An area
    // offset to 1920, 40 adds its own origin, giving 1920 + 235 and 40 + 177.
    const Case cases[] = {
        { { 0, 0, 1280, 1024 }, { 235, 197, 810, 630 } },
        { { 0, 0, 1281, 1025 }, { 235, 197, 810, 630 } }, // halves truncate
        { { 1920, 40, 1280, 984 }, { 2155, 217, 810, 630 } }, // second screen below a top panel
        { { 0, 0, 810, 630 }, { 0, 0, 810, 630 } },
        { { 0, 0, 800, 600 }, { 0, 0, 800, 600 } }, // smaller screen: shrunk, never negative
        { { 0, 30, 1024, 500 }, { 107, 30, 810, 500 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(c.available.width()).arg(c.available.height()).toStdString());
        EXPECT_EQ(RestoredPageBounds(c.available), c.expected);
    }
}

TEST(PageWindow, ResetFormBoundsGivesNormalCentredWindow)
{
    PageWindow page;
    page.setGeometry(10, 10, 300, 200);
    page.showMaximized();
    // The maximised page is set back to the normal state and to the restored bounds, whatever
    // bounds it had before.
    ResetFormBounds(page);
    EXPECT_EQ(page.windowState(), Qt::WindowNoState);
    const QRect expected = RestoredPageBounds(screenArea());
    EXPECT_EQ(page.size(), expected.size());
    EXPECT_EQ(page.pos(), expected.topLeft());
}

TEST(PageWindow, CopyPlacementFromNormalSource)
{
    struct Case
    {
        QRect source;
        QPoint expectedPos;
    };
    // A negative coordinate of the source is clamped to 0; the size is always taken over.
    const Case cases[] = {
        { { 40, 60, 500, 400 }, { 40, 60 } },
        { { -30, 60, 500, 400 }, { 0, 60 } }, // dragged off the left edge
        { { 40, -15, 500, 400 }, { 40, 0 } },
        { { -5, -5, 500, 400 }, { 0, 0 } },
    };
    for (const Case& c : cases) {
        QWidget source;
        source.setGeometry(c.source);
        source.move(c.source.topLeft());
        PageWindow target;
        target.showMaximized();
        // CopyFormPlacement returns true in each case here, and the maximised target ends in the
        // normal state.
        EXPECT_TRUE(CopyFormPlacement(source, target));
        EXPECT_EQ(target.windowState(), Qt::WindowNoState);
        EXPECT_EQ(target.geometry().topLeft(), c.expectedPos); // the source never shown has no frame
        EXPECT_EQ(target.size(), c.source.size());
    }
}

TEST(PageWindow, HandOverBoundsAreTheClientAreaWithTheFrameOnScreen)
{
    struct Case
    {
        QRect frame;
        QRect client;
        QRect expected;
    };
    // The client is shifted by as much as the frame lies off screen. A frame at x -30 moves right
    // by 30, so the client at -29 goes to 1; a frame at y -15 moves down by 15, so the client at 5
    // goes to 20. When frame and client are the same rectangle, no frame is known and the bounds
    // are kept.
    const Case cases[] = {
        { { 100, 80, 812, 652 }, { 101, 100, 810, 630 }, { 101, 100, 810, 630 } },
        { { -30, 80, 812, 652 }, { -29, 100, 810, 630 }, { 1, 100, 810, 630 } }, // frame off the left edge
        { { 40, -15, 812, 652 }, { 41, 5, 810, 630 }, { 41, 20, 810, 630 } }, // title bar off the top
        { { 0, 0, 810, 630 }, { 0, 0, 810, 630 }, { 0, 0, 810, 630 } }, // no frame known
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(c.frame.x()).arg(c.frame.y()).toStdString());
        EXPECT_EQ(HandOverBounds(c.frame, c.client), c.expected);
    }
}

TEST(PageWindow, CopyPlacementFromMaximisedSourceKeepsTargetsOwnBounds)
{
    QWidget source;
    source.setGeometry(5, 6, 200, 100);
    // A maximised source passes on its state only; the target keeps its own normal geometry.
    source.showMaximized();
    PageWindow target;
    target.setGeometry(100, 120, 400, 300);
    EXPECT_TRUE(CopyFormPlacement(source, target));
    EXPECT_TRUE(target.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(target.geometry(), QRect(100, 120, 400, 300)); // nothing of the source's normal bounds
}

TEST(PageWindow, MinimiseMinimisesTheApplicationAndRestoreBringsItBack)
{
    PageWindow page;
    QWidget other;
    QWidget hiddenWindow;
    page.setGeometry(50, 50, 400, 300);
    page.show();
    other.show();

    // Minimising the page minimises the other shown window too.
    page.setWindowState(Qt::WindowMinimized);
    settle();
    EXPECT_TRUE(other.windowState() & Qt::WindowMinimized);
    // A window that was never shown stays hidden.
    EXPECT_FALSE(hiddenWindow.isVisible());

    page.setWindowState(Qt::WindowNoState);
    settle();
    // Restoring brings the other window back, and the page returns to the restored bounds instead
    // of its earlier 400 by 300.
    EXPECT_FALSE(other.windowState() & Qt::WindowMinimized);
    EXPECT_EQ(page.windowState(), Qt::WindowNoState);
    EXPECT_EQ(page.geometry().size(), RestoredPageBounds(screenArea()).size());
    EXPECT_EQ(page.pos(), RestoredPageBounds(screenArea()).topLeft());
}

TEST(PageWindow, LeavingMaximisedResetsUnlessThePageKeepsItsBounds)
{
    for (const bool reset : { true, false }) {
        SCOPED_TRACE(reset);
        PageWindow page;
        // With reset off, leaving maximised gives back the page's own 300 by 200; with reset on it
        // gives the restored bounds.
        page.setResetOnUnmaximize(reset);
        page.setGeometry(60, 70, 300, 200);
        page.show();
        page.setWindowState(Qt::WindowMaximized);
        settle();
        page.setWindowState(Qt::WindowNoState);
        settle();
        EXPECT_EQ(page.size(), reset ? RestoredPageBounds(screenArea()).size() : QSize(300, 200));
    }
}

TEST(PageWindow, PlacementRoundTripKeepsTheWindowWhereItWas)
{
    // The first hand-over goes to a page never shown before, whose frame is not known yet.
    PageWindow first;
    PageWindow second;
    first.setGeometry(200, 150, 810, 630);
    first.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&first));
    settle();
    const QRect frame = first.frameGeometry();
    const QRect client = first.geometry();
    // The expected frame offset below depends on the screen giving the window a real frame.
    ASSERT_NE(frame, client); // the screen gives windows a frame

    CopyFormPlacement(first, second);
    second.show();
    first.hide();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&second));
    settle();
    // The target was never shown, yet once shown its frame and client rectangles match the first
    // page exactly.
    EXPECT_EQ(second.frameGeometry(), frame);
    EXPECT_EQ(second.geometry(), client);

    // Back again, after the teacher dragged the page partly off the top-left corner: its frame lands at 0, 0.
    second.move(frame.topLeft() - QPoint(frame.x() + 40, frame.y() + 25));
    settle();
    CopyFormPlacement(second, first);
    first.show();
    second.hide();
    settle();
    // The hand-over clamps the frame to 0, 0 while keeping the client size.
    EXPECT_EQ(first.frameGeometry(), QRect(QPoint(0, 0), frame.size()));
    EXPECT_EQ(first.size(), client.size());
}
