/*
 * Tests the chapter-weighting dialog, which spreads a total question count over chapter rows and
 * shows each row's share as a percent. The fixture fills the chapter grid from row 1, leaving row
 * 0 untouched. Each row gets a content name, an availability of 20 and the given count, and the
 * total is set through its line edit. Tests either call Rebalance directly or move the grid's
 * current cell and the focus to trigger conversions. They then click OK (Image2) or press keys,
 * and read the recorded boxes, the percents and the dialog result.
 */
#include "compose/TFormQUES2b.h"
#include "platform/ui/StringGridModel.h"
#include "platform/ui/StringGridView.h"
#include "support/FindControl.h"
#include "support/QtPrinters.h"
#include "support/TestContext.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

class TFormQUES2bTest : public TestContext
{
protected:
    // Finds the dialog's child with this object name, typed as T.
    template <class T>
    T* control(const char* name) { return findControl<T>(dialog, name); }

    /// Chapter rows with the given counts.
    void chapters(std::initializer_list<const char*> counts)
    {
        StringGridModel& grid = dialog.chapterGrid()->grid();
        // One extra row, because the data starts at row 1.
        grid.setRowCount(int(counts.size()) + 1);
        int row = 1;
        for (const char* count : counts) {
            grid.setCell(TFormQUES2b::ColContent, row, QStringLiteral("第%1課").arg(row));
            grid.setCell(TFormQUES2b::ColAvailable, row, QStringLiteral("20"));
            grid.setCell(TFormQUES2b::ColCount, row, QString::fromLatin1(count));
            ++row;
        }
    }

    void total(const char* text) { control<QLineEdit>("EditRecCount")->setText(QString::fromLatin1(text)); }
    // A chapter row's percent cell, as text.
    QString percent(int row) { return dialog.chapterGrid()->grid().cell(TFormQUES2b::ColPercent, row); }

    TFormQUES2b dialog;
};

TEST_F(TFormQUES2bTest, OkChecksInOrder)
{
    // These counts sum to 10.
    chapters({ "5", "3", "2" });
    dialog.show();
    // With no total yet, this first OK gets the enter-the-total box.
    control<QToolButton>("Image2")->click();
    total("12");
    dialog.Rebalance(dialog.chapterGrid());
    // With 12: 5/12 rounds to 42, 3/12 to 25 and 2/12 to 17, giving 84, so the next OK refuses on
    // the percent check.
    EXPECT_EQ(control<QLabel>("LabelPercent")->text(), QStringLiteral("84"));
    control<QToolButton>("Image2")->click();
    total("10");
    dialog.Rebalance(dialog.chapterGrid());
    // With 10: 50+30+20 = 100.
    EXPECT_EQ(control<QLabel>("LabelPercent")->text(), QStringLiteral("100"));
    // The count changes without a Rebalance, so the label still reads 100 but the counts sum to 9,
    // and the third check (counts against total) refuses.
    dialog.chapterGrid()->grid().setCell(TFormQUES2b::ColCount, 3, QStringLiteral("1"));
    control<QToolButton>("Image2")->click();

    ASSERT_EQ(messages.shown.size(), 3);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("請先輸入總題目數"));
    EXPECT_EQ(messages.shown[1].text, QStringLiteral("您並非輸入 100%，請修正"));
    EXPECT_EQ(messages.shown[2].text, QStringLiteral("您輸入的出題數不等於10，請修正"));
    for (const MessageRequest& shown : messages.shown) {
        EXPECT_EQ(shown.caption, QStringLiteral("Quellon命題系統"));
        // All three boxes use caption "Quellon命題系統" and flags 64.
        EXPECT_EQ(shown.flags, 64);
    }
    EXPECT_TRUE(dialog.isVisible());

    // Restoring 2 brings the sum back to 10, so OK is accepted.
    dialog.chapterGrid()->grid().setCell(TFormQUES2b::ColCount, 3, QStringLiteral("2"));
    control<QToolButton>("Image2")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(TFormQUES2bTest, LeavingACountConvertsItAndContentCellsAreNotEntered)
{
    chapters({ "", "", "" });
    dialog.show();
    total("10");
    StringGridView* grid = dialog.chapterGrid();
    ASSERT_TRUE(grid->setCurrentCell(TFormQUES2b::ColCount, 1));
    // The cell is set directly; moving the current cell to row 2 is what converts it.
    grid->grid().setCell(TFormQUES2b::ColCount, 1, QStringLiteral("3"));
    ASSERT_TRUE(grid->setCurrentCell(TFormQUES2b::ColCount, 2));
    // 3 of a total of 10 is 30.
    EXPECT_EQ(percent(1), QStringLiteral("30"));
    EXPECT_EQ(control<QLabel>("LabelPercent")->text(), QStringLiteral("30"));
    // Content and availability cells refuse to become current, so the column stays on the count.
    EXPECT_FALSE(grid->setCurrentCell(TFormQUES2b::ColContent, 2));
    EXPECT_FALSE(grid->setCurrentCell(TFormQUES2b::ColAvailable, 2));
    EXPECT_EQ(grid->col(), TFormQUES2b::ColCount);
}

TEST_F(TFormQUES2bTest, ChoosingAWeightingWithoutTotalEmptiesIt)
{
    chapters({ "2", "1" });
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // A total of 0; putting the focus in and then moving it out is the exit.
    total("0");
    control<QLineEdit>("EditRecCount")->setFocus();
    dialog.chapterGrid()->setFocus(); // leaving the total reruns the chosen weighting
    // With no total, the weighting empties both the count and the percent.
    EXPECT_EQ(dialog.chapterGrid()->grid().cell(TFormQUES2b::ColCount, 1), QString());
    EXPECT_EQ(percent(1), QString());
}

