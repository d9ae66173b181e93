/*
 * Runs full save-and-resume round trips through the real pages. Each test ticks a range, moves on
 * to a page, saves there, and records the pages' text state. It then clears the wizard, resumes
 * the saved key, and expects the same state with the same page shown maximised. Other tests cover
 * a save that fails inside the database, the no-install edition refusing to save, incomplete or
 * missing records, and topics deleted between save and resume. Messages collect in the base
 * fixture's messages list, which the tests check and clear.
 */
#include "WorkPageFixture.h"

#include "common/Database.h"
#include "common/TypeGridColumns.h"
#include "compose/TFormQUES2b.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/StringGridModel.h"
#include "platform/ui/StringGridView.h"
#include "records/WorkPages.h"
#include "records/WorkResume.h"
#include "review/HandPickLists.h"
#include "review/ReviewLists.h"
#include "shell/TFormMenu2.h"
#include "shell/FormRegistry.h"
#include "support/QtPrinters.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace TypeGrid;

namespace {

/// The range of one composition on the range page, ticked by the teacher.
struct RangeScenario
{
    const char* name;
    const char* mode;
    const char* subject;
    const char* book;
    std::vector<const char*> sources; ///< clicked in this order (each click toggles)
    std::vector<const char*> lessons; ///< lesson captions, or topic names in mode "4"
};

} // namespace

class WorkRoundTripTest : public WorkPageFixture
{
protected:
    // Opens the range page in the scenario's mode and ticks the subject, then the book, in
    // TreeView1, and each source in TreeView2. Each lesson is ticked in TreeView3, or, in mode 4,
    // each topic is clicked in the topic grid instead.
    void tickRange(const RangeScenario& s)
    {
        open(QString::fromLatin1(s.mode));
        tick("TreeView1", QString::fromUtf8(s.subject));
        tick("TreeView1", QString::fromUtf8(s.book));
        for (const char* source : s.sources)
            tick("TreeView2", QString::fromUtf8(source));
        for (const char* lesson : s.lessons) {
            if (QLatin1String(s.mode) == QLatin1String("4"))
                tickTopic(QString::fromUtf8(lesson));
            else
                tick("TreeView3", QString::fromUtf8(lesson));
        }
    }

    /// Types a count into the type grid and moves on, which commits it and draws the type's questions.
    void enterCount(int row, const QString& count, const QString& score)
    {
        StringGridView* grid = typeScore->typeGrid();
        // Each move is asserted, because a refused move would leave the text in the wrong cell.
        // Moving from the count cell to the score cell is what commits the count.
        ASSERT_TRUE(grid->setCurrentCell(ColQuesCount, row));
        grid->grid().setCell(ColQuesCount, row, count);
        ASSERT_TRUE(grid->setCurrentCell(ColScorePerQues, row));
        grid->grid().setCell(ColScorePerQues, row, score);
    }

    void clickCell(QWidget* page, const char* gridName, int col, int row)
    {
        // The cell is scrolled into view before its visual rect's centre is clicked. Callers pass
        // the column first, while index takes the row first.
        auto* view = page->findChild<StringGridView*>(QString::fromLatin1(gridName));
        view->scrollTo(view->grid().index(row, col));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->grid().index(row, col)).center());
    }
    void click(QWidget* page, const char* button)
    {
        QTest::mouseClick(page->findChild<QToolButton*>(QString::fromLatin1(button)), Qt::LeftButton);
    }
    /// Chooses the first item of a hand-pick filter, as the teacher does, which reloads the question list.
    void chooseFilter(const char* comboName)
    {
        // At least two items are required because index 1 is chosen. The change handler is then
        // called directly after the index is set.
        auto* combo = handPick->findChild<QComboBox*>(QString::fromLatin1(comboName));
        ASSERT_GT(combo->count(), 1) << comboName;
        combo->setCurrentIndex(1);
        handPick->ComboBoxQuesTypeChange();
    }
    /// The manual range with two questions ticked on the hand-pick page.
    void pickTwoByHand()
    {
        // The manual range has no sources clicked. Ticking rows 1 and 3 of the candidate grid's
        // tick column must give exactly two selection lines.
        tickRange({ "manual", "3", "數學", "數學三上", {}, { "第  2 單元　加法和減法" } });
        next();
        ASSERT_TRUE(handPick->isVisible());
        clickCell(handPick.get(), "StringGrid1", CandidateGrid::ColTick, 1);
        clickCell(handPick.get(), "StringGrid1", CandidateGrid::ColTick, 3);
        ASSERT_EQ(handPick->selectionLines().size(), 2);
    }
    /// The same with two of the hand-pick page's filters chosen.
    void pickByHand()
    {
        pickTwoByHand();
        chooseFilter("ComboBoxClassTerm");
        chooseFilter("ComboBoxDifc");
        // Reloading the list after each filter must show no message.
        ASSERT_TRUE(messages.shown.isEmpty());
    }
};

