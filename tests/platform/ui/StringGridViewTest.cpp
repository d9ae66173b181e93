/*
 * Tests StringGridView, the widget that shows a StringGridModel, by sending real mouse, key and
 * focus events to a shown window. Each fixture gives a grid of 4 columns and 6 rows with editing
 * on. The tests cover the inline editor writing each keystroke into the model, the select-cell
 * handler that may refuse or redirect a move, and the key-press handler that may drop characters.
 * They also cover owner drawing, cell geometry, scrolling, an always-shown editor and the exited
 * signal.
 */
#include "platform/ui/StringGridView.h"
#include "platform/ui/StringGridModel.h"
#include "support/QtPrinters.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

class StringGridViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        grid().setColCount(4);
        grid().setRowCount(6);
        view.setEditing(true);
        view.resize(400, 300);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    StringGridModel& grid() { return view.grid(); }
    void clickCell(int col, int row)
    {
        // cellRect is in the view's coordinates, but mouse events go to the viewport, so the
        // centre is mapped into the viewport first.
        const QPoint at = view.viewport()->mapFrom(&view, view.cellRect(col, row).center());
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
    }

    StringGridView view;
};

TEST_F(StringGridViewTest, EditorWritesTheCellBeforeTheSelectCallbackRuns)
{
    ASSERT_TRUE(view.setCurrentCell(1, 1));
    view.showEditor();
    ASSERT_NE(view.editor(), nullptr);
    QTest::keyClicks(view.editor(), "12");
    EXPECT_EQ(grid().cell(1, 1), QStringLiteral("12"));

    std::vector<std::pair<int, int>> asked;
    QString seen;
    view.setSelectCellHandler([&](int col, int row) {
        asked.emplace_back(col, row);
        seen = grid().cell(1, 1);
        return true;
    });
    // The handler reads cell (1, 1) while the click moves away and sees "12", so the editor's text
    // is in the model before the handler is asked about the new cell.
    clickCell(2, 3);
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{ { 2, 3 } }));
    EXPECT_EQ(seen, QStringLiteral("12"));
    EXPECT_EQ(view.col(), 2);
    EXPECT_EQ(view.row(), 3);
}

TEST_F(StringGridViewTest, RefusedCellStaysWhereItWas)
{
    ASSERT_TRUE(view.setCurrentCell(1, 2));
    view.setSelectCellHandler([](int col, int) { return col != 3; });
    // Column 3 is refused, so the current cell stays at (1, 2).
    clickCell(3, 4);
    EXPECT_EQ(view.col(), 1);
    EXPECT_EQ(view.row(), 2);
    EXPECT_FALSE(view.setCurrentCell(3, 2));
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, view.viewport()->mapFrom(&view, view.cellRect(3, 4).center()));
    EXPECT_EQ(view.editor(), nullptr);   // a refused cell is not edited either
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(view.row(), 3);   // a move the page allows
}

TEST_F(StringGridViewTest, CallbackMayMoveTheCellItselfAndRefuse)
{
    view.setSelectCellHandler([this](int col, int row) {
        if (col != 0)
            return true;
        view.setCurrentCell(2, row);   // the name column sends the teacher to the count
        return false;
    });
    // The click asks the handler about (0, 4). The handler calls setCurrentCell(2, 4), which asks
    // it again, gets true for column 2 and moves. The outer false then drops only the click's own
    // move, so (2, 4) remains.
    clickCell(0, 4);
    EXPECT_EQ(view.col(), 2);
    EXPECT_EQ(view.row(), 4);
}

TEST_F(StringGridViewTest, HeaderRowIsNeverCurrent)
{
    EXPECT_EQ(view.row(), 1);
    EXPECT_FALSE(view.setCurrentCell(1, 0));
    EXPECT_EQ(view.row(), 1);
}

TEST_F(StringGridViewTest, KeyFilterDropsCharactersAndKeepsEnterForThePage)
{
    int enters = 0;
    // The handler gets each typed character by reference, and setting it to a null QChar drops it.
    // Enter (13) is counted and dropped, so the editor stays open. A second '.' is caught by
    // reading the model's cell, and anything other than a digit, '.' or backspace (8) is dropped.
    view.setKeyPressHandler([&](QChar& key) {
        if (key == QChar(13)) {
            ++enters;
            key = QChar();
        } else if (key == QLatin1Char('.') && grid().cell(view.col(), view.row()).contains(QLatin1Char('.'))) {
            key = QChar();
        } else if (key != QChar(8) && key != QLatin1Char('.') && !key.isDigit()) {
            key = QChar();
        }
    });
    ASSERT_TRUE(view.setCurrentCell(2, 1));
    view.setFocus();
    QTest::keyClicks(&view, "1");   // typing on the grid opens the editor with the key
    ASSERT_NE(view.editor(), nullptr);
    // Starting from "1": 'a' is dropped, '.' gives "1.", '2' gives "1.2", the second '.' is
    // dropped because the cell already holds one, and '-' is dropped.
    QTest::keyClicks(view.editor(), "a.2.-");
    QTest::keyClick(view.editor(), Qt::Key_Return);
    EXPECT_EQ(grid().cell(2, 1), QStringLiteral("1.2"));
    EXPECT_EQ(enters, 1);
    EXPECT_NE(view.editor(), nullptr);
}

