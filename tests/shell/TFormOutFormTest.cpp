/*
 * Checks the progress dialog used during output. It covers the window's title and flags, the whole
 * percentages that StepIt shows after ResetProgress, padding to two digits, stopping at the total,
 * clearing of the part text, and that each step lets pending events run.
 */
#include "common/TFormOutForm.h"

#include "support/TestContext.h"

#include <QLabel>
#include <QTimer>

namespace {
class TFormOutFormTest : public TestContext
{
protected:
    QString percent() const { return form.findChild<QLabel*>(QStringLiteral("LabelPrograss"))->text(); }
    QString part() const { return form.findChild<QLabel*>(QStringLiteral("LabelType"))->text(); }

    TFormOutForm form;
};
} // namespace

TEST_F(TFormOutFormTest, Window)
{
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Quellon命題系統 - 輸出成卷"));
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("試卷轉出中，請稍候....."));
}

TEST_F(TFormOutFormTest, StepsOfThree)
{
    // With a total of 3, the steps show 1/3 as 33%, 2/3 as 66% and 3/3 as 100%. A fourth step
    // stays at 100%, and the position stops at 3.
    form.ResetProgress(3);
    EXPECT_EQ(percent(), QStringLiteral("00%"));
    QStringList shown;
    for (int i = 0; i < 4; ++i) {
        form.StepIt();
        shown << percent();
    }
    EXPECT_EQ(shown, QStringList({ "33%", "66%", "100%", "100%" }));
    EXPECT_EQ(form.StepPosition, 3);
}

TEST_F(TFormOutFormTest, StepsOfTwoHundred)
{
    // With a total of 200, one step is 0.5%, shown truncated as 00%; two steps give 01%.
    form.ResetProgress(200);
    form.StepIt();
    EXPECT_EQ(percent(), QStringLiteral("00%"));
    form.StepIt();
    EXPECT_EQ(percent(), QStringLiteral("01%"));
}

TEST_F(TFormOutFormTest, PercentText)
{
    EXPECT_EQ(TFormOutForm::percentText(7, 100), QStringLiteral("07%"));
    EXPECT_EQ(TFormOutForm::percentText(42, 100), QStringLiteral("42%"));
    EXPECT_EQ(TFormOutForm::percentText(1, 0), QStringLiteral("00%")); // no total: nothing to divide by
    EXPECT_EQ(TFormOutForm::percentText(5, -3), QStringLiteral("00%"));
}

TEST_F(TFormOutFormTest, NothingToStepWithoutATotal)
{
    form.ResetProgress(0);
    form.StepIt();
    EXPECT_EQ(form.StepPosition, 0);
    EXPECT_EQ(percent(), QStringLiteral("00%"));
}

TEST_F(TFormOutFormTest, PartTextAndReset)
{
    form.SetPartText(QStringLiteral(" Ａ卷"));
    EXPECT_EQ(part(), QStringLiteral(" Ａ卷"));
    form.SetPartText(QString());
    EXPECT_TRUE(part().isEmpty());
    form.SetPartText(QStringLiteral(" 第2卷"));
    // ResetProgress also clears the part text.
    form.ResetProgress(10);
    EXPECT_TRUE(part().isEmpty());
}

TEST_F(TFormOutFormTest, EachStepLetsPendingWorkRun)
{
    form.ResetProgress(2);
    bool ran = false;
    QTimer::singleShot(0, &form, [&ran] { ran = true; }); // stands for a repaint waiting in the queue
    // StepIt processes the event queue, so the zero timer fires inside it.
    form.StepIt();
    EXPECT_TRUE(ran);
}
