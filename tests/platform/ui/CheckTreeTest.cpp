/*
 * Tests a tree widget whose nodes carry a state image: 1 for an unticked box, 2 for a ticked one
 * and 0 when check boxes are off. The fixture shows a parent node with one child on screen and
 * logs each nodeMouseDown, nodeMouseMove and nodeClick signal as text in `events`. Each down and
 * click entry also records the child's state image at the moment the signal fires. The tests can
 * therefore check both the order of the signals and whether the tick had already changed when a
 * handler ran. Clicks on and beside the box, the Space key, ticks set by code and tooltips for cut
 * names are covered.
 */
#include "platform/ui/CheckTree.h"

#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

class CheckTreeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The child is only visible, and so only has a row rectangle for itemAt and checkBoxRect,
        // once its parent is expanded.
        subject = new QTreeWidgetItem(&tree, { QStringLiteral("國語") });
        book = new QTreeWidgetItem(subject, { QStringLiteral("第一冊") });
        subject->setExpanded(true);
        tree.resize(300, 200);
        tree.show();
        // The geometry used by the mouse tests is only real once the window is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
        // An empty node text in the log means the press landed on no row.
        QObject::connect(&tree, &CheckTree::nodeMouseDown, [this](Qt::MouseButton, Qt::KeyboardModifiers, const QPoint& pos) {
            QTreeWidgetItem* node = tree.itemAt(pos);
            events << QStringLiteral("down:%1:%2").arg(node ? node->text(0) : QString()).arg(CheckTree::stateImage(book));
        });
        // Moves over empty space are not logged, so the logs stay the same wherever the cursor
        // passes between rows.
        QObject::connect(&tree, &CheckTree::nodeMouseMove, [this](Qt::KeyboardModifiers, const QPoint& pos) {
            if (QTreeWidgetItem* node = tree.itemAt(pos))
                events << QStringLiteral("move:%1").arg(node->text(0));
        });
        QObject::connect(&tree, &CheckTree::nodeClick,
            [this] { events << QStringLiteral("click:%1").arg(CheckTree::stateImage(book)); });
    }

    CheckTree tree;
    QTreeWidgetItem* subject = nullptr;
    QTreeWidgetItem* book = nullptr;
    QStringList events;
};

TEST_F(CheckTreeTest, NewNodesGetAnUntickedBox)
{
    EXPECT_EQ(CheckTree::stateImage(subject), 1);
    EXPECT_EQ(CheckTree::stateImage(book), 1);
    // A second tree with check boxes switched off shows that its new nodes start at 0 rather than
    // 1.
    CheckTree plain;
    plain.setCheckBoxes(false);
    auto* node = new QTreeWidgetItem(&plain, { QStringLiteral("x") });
    EXPECT_EQ(CheckTree::stateImage(node), 0);
}

TEST_F(CheckTreeTest, MouseOnTheBoxTogglesThenMouseDownThenClick)
{
    const QRect box = tree.checkBoxRect(book);
    // An empty rectangle would mean the box is not laid out, and the clicks below would miss it.
    ASSERT_FALSE(box.isEmpty());
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, box.center());
    // Both entries carry 2, so the box is already ticked when nodeMouseDown is emitted, before any
    // handler runs.
    EXPECT_EQ(events, QStringList({ "down:第一冊:2", "click:2" }));
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, box.center());
    // A second click on the box turns 2 back into 1.
    EXPECT_EQ(CheckTree::stateImage(book), 1);
}

TEST_F(CheckTreeTest, SpaceTakesTheSamePath)
{
    tree.setCurrentItem(book);
    events.clear();
    QTest::keyClick(&tree, Qt::Key_Space);
    // Space on the current node emits a move, a down and a click in that order, with the tick
    // already set, just as a mouse click on its box would.
    EXPECT_EQ(events, QStringList({ "move:第一冊", "down:第一冊:2", "click:2" }));
}

TEST_F(CheckTreeTest, PressBesideTheBoxOrWithTheRightButtonTicksNothing)
{
    const QRect label = tree.visualItemRect(book);
    // 20 pixels right of the box, on the child's row, lands on the label.
    const QPoint onText(tree.checkBoxRect(book).right() + 20, label.center().y());
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, onText);
    QTest::mouseClick(tree.viewport(), Qt::RightButton, {}, tree.checkBoxRect(book).center());
    // A left click beside the box still gives down and click but leaves the state at 1. A right
    // click on the box gives a down only, with no click and no tick.
    EXPECT_EQ(events, QStringList({ "down:第一冊:1", "click:1", "down:第一冊:1" }));
}

TEST_F(CheckTreeTest, TicksSetByCodeFireNoHandler)
{
    // setStateImage changes the state without any of the three signals firing.
    CheckTree::setStateImage(book, 2);
    CheckTree::setStateImage(subject, 0);
    EXPECT_EQ(CheckTree::stateImage(book), 2);
    EXPECT_EQ(CheckTree::stateImage(subject), 0);
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(CheckTreeTest, ANameCutWithAnEllipsisShowsItsWholeTextAsTooltip)
{
    const QString longName = QStringLiteral("第十二單元　生活中的大單位與小單位的換算練習");
    auto* unit = new QTreeWidgetItem(subject, { longName });
    auto* noted = new QTreeWidgetItem(subject, { longName });
    noted->setToolTip(0, QStringLiteral("自己的說明"));
    // At 210 pixels wide the long name no longer fits and is cut with an ellipsis.
    tree.resize(210, 200);
    QCoreApplication::processEvents();
    const auto tooltipAt = [this](QTreeWidgetItem* node) {
        // The old tip is hidden and the test waits until it is gone, so isVisible below reflects
        // only the new help event.
        QToolTip::hideText(); // a shown tip fades out
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
        const QPoint pos = tree.visualItemRect(node).center();
        // A ToolTip help event at the centre of the node's row, sent straight to the viewport,
        // does what hovering there would do.
        QHelpEvent help(QEvent::ToolTip, pos, tree.viewport()->mapToGlobal(pos));
        QApplication::sendEvent(tree.viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(tooltipAt(unit), longName);
    EXPECT_EQ(tooltipAt(noted), QStringLiteral("自己的說明")); // a node's own tooltip wins
    EXPECT_EQ(tooltipAt(book), QString()); // a whole name needs none
    // Wide enough for the whole name: no tooltip.
    tree.resize(600, 200);
    // The resize only takes effect on the layout once events are processed.
    QCoreApplication::processEvents();
    EXPECT_EQ(tooltipAt(unit), QString());
}
