#include "compose/TFormQUES2a.h"
#include "support/FindControl.h"
#include "support/QtPrinters.h"
#include "support/TestContext.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

class TFormQUES2aTest : public TestContext
{
protected:
    template <class T>
    T* control(const char* name) { return findControl<T>(dialog, name); }

    void SetUp() override
    {
        TestContext::SetUp();
        DifficultyDialogRow first { QStringLiteral("選擇題"), QStringLiteral("01"), { "10", "8", "6", "2" },
            { "20", "16", "12", "4" }, { "1", "2", "1", "2", "4", "2", "", "" } };
        DifficultyDialogRow second { QStringLiteral("填充題"), QStringLiteral("02"), { "5", "5", "5", "0" },
            { "9", "9", "9", "0" }, { "0", "3", "0", "", "", "", "", "" } };
        dialog.load({ first, second }, 0, QStringLiteral("NA"));
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }

    TFormQUES2a dialog;
};

TEST_F(TFormQUES2aTest, ShowsTheChosenTypeInQuestionMode)
{
    EXPECT_TRUE(dialog.isQuestionMode());
    EXPECT_EQ(control<QLabel>("Label1")->text(), QStringLiteral("10"));
    EXPECT_EQ(control<QLineEdit>("Edit2")->text(), QStringLiteral("2"));
    EXPECT_EQ(control<QLabel>("LabelCount")->text(), QStringLiteral("4"));
    EXPECT_TRUE(control<QLineEdit>("Edit4")->isHidden());
    EXPECT_EQ(dialog.width(), 491);
    EXPECT_EQ(dialog.hiddenRow(0).value(TFormQUES2a::ColPickQuesD), QStringLiteral("0")); // empty picks read 0
}

TEST_F(TFormQUES2aTest, MathShowsTheChallengeLevel)
{
    dialog.hide();
    dialog.SubjCode = QStringLiteral("MA");
    dialog.show();
    EXPECT_FALSE(control<QLineEdit>("Edit4")->isHidden());
    EXPECT_EQ(dialog.width(), 642);
}

TEST_F(TFormQUES2aTest, TooManyIsRefusedAndEmptyCountsAsZero)
{
    control<QLineEdit>("Edit1")->setText(QStringLiteral("12"));
    control<QToolButton>("Image2")->click();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("不可大於總數!"));
    EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Quellon命題系統"));
    EXPECT_EQ(messages.shown[0].flags, 0);
    EXPECT_EQ(control<QLineEdit>("Edit1")->text(), QString());
    EXPECT_TRUE(dialog.isVisible());

    control<QToolButton>("Image2")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.hiddenRow(0).mid(0, 3), (QStringList { "0", "2", "1" }));
}

TEST_F(TFormQUES2aTest, AnswerModeAndTypeSwitchKeepEachTypesCounts)
{
    control<QToolButton>("ImageAns")->click();
    EXPECT_FALSE(dialog.isQuestionMode());
    EXPECT_EQ(control<QLabel>("Label1")->text(), QStringLiteral("20"));
    EXPECT_EQ(control<QLineEdit>("Edit2")->text(), QStringLiteral("4"));
    EXPECT_EQ(control<QLabel>("LabelCount")->text(), QStringLiteral("8"));

    control<QToolButton>("ImageQues")->click();
    control<QLineEdit>("Edit3")->setText(QStringLiteral("5"));
    control<QLineEdit>("Edit3")->setFocus();
    control<QComboBox>("ComboBox1")->setFocus(); // leaving the edit stores it for the first type
    control<QComboBox>("ComboBox1")->setCurrentIndex(1);
    EXPECT_EQ(control<QLineEdit>("Edit2")->text(), QStringLiteral("3"));
    EXPECT_EQ(control<QLabel>("Label1")->text(), QStringLiteral("5"));
    EXPECT_EQ(control<QLabel>("LabelCount")->text(), QStringLiteral("3"));
    EXPECT_EQ(dialog.hiddenRow(0).value(TFormQUES2a::ColPickQuesC), QStringLiteral("5"));
}

TEST_F(TFormQUES2aTest, LeavingATooLargeCountSaysSoOnce)
{
    QLineEdit* easy = control<QLineEdit>("Edit1");
    easy->setFocus();
    easy->selectAll();
    QTest::keyClicks(easy, "12");
    control<QLineEdit>("Edit2")->setFocus(); // the exit; its box takes the focus, which is no second exit
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("不可大於總數!"));
    EXPECT_TRUE(easy->hasFocus());
    // Sending the focus back is the second edit's exit: the emptied count now stands as 0, the 12 never did.
    EXPECT_EQ(dialog.hiddenRow(0).value(TFormQUES2a::ColPickQuesA), QStringLiteral("0"));
}
