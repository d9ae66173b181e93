// The layout page reached as the program wires it: from the review page of a drawn paper, and straight from
// the type/score page in manual composition; Back returns to the page that handed over.

#include "../range/SampleBank.h"

#include "common/TreeGridHelpers.h"
#include "common/TypeGridColumns.h"
#include "compose/TFormQUES2.h"
#include "paper/TFormQUES4.h"
#include "platform/ui/CheckTree.h"
#include "platform/ui/PieChartView.h"
#include "platform/ui/StringGridModel.h"
#include "platform/ui/StringGridView.h"
#include "range/TFormRange.h"
#include "review/HandPickLists.h"
#include "review/TForm32.h"
#include "review/TFormQUES3.h"
#include "shell/FormRegistry.h"
#include "shell/ProgramForms.h"
#include "support/FindControl.h"
#include "support/QtPrinters.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QTreeWidgetItemIterator>

namespace {

// Builds every page of the program through the same creation steps it uses, keeping the page links
// in `links` and their owners in `forms`; `layout` and `typeScore` are shortcuts into those pages.
class LayoutHandOverTest : public SampleBankTest
{
protected:
    void SetUp() override
    {
        SampleBankTest::SetUp();
        // A fatal failure here stops the test before its body runs, so no test touches pages that
        // were not created.
        ASSERT_TRUE(CreateForms(ProgramFormSteps(links), forms));
        layout = links.layoutPage;
        typeScore = static_cast<TFormQUES2*>(Forms().typeScorePage);
    }
    void TearDown() override
    {
        // The registry is emptied before the pages are destroyed, so it holds no pointers to them;
        // pop_back then destroys the pages from the last created back to the first.
        Forms() = FormRegistry {};
        while (!forms.empty())
            forms.pop_back();
        SampleBankTest::TearDown();
    }

    /// The range page in `mode` with mathematics 三上 and the lesson 三位數的加法, then its Next.
    void chooseRange(const QString& mode)
    {
        TFormRange* range = links.rangePage;
        range->ComposeMode = mode;
        // The mode must be set before the selection is initialised, since the same page serves
        // every composition mode.
        range->InitRangeSelection();
        range->show();
        // Waiting until the page is exposed lets the mouse clicks below land on drawn controls.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(range));
        tick("TreeView1", QStringLiteral("數學"));
        tick("TreeView1", QStringLiteral("數學三上"));
        tick("TreeView3", QStringLiteral("02-01　三位數的加法"));
        click(range, "ImageNext");
    }
    void tick(const char* treeName, const QString& caption)
    {
        auto* tree = findControl<CheckTree>(*links.rangePage, treeName);
        // Takes the first node whose column-0 text matches; scrolling first keeps the check box
        // inside the viewport, and clicking its centre toggles the tick rather than only selecting
        // the row.
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            if ((*it)->text(0) == caption) {
                tree->scrollToItem(*it);
                QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->checkBoxRect(*it).center());
                return;
            }
        }
        // A missing node is a non-fatal failure, so the test goes on and later expectations show
        // what followed.
        ADD_FAILURE() << "no node " << caption.toStdString();
    }
    /// Types into a cell of the type/score page's grid and commits it with Enter.
    void typeInto(int col, const char* typeCode, const QString& text)
    {
        StringGridView* grid = typeScore->typeGrid();
        // Row 0 is the header, so the search starts at row 1; the assertion names the type code
        // when its cell cannot be made current.
        int row = 1;
        while (
            row < grid->grid().rowCount() && grid->grid().cell(TypeGrid::ColTypeCode, row) != QLatin1String(typeCode))
            ++row;
        ASSERT_TRUE(grid->setCurrentCell(col, row)) << typeCode;
        grid->setFocus();
        grid->showEditor();
        ASSERT_NE(grid->editor(), nullptr);
        // Selecting all and deleting clears the old value, so the typed text replaces it instead
        // of being appended; Return commits the edit.
        grid->editor()->selectAll();
        QTest::keyClick(grid->editor(), Qt::Key_Delete);
        QTest::keyClicks(grid->editor(), text);
        QTest::keyClick(grid->editor(), Qt::Key_Return);
    }
    static void click(QWidget* page, const char* button)
    {
        QTest::mouseClick(findControl<QToolButton>(*page, button), Qt::LeftButton);
    }
    /// The data rows of one of the layout page's analysis grids: content, count and share.
    QStringList analysis(const char* gridName) const
    {
        const StringGridModel& grid = findControl<StringGridView>(*layout, gridName)->grid();
        QStringList rows;
        // Each row reads as content|count|share, for example "name|3|100%".
        for (int row = 1; row < grid.rowCount(); ++row)
            rows << grid.cell(0, row) + QLatin1Char('|') + grid.cell(1, row) + QLatin1Char('|') + grid.cell(2, row);
        return rows;
    }
    // The first data row of the lesson grid, whose name the lesson expectations are built from.
    QString lessonName() const { return findControl<StringGridView>(*layout, "StringGrid1")->grid().cell(0, 1); }

    PageLinks links;
    FormSet forms;
    TFormQUES4* layout = nullptr;
    TFormQUES2* typeScore = nullptr;
};

} // namespace

