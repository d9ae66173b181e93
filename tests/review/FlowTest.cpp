#include "ReviewFixture.h"

#include "common/PaperTypeTable.h"
#include "common/TextHelpers.h"
#include "common/TreeGridHelpers.h"
#include "common/TypeGridColumns.h"
#include "compose/TFormQUES2.h"
#include "paper/AnalysisFigures.h"
#include "paper/TFormQUES4.h"
#include "platform/ui/CheckTree.h"
#include "platform/ui/StringGridModel.h"
#include "platform/ui/StringGridView.h"
#include "range/TFormRange.h"
#include "review/HandPickLists.h"
#include "review/ReviewLists.h"
#include "review/TForm32.h"
#include "review/TFormQUES3.h"
#include "shell/FormRegistry.h"
#include "shell/ProgramForms.h"
#include "shell/TFormMenu2.h"
#include "support/QtPrinters.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <QTreeWidgetItemIterator>

namespace P = PaperTypeTable;

namespace {

/// The window state a page has each time it is shown: a window manager maximises a window that asks for it as it
/// appears, not one that asks later.
class ShownStates : public QObject
{
public:
    explicit ShownStates(QWidget* page) { page->installEventFilter(this); }
    QList<Qt::WindowStates> states;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            states << static_cast<QWidget*>(watched)->windowState();
        return false;
    }
};

/// The wizard from the main menu to the layout page, with the program's own forms joined as at start-up.
class FlowTest : public SampleBankTest
{
protected:
    void SetUp() override
    {
        SampleBankTest::SetUp();
        ASSERT_TRUE(CreateForms(ProgramFormSteps(links), forms));
        rangePage = links.rangePage;
        typeScore = links.typeScorePage;
        review = links.reviewPage;
        handPick = links.handPickPage;
        layout = links.layoutPage;
        messages.clear();
    }
    void TearDown() override
    {
        Forms() = FormRegistry {};
        while (!forms.empty())
            forms.pop_back();
        SampleBankTest::TearDown();
    }