TEST_F(WorkRoundTripTest, RangePageComesBackInEveryMode)
{
    const RangeScenario scenarios[] = {
        { "computer", "2", "國語", "國語三上", { "題庫題目", "基測題目" }, { "第二課　爺爺的菜園" } },
        // The workbook source alone offers the workbook's lessons: they come back only when the lesson tree is
        // rebuilt for the restored sources.
        { "workbook source", "8", "國語", "國語三上", { "習作", "基測題目" }, { "第一課　秋天的顏色", "第四課　快樂的運動會" } },
        { "manual", "3", "數學", "數學三上", { "挑戰題" }, { "第  2 單元　加法和減法" } },
        { "automatic", "1", "自然", "自然四上", {}, {} },
        { "topics", "4", "數學", "數學三上", {}, { "量與實測", "解題與應用" } },
    };
    for (const RangeScenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        // In automatic mode the scenario lists no lessons, so the first top-level lesson node is
        // ticked by its caption.
        tickRange(s);
        if (QLatin1String(s.mode) == QLatin1String("1"))
            tick("TreeView3", tree("TreeView3")->topLevelItem(0)->text(0));
        // The state and the question-count label are read before the save; the count is compared
        // again only in automatic mode.
        const QStringList before = rangeState();
        const QString count = range->findChild<QLabel*>(QStringLiteral("LabelQCount"))->text();
        // Image23 is the range page's save button; save also checks for the one confirmation
        // message.
        const QString key = save(*range, "Image23");
        resetWizard();
        // The state must differ after the reset, or the equality after the resume would prove
        // nothing.
        ASSERT_NE(rangeState(), before);

        resume(key);
        EXPECT_EQ(rangeState(), before);
        EXPECT_TRUE(range->isVisible());
        EXPECT_TRUE(range->windowState() & Qt::WindowMaximized);
        EXPECT_FALSE(records.isVisible());
        EXPECT_FALSE(typeScore->isVisible());
        // The subject is the selected node, expanded.
        EXPECT_EQ(tree("TreeView1")->currentItem(), node("TreeView1", QString::fromUtf8(s.subject)));
        EXPECT_TRUE(node("TreeView1", QString::fromUtf8(s.subject))->isExpanded());
        if (QLatin1String(s.mode) == QLatin1String("1")) {
            EXPECT_EQ(range->findChild<QLabel*>(QStringLiteral("LabelQCount"))->text(), count);
        }
        // The range page is hidden so the next scenario starts from a hidden page; the save
        // messages are cleared only once, after the loop.
        range->hide();
    }
    messages.clear();
}

TEST_F(WorkRoundTripTest, TypeScorePageComesBackInEveryMode)
{
    const RangeScenario scenarios[] = {
        // Main types: the grid's groups come back merged.
        { "computer", "2", "國語", "國語三上", { "題庫題目", "基測題目" }, { "第一課　秋天的顏色", "第二課　爺爺的菜園" } },
        { "mobile", "8", "數學", "數學三上", {}, { "第  1 單元　10000以內的數" } },
        { "topics", "4", "數學", "數學三上", {}, { "數與計算" } },
    };
    for (const RangeScenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        tickRange(s);
        next();
        ASSERT_TRUE(typeScore->isVisible());
        // Counts and scores of the first two types (mobile marking offers one type here).
        enterCount(1, QStringLiteral("2"), QStringLiteral("5"));
        // Row 2 exists only when the grid has more than two rows, so a second count is entered
        // only then.
        if (typeScore->typeGrid()->grid().rowCount() > 2)
            enterCount(2, QStringLiteral("1"), QStringLiteral("10"));
        // Entering counts must have produced selection lines before the save is made.
        ASSERT_FALSE(typeScore->selectionLines().isEmpty());
        const QString key = save(*typeScore, "Image20");
        // The state as saved (the save commits the current cell first), with the lessons a resume looks up for
        // questions of the 99 book outside the range.
        typeScore->RangeLessonOfQuestion();
        const QStringList rangeBefore = rangeState();
        const QStringList before = typeScoreState();
        resetWizard();
        ASSERT_NE(typeScoreState(), before);

        resume(key);
        EXPECT_EQ(typeScoreState(), before);
        EXPECT_EQ(rangeState(), rangeBefore);
        EXPECT_TRUE(typeScore->isVisible());
        EXPECT_TRUE(typeScore->windowState() & Qt::WindowMaximized);
        EXPECT_FALSE(range->isVisible());
        EXPECT_FALSE(typeScore->findChild<QPushButton*>(QStringLiteral("ButtonTest"))->isVisible());
        // A merged main-type cell is expected only when the page reports main types.
        if (typeScore->hasMainQuesType()) {
            // The main-type cell of a group spans its rows.
            EXPECT_GT(typeScore->typeGrid()->rowSpan(2, ColMainTypeDesc), 1);
        }
        // Both pages are hidden before the next scenario opens the range page again.
        typeScore->hide();
        range->hide();
    }
    messages.clear();
}

