/*
 * Drives the per-type difficulty dialog through its named widgets. SetUp loads two question types,
 * each with question and answer availability per difficulty and eight stored picks, then shows the
 * dialog for a subject other than "MA" and waits until it is active. The tests click the mode and
 * OK buttons and move the focus to trigger exit checks. They then read the labels, the edits, the
 * messages recorded by TestContext and the hidden row where the counts end up.
 */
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
    // Finds the dialog's child with this object name, typed as T.
    template <class T>
    T* control(const char* name) { return findControl<T>(dialog, name); }

    void SetUp() override
    {
        TestContext::SetUp();
        // Row layout: name, code, four question availabilities, four answer availabilities, then
        // eight picks; EachModeStoresTheFourCountsInItsOwnColumns shows that question mode uses
        // picks 0, 1, 2 and 6 and answer mode uses 3, 4, 5 and 7.
        DifficultyDialogRow first { QStringLiteral("選擇題"), QStringLiteral("01"), { "10", "8", "6", "2" },
            { "20", "16", "12", "4" }, { "1", "2", "1", "2", "4", "2", "", "" } };
        DifficultyDialogRow second { QStringLiteral("填充題"), QStringLiteral("02"), { "5", "5", "5", "0" },
            { "9", "9", "9", "0" }, { "0", "3", "0", "", "", "", "", "" } };
        // Index 0 selects the first type, and a subject other than "MA" keeps the fourth
        // difficulty edit hidden.
        dialog.load({ first, second }, 0, QStringLiteral("NA"));
        dialog.show();
        dialog.activateWindow();
        // The focus-exit checks in later tests need an active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }

    TFormQUES2a dialog;
};

TEST_F(TFormQUES2aTest, ShowsTheChosenTypeInQuestionMode)
{
    EXPECT_TRUE(dialog.isQuestionMode());
    // Label1 is the first type's A question availability (10), and Edit2 is its second pick (2);
    // LabelCount is 1+2+1 = 4, because the empty fourth pick adds nothing.
    EXPECT_EQ(control<QLabel>("Label1")->text(), QStringLiteral("10"));
    EXPECT_EQ(control<QLineEdit>("Edit2")->text(), QStringLiteral("2"));
    EXPECT_EQ(control<QLabel>("LabelCount")->text(), QStringLiteral("4"));
    EXPECT_TRUE(control<QLineEdit>("Edit4")->isHidden());
    // 491 is the width without the fourth column; MathShowsTheChallengeLevel expects 642 with it.
    EXPECT_EQ(dialog.width(), 491);
    EXPECT_EQ(dialog.hiddenRow(0).value(TFormQUES2a::ColPickQuesD), QStringLiteral("0")); // empty picks read 0
}

TEST_F(TFormQUES2aTest, MathShowsTheChallengeLevel)
{
    dialog.hide();
    // The subject is changed while hidden, and after showing again the fourth edit appears.
    dialog.SubjCode = QStringLiteral("MA");
    dialog.show();
    EXPECT_FALSE(control<QLineEdit>("Edit4")->isHidden());
    EXPECT_EQ(dialog.width(), 642);
}

TEST_F(TFormQUES2aTest, TooManyIsRefusedAndEmptyCountsAsZero)
{
    // 12 is more than the 10 A questions available.
    control<QLineEdit>("Edit1")->setText(QStringLiteral("12"));
    control<QToolButton>("Image2")->click();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("不可大於總數!"));
    EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Quellon命題系統"));
    EXPECT_EQ(messages.shown[0].flags, 0);
    EXPECT_EQ(control<QLineEdit>("Edit1")->text(), QString());
    EXPECT_TRUE(dialog.isVisible());

    // The refused edit was emptied, so this OK passes and stores 0 for it.
    control<QToolButton>("Image2")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.hiddenRow(0).mid(0, 3), (QStringList { "0", "2", "1" }));
}