    /// The range page in `mode` with mathematics 三上, its sources as ticked at the start, and the lesson 三位數的加法.
    void chooseRange(const QString& mode)
    {
        TFormMenu2& menu = *Forms().menu;
        menu.show();
        if (mode == QLatin1String("3"))
            menu.lblExamHandClick();
        else
            menu.lblExamAutoClick();
        ASSERT_EQ(rangePage->ComposeMode, mode);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(rangePage));
        tick("TreeView1", QStringLiteral("數學"));
        tick("TreeView1", QStringLiteral("數學三上"));
        tick("TreeView3", QStringLiteral("02-01　三位數的加法"));
        QTest::mouseClick(rangePage->findChild<QToolButton*>(QStringLiteral("ImageNext")), Qt::LeftButton);
    }

    CheckTree* tree(const char* name) { return rangePage->findChild<CheckTree*>(QString::fromLatin1(name)); }
    void tick(const char* treeName, const QString& caption)
    {
        CheckTree* t = tree(treeName);
        for (QTreeWidgetItemIterator it(t); *it; ++it) {
            if ((*it)->text(0) != caption)
                continue;
            t->scrollToItem(*it);
            QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->checkBoxRect(*it).center());
            return;
        }
        QStringList all;
        for (QTreeWidgetItemIterator it(t); *it; ++it)
            all << (*it)->text(0) + (IsNodeChecked(*it) ? QStringLiteral("+") : QString());
        ADD_FAILURE() << "no node " << caption.toStdString() << " in " << all.join(QLatin1Char('|')).toStdString();
    }

    /// Types into a cell of the type/score page's grid and commits it with Enter.
    void typeInto(int col, int row, const QString& text)
    {
        StringGridView* grid = typeScore->typeGrid();
        ASSERT_TRUE(grid->setCurrentCell(col, row));
        grid->setFocus();
        grid->showEditor();
        ASSERT_NE(grid->editor(), nullptr);
        grid->editor()->selectAll();
        QTest::keyClick(grid->editor(), Qt::Key_Delete);
        QTest::keyClicks(grid->editor(), text);
        QTest::keyClick(grid->editor(), Qt::Key_Return);
    }
    int typeRow(const char* code)
    {
        const StringGridModel& grid = typeScore->typeGrid()->grid();
        for (int row = 1; row < grid.rowCount(); ++row) {
            if (grid.cell(TypeGrid::ColTypeCode, row) == QLatin1String(code))
                return row;
        }
        return -1;
    }
    StringGridView* list(QWidget* page, const char* name) { return page->findChild<StringGridView*>(QString::fromLatin1(name)); }
    void clickCell(StringGridView* view, int col, int row)
    {
        view->scrollTo(view->grid().index(row, col));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->grid().index(row, col)).center());
    }
    void click(QWidget* page, const char* name)
    {
        QTest::mouseClick(page->findChild<QToolButton*>(QString::fromLatin1(name)), Qt::LeftButton);
    }

    /// The layout page as its hand-over left it: reset for the paper's subject, the analysis by lesson built from
    /// the selection, the first layout chosen, shown in place of the page that handed over.
    void expectLayoutPageReady(const QString& mode, int questions)
    {
        EXPECT_TRUE(layout->isVisible());
        EXPECT_EQ(layout->Range.ComposeMode, mode);
        EXPECT_EQ(layout->Range.SubjCode, QStringLiteral("MA"));
        EXPECT_EQ(layout->Range.LessonList, typeScore->range().LessonList);
        EXPECT_EQ(layout->SubjDesc, QStringLiteral("數學"));
        EXPECT_TRUE(layout->findChild<QRadioButton*>(QStringLiteral("RB1"))->isChecked());
        int analysed = 0;
        for (const AnalysisFigures::Row& row : layout->lessonAnalysis())
            analysed += row.count;
        EXPECT_EQ(analysed, questions);
        EXPECT_EQ(layout->paperTypeTable(), &review->paperTypeTable());
    }

    PageLinks links;
    FormSet forms;
    TFormRange* rangePage = nullptr;
    TFormQUES2* typeScore = nullptr;
    TFormQUES3* review = nullptr;
    TForm32* handPick = nullptr;
    TFormQUES4* layout = nullptr;
};

} // namespace