TEST_F(WorkRoundTripTest, HandPickPageComesBackWithItsPicksAndFilters)
{
    pickByHand();
    const QStringList rangeBefore = rangeState();
    const QStringList before = handPickState();
    const QString key = save(*handPick, "Image20");
    // The confirmation is cleared so the check after the resume, that no message was shown, starts
    // from an empty list.
    messages.clear();
    resetWizard();
    ASSERT_NE(handPickState(), before);

    resume(key);
    EXPECT_EQ(handPickState(), before);
    EXPECT_EQ(rangeState(), rangeBefore);
    EXPECT_TRUE(handPick->isVisible());
    EXPECT_TRUE(handPick->windowState() & Qt::WindowMaximized);
    EXPECT_FALSE(range->isVisible());
    EXPECT_FALSE(typeScore->isVisible());
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.value(0).text.toStdString();
}

// Hand-picked questions of difficulty "C" come back labelled 困難 and counted in the summary's 困難 column.
TEST_F(WorkRoundTripTest, HardQuestionsComeBackInTheirDifficultyColumn)
{
    {
        // A separate connection sets difficulty C on every question of subject MA, class term
        // 0301, whose lesson number starts with 02. The block closes that connection before the
        // pages are driven.
        db::Connection bank(DatabasePath());
        db::Query(bank,
            "UPDATE QuesMaster SET DIFC_CODE = 'C' WHERE SUBJ_CODE = 'MA' AND CLASS_TERM = '0301' AND LESN_NUM LIKE '02%'")
            .execSql();
    }
    // The test expects both ticked candidates to be among the questions updated above.
    pickTwoByHand();
    const QStringList before = handPickState();
    const QString key = save(*handPick, "Image20");
    messages.clear();
    resetWizard();

    resume(key);
    EXPECT_EQ(handPickState(), before);
    const HandPickLists& lists = handPick->lists();
    const StringGridModel& picked = handPick->findChild<StringGridView*>("StringGrid2")->grid();
    // Rows 1 and 2 of the picked grid hold the two picks; the difficulty column is found through
    // the lists' column constants.
    for (int row = 1; row <= 2; ++row)
        EXPECT_EQ(picked.cell(lists.SelColDifficulty, row), "困難");
    const StringGridModel& summary = handPick->findChild<StringGridView*>("StringGrid1C")->grid();
    int counted = 0;
    int hard = 0;
    int other = 0;
    // Summing from row 1 skips row 0. Both picks must fall in the hard column, and none in the
    // easy or medium columns.
    for (int row = 1; row < summary.rowCount(); ++row) {
        counted += summary.cell(lists.SumColQuesCount, row).toInt();
        hard += summary.cell(lists.SumColHard, row).toInt();
        other += summary.cell(lists.SumColEasy, row).toInt() + summary.cell(lists.SumColMedium, row).toInt();
    }
    EXPECT_EQ(counted, 2);
    EXPECT_EQ(hard, 2);
    EXPECT_EQ(other, 0);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.value(0).text.toStdString();
}