TEST_F(TFormQUES2bTest, EscapeInAGridCancels)
{
    chapters({ "1" });
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    StringGridView* grid = dialog.chapterGrid();
    grid->setFocus();
    ASSERT_TRUE(grid->setCurrentCell(TFormQUES2b::ColCount, 1));
    // Escape inside the grid rejects the dialog and hides it.
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(TFormQUES2bTest, EveryCellsEditorIsCentredAndColoured)
{
    chapters({ "1", "2" });
    dialog.show();
    StringGridView* grid = dialog.chapterGrid();
    for (int row : { 1, 2 }) {
        ASSERT_TRUE(grid->setCurrentCell(TFormQUES2b::ColCount, row));
        // Each row's editor is opened and checked separately.
        grid->showEditor();
        ASSERT_NE(grid->editor(), nullptr);
        EXPECT_EQ(grid->editor()->alignment(), Qt::AlignCenter) << row;
        EXPECT_EQ(grid->editor()->palette().color(QPalette::Base), QColor(192, 255, 255)) << row;
    }
}

TEST_F(TFormQUES2bTest, OkWithoutTotalKeepsTheCells)
{
    chapters({ "2", "1" });
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // 2 of 3 rounds to 67.
    total("3");
    dialog.Rebalance(dialog.chapterGrid());
    total("0");
    control<QLineEdit>("EditRecCount")->setFocus();
    control<QToolButton>("Image2")->click(); // its box takes the focus from the total: that is no exit
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("請先輸入總題目數"));
    EXPECT_TRUE(control<QLineEdit>("EditRecCount")->hasFocus());
    // No exit ran, so the count and the 67 from the earlier Rebalance survive the total of 0.
    EXPECT_EQ(dialog.chapterGrid()->grid().cell(TFormQUES2b::ColCount, 1), QStringLiteral("2"));
    EXPECT_EQ(percent(1), QStringLiteral("67"));
}

// Enter is 確定 wherever the focus is, as in every dialog: on the total (just typed: taken first), on a weighting,
// and in a grid (the value just typed is converted first). Incomplete weights refuse it as the button does.
TEST_F(TFormQUES2bTest, EnterIsOk)
{
    struct Case
    {
        const char* name;
        // Row 1 always holds 2, so with a total of 3 a last count of 1 completes it.
        const char* lastCount; ///< typed into row 2
        // When set, the total starts at 9 and this text replaces it; otherwise the total starts at
        // 3.
        const char* totalTyped;
        const char* focus; ///< "total", "weighting" or "grid"
        bool accepted;
    };
    const Case cases[] = {
        { "total typed then Enter", "1", "3", "total", true },
        { "Enter on a weighting", "1", nullptr, "weighting", true },
        { "count typed in the grid then Enter", "1", nullptr, "grid", true },
        { "counts short of the total", "0", nullptr, "grid", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        // A fresh dialog for each case, so no state carries over between cases.
        TFormQUES2b enterDialog;
        StringGridModel& grid = enterDialog.chapterGrid()->grid();
        grid.setRowCount(3);
        grid.setCell(TFormQUES2b::ColCount, 1, QStringLiteral("2"));
        // Starting at 9 in the total case shows that the typed 3 is taken before the checks run.
        enterDialog.setTotalText(c.totalTyped ? QStringLiteral("9") : QStringLiteral("3"));
        enterDialog.show();
        enterDialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&enterDialog));
        StringGridView* view = enterDialog.chapterGrid();
        // Rebalances with the starting total, before the last count is typed.
        enterDialog.Rebalance(view);
        view->setFocus();
        ASSERT_TRUE(view->setCurrentCell(TFormQUES2b::ColCount, 2));
        view->showEditor();
        ASSERT_NE(view->editor(), nullptr);
        QTest::keyClicks(view->editor(), QString::fromLatin1(c.lastCount));
        // In the grid cases, Enter goes to the open cell editor.
        QWidget* target = view->editor();
        if (QLatin1String(c.focus) == "total") {
            auto* total = findControl<QLineEdit>(enterDialog, "EditRecCount");
            total->setFocus();
            total->selectAll();
            QTest::keyClicks(total, QString::fromLatin1(c.totalTyped));
            target = total;
        } else if (QLatin1String(c.focus) == "weighting") {
            auto* weighting = findControl<QRadioButton>(enterDialog, "RadioButton1");
            weighting->click(); // recounts the chosen grid
            weighting->setFocus();
            target = weighting;
        }
        QTest::keyClick(target, Qt::Key_Return);
        if (c.accepted) {
            EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.value(0).text.toStdString();
            EXPECT_EQ(enterDialog.result(), QDialog::Accepted);
            EXPECT_FALSE(enterDialog.isVisible());
            // 1 of 3 is 33.
            EXPECT_EQ(grid.cell(TFormQUES2b::ColPercent, 2), QStringLiteral("33"));
        } else {
            ASSERT_EQ(messages.shown.size(), 1);
            // A last count of 0 gives 67+0 = 67, so Enter is refused at the percent check, which
            // comes before the count check.
            EXPECT_EQ(messages.shown[0].text, QStringLiteral("您並非輸入 100%，請修正"));
            EXPECT_TRUE(enterDialog.isVisible());
        }
    }
}