TEST_F(FlowTest, DrawnPaperReviewedAndHandedToTheLayoutPage)
{
    const ShownStates reviewShown(review);
    chooseRange(QStringLiteral("2"));
    ASSERT_TRUE(typeScore->isVisible());
    EXPECT_TRUE(typeScore->range().LessonList.contains(QStringLiteral("'03010201'")));

    // Two multiple-choice and one true/false question, 30 and 40 points each.
    const int choice = typeRow("38");
    const int trueFalse = typeRow("37");
    ASSERT_GT(choice, 0);
    ASSERT_GT(trueFalse, 0);
    typeInto(TypeGrid::ColQuesCount, choice, QStringLiteral("2"));
    typeInto(TypeGrid::ColScorePerQues, choice, QStringLiteral("30"));
    typeInto(TypeGrid::ColQuesCount, trueFalse, QStringLiteral("1"));
    typeInto(TypeGrid::ColScorePerQues, trueFalse, QStringLiteral("40"));
    ASSERT_EQ(typeScore->selectionLines().size(), 3);
    click(typeScore, "ImageNextS");
    ASSERT_TRUE(review->isVisible()) << messages.shown.size();
    EXPECT_FALSE(typeScore->isVisible());
    EXPECT_TRUE(messages.shown.isEmpty());
    // Maximised as the page before it, from its first showing on.
    EXPECT_TRUE(typeScore->windowState() & Qt::WindowMaximized);
    ASSERT_EQ(reviewShown.states.size(), 1);
    EXPECT_TRUE(reviewShown.states[0] & Qt::WindowMaximized);

    // The review page shows the first type with its two drawn questions.
    StringGridView* chosen = list(review, "StringGrid2");
    StringGridView* candidates = list(review, "StringGrid3");
    const StringGridModel& table = review->paperTypeTable();
    ASSERT_EQ(table.rowCount(), 3);
    EXPECT_EQ(table.cell(P::ColTypeCode, 1), QStringLiteral("38"));
    EXPECT_EQ(table.cell(P::ColQuesCount, 1), QStringLiteral("2"));
    EXPECT_EQ(table.cell(P::ColScorePerQues, 2), QStringLiteral("40"));
    ASSERT_EQ(chosen->grid().rowCount(), 3);
    const QString replaced = chosen->grid().cell(QuestionList::ColKey, 1);
    const QString kept = chosen->grid().cell(QuestionList::ColKey, 2);
    const QString added = candidates->grid().cell(QuestionList::ColKey, 1);

    // Replace the first question by the first candidate, then move the kept one below it... and back up.
    clickCell(chosen, QuestionList::ColMark, 1);
    click(review, "ImageDel");
    clickCell(candidates, QuestionList::ColMark, 1);
    click(review, "ImageAdd");
    EXPECT_EQ(chosen->grid().cell(QuestionList::ColKey, 1), kept);
    EXPECT_EQ(chosen->grid().cell(QuestionList::ColKey, 2), added);
    chosen->setRow(2);
    click(review, "Image10");
    EXPECT_EQ(chosen->grid().cell(QuestionList::ColKey, 1), added);

    // Score: 20 a question for the first type; the paper totals 80, so Next asks.
    auto* perQuestion = review->findChild<QLineEdit*>(QStringLiteral("EditScore1"));
    perQuestion->setFocus();
    perQuestion->selectAll();
    QTest::keyClicks(perQuestion, QStringLiteral("20"));
    QTest::keyClick(perQuestion, Qt::Key_Return);
    EXPECT_EQ(review->findChild<QLabel*>(QStringLiteral("LabelScore"))->text(), QStringLiteral("80"));
    messages.answerNext(IdYes);
    click(review, "ImageNextS");
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("您確定配分不是100分?"));
    messages.clear();

    // The selection handed on, line by line: the edited type's lines moved to the end, in the list's order.
    const QStringList& handed = layout->MemoQuestion;
    ASSERT_EQ(handed.size(), 3);
    const QStringList trueFalseLines = handed.filter(QRegularExpression(QStringLiteral("^37,")));
    ASSERT_EQ(trueFalseLines.size(), 1);
    EXPECT_EQ(handed[0], trueFalseLines[0]);
    EXPECT_EQ(handed[1].section(QLatin1Char(','), 0, 1), QStringLiteral("38,") + added);
    EXPECT_EQ(handed[2].section(QLatin1Char(','), 0, 1), QStringLiteral("38,") + kept);
    EXPECT_FALSE(handed.join(QLatin1Char('|')).contains(replaced));
    for (const QString& line : handed) {
        EXPECT_EQ(line.split(QLatin1Char(',')).size(), 5) << line.toStdString();
        EXPECT_EQ(GetCsvField(line, 3), QStringLiteral("03010201"));
        EXPECT_EQ(GetCsvField(line, 5), QStringLiteral("01"));
    }
    expectLayoutPageReady(QStringLiteral("2"), 3);
    EXPECT_EQ(review->paperTypeTable().cell(P::ColScorePerQues, 1), QStringLiteral("20"));
    EXPECT_FALSE(review->isVisible());
}