TEST_F(WorkRoundTripTest, ManualTypeScorePageComesBackWithTheHandPickPageBehindIt)
{
    pickByHand();
    // ImageNextS goes from the hand-pick page to the type/score page.
    click(handPick.get(), "ImageNextS");
    ASSERT_TRUE(typeScore->isVisible());
    StringGridView* grid = typeScore->typeGrid();
    // Only a score per question is typed into row 1 before saving.
    ASSERT_TRUE(grid->setCurrentCell(ColScorePerQues, 1));
    grid->grid().setCell(ColScorePerQues, 1, QStringLiteral("25"));
    const QString key = save(*typeScore, "Image20");
    messages.clear();
    typeScore->RangeLessonOfQuestion();
    const QStringList rangeBefore = rangeState();
    const QStringList handPickBefore = handPickState();
    // Manual composition keeps no percentage weights: the dialog is not offered in it.
    const auto withoutWeights = [](QStringList state) {
        state.removeIf([](const QString& line) {
            return line.startsWith(QLatin1String("chapter ")) || line.startsWith(QLatin1String("difficulty "));
        });
        return state;
    };
    const QStringList before = withoutWeights(typeScoreState());
    resetWizard();

    resume(key);
    // The hand-pick and range states must come back as well, although only the type/score page is
    // shown.
    EXPECT_EQ(withoutWeights(typeScoreState()), before);
    EXPECT_EQ(handPickState(), handPickBefore);
    EXPECT_EQ(rangeState(), rangeBefore);
    EXPECT_TRUE(typeScore->isVisible());
    EXPECT_FALSE(handPick->isVisible());
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.value(0).text.toStdString();
}

TEST_F(WorkRoundTripTest, ReviewPageComesBackInEveryMode)
{
    const RangeScenario scenarios[] = {
        { "computer", "2", "國語", "國語三上", { "題庫題目", "基測題目" }, { "第一課　秋天的顏色", "第二課　爺爺的菜園" } },
        { "topics", "4", "數學", "數學三上", {}, { "數與計算" } },
    };
    for (const RangeScenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        tickRange(s);
        next();
        enterCount(1, QStringLiteral("2"), QStringLiteral("5"));
        if (typeScore->typeGrid()->grid().rowCount() > 2)
            enterCount(2, QStringLiteral("1"), QStringLiteral("10"));
        messages.answerNext(IdYes); // the paper does not total 100
        // The prompt about the total is answered ahead of this click, so the page goes on to the
        // review page.
        click(typeScore.get(), "ImageNextS");
        ASSERT_TRUE(review->isVisible());
        // The answered prompt is cleared so the later check that no message appeared starts from
        // an empty list.
        messages.clear();
        // The teacher replaces the first chosen question by the first candidate.
        clickCell(review.get(), "StringGrid2", QuestionList::ColMark, 1);
        // Marking row 1 of the chosen list and pressing ImageDel removes it; marking row 1 of the
        // candidates and pressing ImageAdd puts that question in.
        click(review.get(), "ImageDel");
        clickCell(review.get(), "StringGrid3", QuestionList::ColMark, 1);
        click(review.get(), "ImageAdd");
        ASSERT_TRUE(messages.shown.isEmpty());

        const QString key = save(*review, "Image20");
        messages.clear();
        typeScore->RangeLessonOfQuestion();
        const QStringList rangeBefore = rangeState();
        const QStringList typeScoreBefore = typeScoreState();
        const QStringList before = reviewState();
        // The teacher last looks at another type: the page comes back on the first, asking for no new range.
        if (review->paperTypeTable().rowCount() > 2) {
            // Selecting another type row must raise no message; the resume is still expected to
            // restore the state read before this change.
            review->typeTable()->setRow(2);
            ASSERT_TRUE(messages.shown.isEmpty());
        }
        resetWizard();
        ASSERT_NE(reviewState(), before);

        resume(key);
        EXPECT_EQ(reviewState(), before);
        // The type grid's header is set when the type/score page shows again.
        EXPECT_EQ(typeScoreState().mid(1), typeScoreBefore.mid(1));
        EXPECT_EQ(rangeState(), rangeBefore);
        EXPECT_TRUE(review->isVisible());
        EXPECT_TRUE(review->windowState() & Qt::WindowMaximized);
        EXPECT_FALSE(typeScore->isVisible());
        EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.value(0).text.toStdString();
        review->hide();
        range->hide();
    }
}

TEST_F(WorkRoundTripTest, SaveThatFailsShowsTheErrorOnceAndKeepsNothing)
{
    tickRange({ "computer", "2", "國語", "國語三上", { "題庫題目" }, { "第一課　秋天的顏色" } });
    next();
    enterCount(1, QStringLiteral("2"), QStringLiteral("5"));
    // The selection list's rows are written after the master row, the lessons, the variables and the type grid.
    range->connection().executeScript(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON RecPaperTemp4 "
                                                     "BEGIN SELECT RAISE(ABORT, 'database is full'); END"));
    // The trigger created above aborts every insert into RecPaperTemp4 with the text database is
    // full, and that text must reach the user.
    QTest::mouseClick(typeScore->findChild<QToolButton*>(QStringLiteral("Image20")), Qt::LeftButton);
    // Exactly one message is expected: the error, with no save confirmation after it.
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].caption, QStringLiteral("資料處理失敗"));
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("database is full"));
    EXPECT_EQ(messages.shown[0].flags, 16);
    // The four tables written before the refused one must all be empty, so none of the save's
    // earlier rows remain.
    db::Query rows(range->connection(),
        QStringLiteral("SELECT (SELECT count(*) FROM RecMaster) + (SELECT count(*) FROM RecRangeLesson)"
                       " + (SELECT count(*) FROM RecVariable) + (SELECT count(*) FROM RecQues031Grid)"));
    rows.open();
    EXPECT_EQ(rows.fieldInt64At(0), 0);
    messages.clear();
}