TEST_F(StringGridViewTest, EditTextCallbackSeesEveryChange)
{
    QStringList texts;
    view.setEditTextHandler([&](int col, int row, const QString& text) {
        texts << QStringLiteral("%1,%2:%3").arg(col).arg(row).arg(text);
    });
    ASSERT_TRUE(view.setCurrentCell(1, 2));
    view.showEditor();
    QTest::keyClicks(view.editor(), "34");
    QTest::keyClick(view.editor(), Qt::Key_Backspace);
    // Backspace counts as a change too, so the handler sees "34" fall back to "3".
    EXPECT_EQ(texts, QStringList({ "1,2:3", "1,2:34", "1,2:3" }));
}

TEST_F(StringGridViewTest, OwnerDrawingPaintsOverTheDefaultAndSeesTheHeader)
{
    std::vector<std::pair<int, int>> fixedCells;
    // The handler runs after each cell's default painting, header cells included with state.fixed
    // set. So the red fill shows only in (1, 3).
    view.setDrawCellHandler([&](QPainter& painter, int col, int row, const QRect& rect, GridDrawState state) {
        if (state.fixed)
            fixedCells.emplace_back(col, row);
        if (col == 1 && row == 3)
            painter.fillRect(rect, Qt::red);
    });
    const QImage image = view.grab().toImage();
    EXPECT_EQ(image.pixelColor(view.cellRect(1, 3).center()), QColor(Qt::red));
    EXPECT_NE(image.pixelColor(view.cellRect(2, 3).center()), QColor(Qt::red));
    EXPECT_NE(std::find(fixedCells.begin(), fixedCells.end(), std::pair(0, 0)), fixedCells.end());
}

TEST_F(StringGridViewTest, GeometryFollowsTheModel)
{
    grid().setColWidth(0, 50);
    grid().setColWidth(2, -1);
    grid().setRowHeight(1, 30);
    const QRect header = view.cellRect(0, 0);
    const QRect first = view.cellRect(0, 1);
    EXPECT_EQ(first.width(), 50);
    EXPECT_EQ(first.height(), 30);
    // QRect::bottom() is top + height - 1, so a top of bottom + 2 leaves one pixel of grid line
    // between rows; the same holds between columns.
    EXPECT_EQ(first.top(), header.bottom() + 2);   // one grid line between rows
    EXPECT_EQ(view.cellRect(1, 1).left(), first.right() + 2);
    EXPECT_TRUE(view.isColumnHidden(2));
    EXPECT_TRUE(view.cellRect(2, 1).isEmpty());
    const GridCoord at = view.cellAt(view.cellRect(3, 2).center());
    EXPECT_EQ(at.col, 3);
    EXPECT_EQ(at.row, 2);
    EXPECT_EQ(view.topRow(), 1);
    EXPECT_EQ(view.visibleRowCount(), 5);
}

TEST_F(StringGridViewTest, ScrollingMovesTheTopRow)
{
    grid().setRowCount(40);
    int changes = 0;
    QObject::connect(&view, &StringGridView::topLeftChanged, [&] { ++changes; });
    // The test only requires at least one topLeftChanged for the scroll, not exactly one.
    view.setTopRow(10);
    EXPECT_EQ(view.topRow(), 10);
    EXPECT_GT(changes, 0);
}

TEST_F(StringGridViewTest, AlwaysShownEditorFollowsTheCurrentCell)
{
    view.setAlwaysShowEditor(true);
    view.activateWindow();
    view.setFocus();
    // The editor may open after setFocus returns, so the test polls for it.
    ASSERT_TRUE(QTest::qWaitFor([this] { return view.editor() != nullptr; }));
    ASSERT_TRUE(view.setCurrentCell(3, 4));
    ASSERT_NE(view.editor(), nullptr);
    QTest::keyClicks(view.editor(), "7");
    EXPECT_EQ(grid().cell(3, 4), QStringLiteral("7"));
}

TEST_F(StringGridViewTest, WithoutEditingTypingChangesNothing)
{
    ASSERT_TRUE(view.setCurrentCell(1, 1));
    view.showEditor();
    ASSERT_NE(view.editor(), nullptr);
    view.setEditing(false);
    EXPECT_EQ(view.editor(), nullptr);
    view.setFocus();
    QTest::keyClicks(&view, "5");
    EXPECT_EQ(grid().cell(1, 1), QString());
}

TEST(StringGridViewFocus, ExitedOnlyWhenTheFocusLeavesGridAndEditor)
{
    QWidget window;
    auto* view = new StringGridView(&window);
    auto* other = new QLineEdit(&window);
    view->setGeometry(0, 0, 300, 200);
    other->setGeometry(0, 210, 100, 20);
    view->setEditing(true);
    view->setAlwaysShowEditor(true);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    int exits = 0;
    QObject::connect(view, &StringGridView::exited, [&] { ++exits; });

    view->setFocus();   // the editor opens and takes the focus: still inside the grid
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->editor() && view->editor()->hasFocus(); }));
    EXPECT_EQ(exits, 0);
    other->setFocus();
    // exits is read with no wait after setFocus, so exited is raised during the focus change
    // itself.
    EXPECT_EQ(exits, 1);
}

TEST_F(StringGridViewTest, GridWithoutAFixedRowShowsRowZeroAsData)
{
    grid().setRowCount(1);   // the topic grid: its first topic fills row 0
    grid().setCell(1, 0, QStringLiteral("分數"));
    EXPECT_EQ(grid().fixedRows(), 0);
    // With no fixed row the horizontal header is hidden, and row 0 starts at the viewport's top
    // edge.
    EXPECT_FALSE(view.horizontalHeader()->isVisible());
    EXPECT_TRUE(view.setCurrentCell(1, 0));
    EXPECT_EQ(view.cellAt(view.cellRect(1, 0).center()).row, 0);
    EXPECT_EQ(view.cellRect(1, 0).top(), view.viewport()->mapTo(&view, QPoint(0, 0)).y());
}