TEST_F(TFormQUES2aTest, AnswerModeAndTypeSwitchKeepEachTypesCounts)
{
    // Answer mode shows answer availability (20), pick 4 ("4") and the sum 2+4+2 = 8.
    control<QToolButton>("ImageAns")->click();
    EXPECT_FALSE(dialog.isQuestionMode());
    EXPECT_EQ(control<QLabel>("Label1")->text(), QStringLiteral("20"));
    EXPECT_EQ(control<QLineEdit>("Edit2")->text(), QStringLiteral("4"));
    EXPECT_EQ(control<QLabel>("LabelCount")->text(), QStringLiteral("8"));

    control<QToolButton>("ImageQues")->click();
    control<QLineEdit>("Edit3")->setText(QStringLiteral("5"));
    control<QLineEdit>("Edit3")->setFocus();
    control<QComboBox>("ComboBox1")->setFocus(); // leaving the edit stores it for the first type
    // The second type shows its own picks (Edit2 3), its availability of 5 and the sum 0+3+0 = 3,
    // while the first type's row keeps the 5 stored on focus exit.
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
    // The count is typed with real key events so that leaving the edit runs its check.
    QTest::keyClicks(easy, "12");
    control<QLineEdit>("Edit2")->setFocus(); // the exit; its box takes the focus, which is no second exit
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("不可大於總數!"));
    EXPECT_TRUE(easy->hasFocus());
    // Sending the focus back is the second edit's exit: the emptied count now stands as 0, the 12 never did.
    EXPECT_EQ(dialog.hiddenRow(0).value(TFormQUES2a::ColPickQuesA), QStringLiteral("0"));
}

TEST_F(TFormQUES2aTest, EachModeStoresTheFourCountsInItsOwnColumns)
{
    struct Case
    {
        bool answers;
        QStringList stored; ///< the hidden row after OK
    };
    const Case cases[] = {
        { false, { "1", "2", "3", "2", "4", "2", "2", "0" } },
        { true, { "1", "2", "1", "1", "2", "3", "0", "4" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers ? "answers" : "questions");
        dialog.hide();
        dialog.load({ { QStringLiteral("選擇題"), QStringLiteral("01"), { "10", "8", "6", "2" }, { "20", "16", "12", "4" },
                        { "1", "2", "1", "2", "4", "2", "", "" } } },
            0, QStringLiteral("MA"));
        dialog.show();
        if (c.answers)
            control<QToolButton>("ImageAns")->click();
        // The fourth count must fit the challenge availability: 2 questions in question mode, 4
        // answers in answer mode.
        const char* counts[] = { "1", "2", "3", c.answers ? "4" : "2" };
        for (int i = 0; i < 4; ++i)
            control<QLineEdit>(QStringLiteral("Edit%1").arg(i + 1).toLatin1().constData())->setText(QString::fromLatin1(counts[i]));
        control<QToolButton>("Image2")->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // Question mode writes 1, 2, 3 to columns 0-2 and 2 to column 6, and answer mode writes 1,
        // 2, 3 to columns 3-5 and 4 to column 7; the other mode's columns keep their loaded
        // values, except that empty ones become 0.
        EXPECT_EQ(dialog.hiddenRow(0), c.stored);
    }
}

TEST_F(TFormQUES2aTest, TheHiddenChallengeCountIsCheckedToo)
{
    // Not mathematics: 挑戰 is hidden, but its stored count still has to fit what the range offers. Showing the
    // type checks it (the edits are left for the type list), and nothing is stored for the type.
    dialog.hide();
    // Clears earlier messages so only this load's box is counted.
    messages.shown.clear();
    // The challenge pick of 3 exceeds a challenge availability of 0 in both modes.
    dialog.load({ { QStringLiteral("選擇題"), QStringLiteral("01"), { "10", "8", "6", "0" }, { "20", "16", "12", "0" },
                    { "5", "0", "0", "0", "0", "0", "3", "" } } },
        0, QStringLiteral("NA"));
    dialog.show();
    ASSERT_TRUE(control<QLineEdit>("Edit4")->isHidden());
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("不可大於總數!"));
    // The refused count stays stored as 3.
    EXPECT_EQ(dialog.hiddenRow(0).value(TFormQUES2a::ColPickQuesD), QStringLiteral("3"));
    // 4 equals SetUp's first type's 1+2+1, while this row's 5 plus its challenge 3 would be 8.
    EXPECT_EQ(control<QLabel>("LabelCount")->text(), QStringLiteral("4")); // the sum of the first type, not 8
}