TEST_F(WorkRoundTripTest, NoInstallEditionRefusesToSave)
{
    // A menu form flagged as the no-install edition is registered. The save button must then show
    // one notice and write no master row.
    TFormMenu2 menu;
    menu.NoInstallEdition = true;
    Forms().menu = &menu;
    tickRange({ "computer", "2", "國語", "國語三上", { "題庫題目" }, { "第一課　秋天的顏色" } });
    QTest::mouseClick(range->findChild<QToolButton*>(QStringLiteral("Image23")), Qt::LeftButton);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].caption, QStringLiteral("注意"));
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("免安裝版不提供【儲存命題操作】功能!"));
    EXPECT_EQ(messages.shown[0].flags, 64);
    db::Query rows(range->connection(), QStringLiteral("SELECT count(*) FROM RecMaster"));
    rows.open();
    EXPECT_EQ(rows.fieldInt64At(0), 0);
    messages.clear();
    // menu is a local, so its registry entry is cleared before it is destroyed at the end of the
    // test.
    Forms().menu = nullptr;
}

TEST_F(WorkRoundTripTest, IncompleteOrMissingWorkChangesNothing)
{
    tickRange({ "computer", "2", "國語", "國語三上", { "題庫題目" }, { "第一課　秋天的顏色" } });
    // The range page is hidden so the refused resumes can be shown to leave it unchanged.
    range->hide();
    const QStringList before = rangeState();
    // A master row holding only its key, and one of a method no save writes.
    range->connection().executeScript(QStringLiteral(
        "INSERT INTO RecMaster (UNIQ_KEY) VALUES ('20240305-142501-001-002-003');"
        "INSERT INTO RecMaster (UNIQ_KEY, QUES_MTHD, LAST_STEP) VALUES ('20240305-142502-001-002-003', '電腦命題', "
        "'題目輸入');"));
    // Each of these rows must be refused with the same notice, with the records window still shown
    // and the range state unchanged.
    for (const char* key : { "20240305-142501-001-002-003", "20240305-142502-001-002-003" }) {
        SCOPED_TRACE(key);
        resume(QString::fromLatin1(key));
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].caption, QStringLiteral("注意"));
        EXPECT_EQ(messages.shown[0].text, QStringLiteral("此筆命題紀錄不完整，無法開啟!"));
        EXPECT_EQ(messages.shown[0].flags, 64);
        messages.clear();
        EXPECT_TRUE(records.isVisible());
        EXPECT_EQ(rangeState(), before);
    }
    // A key with no record at all shows no message and opens no page.
    resume(QStringLiteral("20990101-000000-001-001-001"));
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_TRUE(records.isVisible());
    EXPECT_FALSE(range->isVisible());
}

TEST_F(WorkRoundTripTest, TopicsNoLongerInTheBankArePassedOver)
{
    tickRange({ "topics", "4", "數學", "數學三上", {}, { "數與計算", "解題與應用" } });
    const QString key = save(*range, "Image23");
    resetWizard();
    // Topic code 001 is deleted after the save; the expected result shows this code is the one
    // saved for 數與計算.
    range->connection().executeScript(QStringLiteral("DELETE FROM CodeQuesTopic WHERE QUES_TOPIC = '001'"));
    resume(key);
    const StringGridModel& topics = range->findChild<StringGridView*>(QStringLiteral("StringGrid1"))->grid();
    QStringList ticked;
    // A row counts as ticked when its first cell is non-empty, and the topic name is read from
    // column 1.
    for (int row = 0; row < topics.rowCount(); ++row) {
        if (!topics.cell(0, row).isEmpty())
            ticked << topics.cell(1, row);
    }
    EXPECT_EQ(ticked, QStringList { QStringLiteral("解題與應用") });
    EXPECT_TRUE(range->isVisible());
    messages.clear();
}
