#include "platform/ui/ControlExits.h"
#include "platform/ui/MessageService.h"

#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

class ControlExitsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&form);
        layout->addWidget(&first);
        layout->addWidget(&second);
        inner = new QLineEdit(&first); // a widget inside the control, as a grid's editor is
        exits = std::make_unique<ControlExits>();
        exits->add(&first, [this] { ++firstExits; });
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        first.setFocus();
        ASSERT_TRUE(first.hasFocus());
    }

    QWidget form;
    QLineEdit first;
    QLineEdit second;
    QLineEdit* inner = nullptr;
    std::unique_ptr<ControlExits> exits;
    int firstExits = 0;
};

TEST_F(ControlExitsTest, FocusToAnotherWidgetOfTheWindowIsTheExit)
{
    inner->setFocus(); // inside the control: no exit
    EXPECT_EQ(firstExits, 0);
    second.setFocus();
    EXPECT_EQ(firstExits, 1);
    second.setFocus(); // already there
    first.setFocus();
    EXPECT_EQ(firstExits, 1);
}

TEST_F(ControlExitsTest, MessageBoxIsNoExitNorIsTheFocusComingBack)
{
    // The scripted box takes the focus into a window of its own while it is up.
    ShowMsgBox(QStringLiteral("注意"), QStringLiteral("box"), 0);
    EXPECT_TRUE(first.hasFocus());
    EXPECT_EQ(firstExits, 0);
}

TEST_F(ControlExitsTest, LandingElsewhereAfterABoxIsTheExit)
{
    QWidget box(nullptr, Qt::Dialog);
    QLineEdit boxEdit(&box);
    box.setAttribute(Qt::WA_DontShowOnScreen);
    box.show();
    QApplication::setActiveWindow(&box);
    boxEdit.setFocus();
    ASSERT_TRUE(boxEdit.hasFocus());
    EXPECT_EQ(firstExits, 0);
    second.setFocus(); // while the box is up: the window's focus widget changes, nothing is reported yet
    EXPECT_EQ(firstExits, 0);
    box.hide();
    QApplication::setActiveWindow(&form);
    EXPECT_TRUE(second.hasFocus());
    EXPECT_EQ(firstExits, 1);
}

TEST_F(ControlExitsTest, PopupAndLostActivationAreNoExit)
{
    QMenu menu;
    menu.addAction(QStringLiteral("項目"));
    menu.popup(first.mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    menu.close();
    QApplication::setActiveWindow(nullptr);
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_TRUE(first.hasFocus());
    EXPECT_EQ(firstExits, 0);
}

TEST_F(ControlExitsTest, HandlerMayMoveTheFocusAndEndsWithItsOwner)
{
    ControlExits more;
    more.add(&second, [this] { inner->setFocus(); }); // leaving `second` ends inside `first`
    second.setFocus();
    EXPECT_EQ(firstExits, 1);
    first.setFocus();
    EXPECT_TRUE(inner->hasFocus());
    EXPECT_EQ(firstExits, 1);

    exits.reset();
    second.setFocus();
    EXPECT_EQ(firstExits, 1);
}