TEST_F(FlowTest, HandPickedPaperScoredAndHandedToTheLayoutPage)
{
    const ShownStates typeScoreShown(typeScore);
    chooseRange(QStringLiteral("3"));
    ASSERT_TRUE(handPick->isVisible());
    EXPECT_FALSE(rangePage->isVisible());
    StringGridView* candidates = list(handPick, "StringGrid1");
    const auto rowOf = [&](const char* number) {
        for (int row = 1; row < candidates->grid().rowCount(); ++row) {
            if (candidates->grid().cell(CandidateGrid::ColQuesNo, row) == QLatin1String(number))
                return row;
        }
        return -1;
    };
    // Two questions of type 38 and one of 51, ticked in this order.
    for (const char* number : { "1MA0000003", "1MA0000067", "1MA0000001" }) {
        ASSERT_GT(rowOf(number), 0) << number;
        clickCell(candidates, CandidateGrid::ColTick, rowOf(number));
    }
    click(handPick, "ImageNextS");
    ASSERT_TRUE(typeScore->isVisible());
    EXPECT_FALSE(handPick->isVisible());
    EXPECT_TRUE(handPick->windowState() & Qt::WindowMaximized);
    ASSERT_EQ(typeScoreShown.states.size(), 1);
    EXPECT_TRUE(typeScoreShown.states[0] & Qt::WindowMaximized);
    ASSERT_EQ(typeScore->typeGrid()->grid().rowCount(), 3);

    // Manual composition takes only the scores: 25 for each multiple-choice question, 50 for the other.
    typeInto(TypeGrid::ColScorePerQues, typeRow("38"), QStringLiteral("25"));
    typeInto(TypeGrid::ColScorePerQues, typeRow("51"), QStringLiteral("50"));
    click(typeScore, "ImageNextS");
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.value(0).text.toStdString();

    // Straight to the layout page: the selection in type order, each line as picked.
    EXPECT_EQ(layout->MemoQuestion, QStringList({ "38,1MA0000003,03010201,A,01", "38,1MA0000001,03010201,A,01",
                                         "51,1MA0000067,03010201,A,01" }));
    expectLayoutPageReady(QStringLiteral("3"), 3);
    EXPECT_FALSE(typeScore->isVisible());
    EXPECT_FALSE(review->isVisible());
    // The review page's type table is filled all the same, for the layout page to read.
    const StringGridModel& table = review->paperTypeTable();
    ASSERT_EQ(table.rowCount(), 3);
    EXPECT_EQ(table.cell(P::ColQuesCount, 1), QStringLiteral("2"));
    EXPECT_EQ(table.cell(P::ColScorePerQues, 1), QStringLiteral("25"));
    EXPECT_EQ(table.cell(P::ColScorePerQues, 2), QStringLiteral("50"));
    EXPECT_EQ(review->selectionLines(), layout->MemoQuestion);
    layout->hide();

    // Back from the type/score page shows the hand-pick page with its picks.
    typeScore->show();
    click(typeScore, "ImageUpS");
    EXPECT_TRUE(handPick->isVisible());
    EXPECT_EQ(handPick->selectionLines().size(), 3);
}

// A review page left on another type than the first (back to the type/score page, or to the menu and resuming saved
// work) comes back on the first type at the next hand-over, without asking for a new range: every row has its counts.
TEST_F(FlowTest, AReviewLeftOnAnotherTypeComesBackOnTheFirstWithoutAWarning)
{
    chooseRange(QStringLiteral("2"));
    ASSERT_TRUE(typeScore->isVisible());
    typeInto(TypeGrid::ColQuesCount, typeRow("38"), QStringLiteral("2"));
    typeInto(TypeGrid::ColScorePerQues, typeRow("38"), QStringLiteral("30"));
    typeInto(TypeGrid::ColQuesCount, typeRow("37"), QStringLiteral("1"));
    typeInto(TypeGrid::ColScorePerQues, typeRow("37"), QStringLiteral("40"));
    click(typeScore, "ImageNextS");
    ASSERT_TRUE(review->isVisible());
    StringGridView* types = list(review, "StringGrid1");
    clickCell(types, P::ColQuesCount, 2);
    ASSERT_EQ(review->typeTable()->row(), 2);
    ASSERT_EQ(list(review, "StringGrid2")->grid().rowCount(), 2); // the true/false question
    click(review, "ImageUpS");
    ASSERT_TRUE(typeScore->isVisible());

    click(typeScore, "ImageNextS");
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.value(0).text.toStdString();
    ASSERT_TRUE(review->isVisible());
    EXPECT_EQ(review->typeTable()->row(), 1);
    EXPECT_EQ(list(review, "StringGrid2")->grid().rowCount(), 3); // the two multiple-choice questions
}