TEST_F(LayoutHandOverTest, DrawnPaperFromTheReviewPageAndBack)
{
    chooseRange(QStringLiteral("2"));
    ASSERT_TRUE(typeScore->isVisible());
    // Two questions of type 38 at 30 points and one of type 37 at 40: three questions in all.
    typeInto(TypeGrid::ColQuesCount, "38", QStringLiteral("2"));
    typeInto(TypeGrid::ColScorePerQues, "38", QStringLiteral("30"));
    typeInto(TypeGrid::ColQuesCount, "37", QStringLiteral("1"));
    typeInto(TypeGrid::ColScorePerQues, "37", QStringLiteral("40"));
    click(typeScore, "ImageNextS");
    TFormQUES3* review = links.reviewPage;
    ASSERT_TRUE(review->isVisible());
    click(review, "ImageNextS");
    // value(0) yields an empty box when nothing was shown, so the message is streamed without
    // indexing past the end.
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.value(0).text.toStdString();

    ASSERT_TRUE(layout->isVisible());
    EXPECT_FALSE(review->isVisible());
    // The three questions analysed by lesson and by type, the chart shown, the subject's title name.
    EXPECT_TRUE(lessonName().contains(QStringLiteral("三位數的加法"))) << lessonName().toStdString();
    // All three questions come from the one chosen lesson, so its share is 3 of 3, 100%.
    EXPECT_EQ(analysis("StringGrid1"), QStringList({ lessonName() + QStringLiteral("|3|100%") }));
    ASSERT_EQ(analysis("StringGrid3").size(), 2);
    // One of three questions is 33% and two of three are 67%; the rows follow type code order, 37
    // before 38.
    EXPECT_TRUE(analysis("StringGrid3")[0].endsWith(QStringLiteral("是非題|1|33%"))); // by type code: 37, 38
    EXPECT_TRUE(analysis("StringGrid3")[1].endsWith(QStringLiteral("選擇題|2|67%")));
    EXPECT_TRUE(findControl<QWidget>(*layout, "PanelChart")->isVisible());
    EXPECT_EQ(findControl<QLineEdit>(*layout, "EditSubjDesc")->text(), QStringLiteral("數學科"));
    EXPECT_TRUE(findControl<QWidget>(*layout, "CheckBox17")->isVisible());

    // Ticking Q5 and going Back checks that the layout page is reset on leaving: the box is
    // unticked and the review page still holds its three lines.
    findControl<QCheckBox>(*layout, "CheckBoxQ5")->setChecked(true);
    click(layout, "Image25");
    EXPECT_TRUE(review->isVisible());
    EXPECT_FALSE(layout->isVisible());
    EXPECT_FALSE(findControl<QCheckBox>(*layout, "CheckBoxQ5")->isChecked());
    EXPECT_EQ(review->selectionLines().size(), 3);
}

TEST_F(LayoutHandOverTest, ManualPaperFromTheTypeScorePageAndBack)
{
    // Mode 3 leads from the range page to the hand-pick page rather than to the type/score page.
    chooseRange(QStringLiteral("3"));
    TForm32* handPick = links.handPickPage;
    ASSERT_TRUE(handPick->isVisible());
    StringGridView* candidates = findControl<StringGridView>(*handPick, "StringGrid1");
    // Each candidate is ticked by clicking its tick cell after scrolling to it; a number not in
    // the grid stops the test.
    for (const char* number : { "1MA0000003", "1MA0000067", "1MA0000001" }) {
        int row = 1;
        while (row < candidates->grid().rowCount()
            && candidates->grid().cell(CandidateGrid::ColQuesNo, row) != QLatin1String(number))
            ++row;
        ASSERT_LT(row, candidates->grid().rowCount()) << number;
        const QModelIndex cell = candidates->grid().index(row, CandidateGrid::ColTick);
        candidates->scrollTo(cell);
        QTest::mouseClick(candidates->viewport(), Qt::LeftButton, {}, candidates->visualRect(cell).center());
    }
    click(handPick, "ImageNextS");
    ASSERT_TRUE(typeScore->isVisible());
    typeInto(TypeGrid::ColScorePerQues, "38", QStringLiteral("25"));
    typeInto(TypeGrid::ColScorePerQues, "51", QStringLiteral("50"));
    click(typeScore, "ImageNextS");
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.value(0).text.toStdString();

    ASSERT_TRUE(layout->isVisible());
    EXPECT_FALSE(typeScore->isVisible());
    EXPECT_FALSE(links.reviewPage->isVisible());
    EXPECT_EQ(analysis("StringGrid1"), QStringList({ lessonName() + QStringLiteral("|3|100%") }));
    // Manual composition has no partial-replacement variants.
    EXPECT_FALSE(findControl<QWidget>(*layout, "CheckBox17")->isVisible());

    // Back goes to the page that handed over, here the type/score page, and the review page stays
    // hidden.
    click(layout, "Image25");
    EXPECT_TRUE(typeScore->isVisible());
    EXPECT_FALSE(layout->isVisible());
    EXPECT_FALSE(links.reviewPage->isVisible());
    // The type/score page takes up its score entry again, its grid as the teacher left it.
    EXPECT_EQ(typeScore->typeGrid()->grid().cell(TypeGrid::ColScorePerQues, 1), QStringLiteral("25"));
    EXPECT_EQ(typeScore->focusWidget(), typeScore->findChild<QLineEdit*>(QStringLiteral("EditScore")));
}
