/*
 * Drives the TFormQUES2 composition page the way a teacher would. Each test opens the page over
 * the fixture's lesson range, types into its type grid key by key, presses its buttons and answers
 * its modal dialogs. It then checks the grid cells, the total boxes, the chapter counts and the
 * selection lines the draws produce. A selection line is comma-separated, with the type code first
 * and the question number second. Modal dialogs are answered from a zero-delay timer, because the
 * call that opens them blocks until they close. Requested messages and launched files are read
 * back from the fixture's messages and launcher.
 */
#include "ComposeFixture.h"

#include "common/Database.h"
#include "common/TypeGridColumns.h"
#include "compose/TFormQUES2.h"
#include "compose/TFormQUES2a.h"
#include "compose/TFormQUES2b.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/StringGridModel.h"
#include "platform/ui/StringGridView.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <set>

using namespace TypeGrid;

class TFormQUES2Test : public ComposeFixture
{
protected:
    void open(const QString& mode = QStringLiteral("2"), bool mainTypes = false)
    {
        // The page must be shown and active before typing, since key clicks go to whichever widget
        // has the focus.
        page = std::make_unique<TFormQUES2>();
        page->range() = lessonRange();
        page->range().ComposeMode = mode;
        page->setHasMainQuesType(mainTypes);
        page->FillTypeGrid();
        page->show();
        page->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    }

    void TearDown() override
    {
        // The page is destroyed before the fixture's own teardown runs.
        page.reset();
        ComposeFixture::TearDown();
    }

    StringGridView* grid() { return page->typeGrid(); }
    QString cell(int col, int row) { return grid()->grid().cell(col, row); }
    QString total(const char* name) { return page->findChild<QLineEdit*>(QString::fromLatin1(name))->text(); }

    /// Types into the cell's editor, key by key, as the teacher does.
    void type(int col, int row, const char* keys)
    {
        // Deleting the selection first makes the typed keys replace the old text. Typing key by
        // key passes each key through the editor's filtering, so "1.2.a-" ends as "1.2".
        ASSERT_TRUE(grid()->setCurrentCell(col, row));
        grid()->setFocus();
        grid()->showEditor();
        ASSERT_NE(grid()->editor(), nullptr);
        grid()->editor()->selectAll();
        QTest::keyClick(grid()->editor(), Qt::Key_Delete);
        QTest::keyClicks(grid()->editor(), QString::fromLatin1(keys));
    }

    // With no editor open, the Return goes to the grid itself.
    void enter() { QTest::keyClick(grid()->editor() ? static_cast<QWidget*>(grid()->editor()) : grid(), Qt::Key_Return); }

    QStringList linesOfType(const char* type)
    {
        QStringList lines;
        for (const QString& line : page->selectionLines()) {
            // The trailing comma makes the match cover the whole first field.
            if (line.startsWith(QString::fromLatin1(type) + QLatin1Char(',')))
                lines << line;
        }
        return lines;
    }

    int chapterTally()
    {
        const StringGridModel& chapters = page->weights()->chapterGrid()->grid();
        int sum = 0;
        // Row 0 is the header, so the tally starts at row 1.
        for (int r = 1; r < chapters.rowCount(); ++r)
            sum += chapters.cell(TFormQUES2b::ColCount, r).toInt();
        return sum;
    }

    std::unique_ptr<TFormQUES2> page;
};

TEST_F(TFormQUES2Test, FillListsTheTypesAndWeights)
{
    open();
    // Four rows are the header and three types.
    ASSERT_EQ(grid()->grid().rowCount(), 4);
    EXPECT_EQ(cell(ColTypeDesc, 1), QStringLiteral("選擇題"));
    EXPECT_EQ(cell(ColAvailQues, 1), QStringLiteral("15"));
    EXPECT_EQ(cell(ColAvailQuesB, 1), QStringLiteral("5")); // the shared-test question counts, NA's does not
    EXPECT_EQ(cell(ColAvailQuesD, 1), QStringLiteral("2"));
    EXPECT_EQ(cell(ColAvailAns, 2), QStringLiteral("117"));
    EXPECT_EQ(cell(ColMainTypeCode, 3), QStringLiteral("計算題")); // no main type: its own description
    EXPECT_EQ(cell(ColTypeDesc, 0), QStringLiteral("題    型"));
    EXPECT_TRUE(grid()->grid().isColHidden(ColMainTypeDesc));
    const StringGridModel& chapters = page->weights()->chapterGrid()->grid();
    ASSERT_EQ(chapters.rowCount(), 4);
    EXPECT_EQ(chapters.cell(TFormQUES2b::ColContent, 1), QStringLiteral("數一數"));
    EXPECT_EQ(chapters.cell(TFormQUES2b::ColCode, 1), QStringLiteral("11101"));
    EXPECT_EQ(chapters.cell(TFormQUES2b::ColCode, 3), QStringLiteral("99701"));
    const StringGridModel& levels = page->weights()->difficultyGrid()->grid();
    ASSERT_EQ(levels.rowCount(), 5);
    EXPECT_EQ(levels.cell(TFormQUES2b::ColAvailable, 2), QStringLiteral("9"));
    EXPECT_EQ(levels.cell(TFormQUES2b::ColAvailable, 4), QStringLiteral("2"));
}

TEST_F(TFormQUES2Test, CommittedCountDrawsExactlyThatManyLines)
{
    open();
    type(ColQuesCount, 1, "6");
    enter();
    // Committing with Enter moves on to the next row.
    EXPECT_EQ(grid()->row(), 2);
    const QStringList lines = linesOfType("01");
    ASSERT_EQ(lines.size(), 6);
    const std::set<QString> numbers = [&] {
        std::set<QString> seen;
        for (const QString& line : lines)
            seen.insert(line.section(QLatin1Char(','), 1, 1));
        return seen;
    }();
    EXPECT_EQ(numbers.size(), 6u);
    const QRegularExpression format(QStringLiteral("^01,1MA\\d{7},(110101|110102|990701),[ABC],01$"));
    for (const QString& line : lines)
        EXPECT_TRUE(format.match(line).hasMatch()) << line.toStdString();
    // Of the six questions, 2 are expected at A and 2 at B; the answer count, the question total
    // and the chapter tally all read 6.
    EXPECT_EQ(cell(ColPickQuesA, 1), QStringLiteral("2"));
    EXPECT_EQ(cell(ColPickQuesB, 1), QStringLiteral("2"));
    EXPECT_EQ(cell(ColAnsCount, 1), QStringLiteral("6"));
    EXPECT_EQ(total("EditQuesNum"), QStringLiteral("6"));
    EXPECT_EQ(chapterTally(), 6);

    // Drawing the type again replaces its lines; the chapter counts add up both draws.
    page->PickTypeQuestions(ColQuesCount, 1, std::nullopt);
    EXPECT_EQ(linesOfType("01").size(), 6);
    EXPECT_EQ(chapterTally(), 12);

    // Leaving the unchanged count draws nothing.
    const QStringList before = page->selectionLines();
    ASSERT_TRUE(grid()->setCurrentCell(ColQuesCount, 1));
    ASSERT_TRUE(grid()->setCurrentCell(ColQuesCount, 2));
    EXPECT_EQ(page->selectionLines(), before);
}

TEST_F(TFormQUES2Test, CommitDrawsInEveryComputerComposition)
{
    {
        // Type 03 is the one the answer card can mark.
        db::Connection connection(DatabasePath());
        db::Query(connection, QStringLiteral("UPDATE CodeQuesType SET WEB_MARK = 'Y' WHERE QUES_TYPE = '03'")).execSql();
    }
    struct Case
    {
        const char* mode;
        bool topics;
        const char* firstType;
    };
    // The mode "4" case clears the lesson list and gives the range a topic list instead.
    const Case cases[] = { { "2", false, "03" }, { "8", false, "03" }, { "4", true, "03" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Assigning a new page destroys the previous case's page.
        page = std::make_unique<TFormQUES2>();
        page->range() = lessonRange();
        page->range().ComposeMode = QString::fromLatin1(c.mode);
        if (c.topics) {
            page->range().LessonList.clear();
            page->range().TopicList = QStringLiteral("'001'");
        }
        page->FillTypeGrid();
        page->show();
        page->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
        // Mobile marking lists only the markable type; the others list every type, 01 first.
        const int row = QString::fromLatin1(c.mode) == QLatin1String("8") ? 1 : 3;
        ASSERT_EQ(cell(ColTypeCode, row), QString::fromLatin1(c.firstType));
        type(ColQuesCount, row, "2");
        enter();
        EXPECT_EQ(linesOfType(c.firstType).size(), 2);
        // Checking the whole selection as well shows that no other type was drawn.
        EXPECT_EQ(page->selectionLines().size(), 2);
    }
}

TEST_F(TFormQUES2Test, SameSeedSameDraw)
{
    open();
    // Reseeding the context's random source with 7 before each draw, with the same explicit
    // difficulty counts, must give identical lines.
    context().random().seed(7);
    page->PickTypeQuestions(ColQuesCount, 1, DifficultyCounts { 1, 1, 1, 0 });
    const QStringList first = page->selectionLines();
    context().random().seed(7);
    page->PickTypeQuestions(ColQuesCount, 1, DifficultyCounts { 1, 1, 1, 0 });
    EXPECT_EQ(page->selectionLines(), first);
}

TEST_F(TFormQUES2Test, EditorColourFollowsTheComposition)
{
    const QColor cyan(192, 255, 255);
    struct Case { const char* mode; bool coloured; };
    // The editor is checked right after opening, after typing, and in the freshly shown editor of
    // the next cell; only mode "4" leaves the default colour.
    for (const Case& c : { Case { "2", true }, Case { "8", true }, Case { "4", false } }) {
        SCOPED_TRACE(c.mode);
        open(QString::fromLatin1(c.mode));
        ASSERT_NE(grid()->editor(), nullptr);
        EXPECT_EQ(grid()->editor()->palette().color(QPalette::Base) == cyan, c.coloured) << "shown, mode " << c.mode;
        type(ColScorePerQues, 1, "1");
        EXPECT_EQ(grid()->editor()->palette().color(QPalette::Base) == cyan, c.coloured) << "typed, mode " << c.mode;
        // The next cell's editor keeps the look before anything is typed.
        ASSERT_TRUE(grid()->setCurrentCell(ColScorePerAns, 1));
        grid()->showEditor();
        ASSERT_NE(grid()->editor(), nullptr);
        EXPECT_EQ(grid()->editor()->palette().color(QPalette::Base) == cyan, c.coloured) << "next, mode " << c.mode;
        EXPECT_EQ(grid()->editor()->alignment(), Qt::AlignCenter) << "next, mode " << c.mode;
    }
}

TEST_F(TFormQUES2Test, DifficultyCellShowsOnlyThePictureCentredBelowTheLoweredTop)
{
    open();
    // A text of capital Ws would paint dark pixels, so finding none shows the cell draws only the
    // picture.
    grid()->grid().setCell(ColDifficulty, 1, QStringLiteral("WWWWWWWW"));
    QPixmap red(10, 10);
    red.fill(Qt::red);
    page->findChild<QLabel*>(QStringLiteral("ImageModify"))->setPixmap(red);
    const QRect cellRect = grid()->cellRect(ColDifficulty, 1);
    ASSERT_FALSE(cellRect.isEmpty());
    const QImage shot = grid()->grab().toImage();
    QRect found;
    int dark = 0;
    for (int y = cellRect.top(); y <= cellRect.bottom(); ++y) {
        for (int x = cellRect.left(); x <= cellRect.right(); ++x) {
            const QColor pixel = shot.pixelColor(x, y);
            if (pixel == QColor(Qt::red))
                found = found.united(QRect(x, y, 1, 1));
            else if (pixel.lightness() < 100)
                ++dark;
        }
    }
    // The picture is centred across the cell width and in the height below a top lowered by 3
    // pixels; for a cell spanning x 100 to 179, the left edge is (100 + 179 + 1 - 10) / 2 = 135,
    // leaving 35 pixels on each side.
    const int top = cellRect.top() + 3;
    const QPoint origin((cellRect.left() + cellRect.right() + 1 - 10) / 2, (top + cellRect.bottom() + 1 - 10) / 2);
    EXPECT_EQ(found, QRect(origin, QSize(10, 10)));
    EXPECT_EQ(dark, 0); // no text
}

TEST_F(TFormQUES2Test, TypeColumnFollowsTheWindowButFitsItsLongestText)
{
    open();
    const QString longText = QStringLiteral("綜合應用題").repeated(8);
    const int needed = QFontMetrics(grid()->font()).horizontalAdvance(longText) + 4;
    // This makes sure the long text cannot fit in the 212 pixels that an 810-wide window would
    // give.
    ASSERT_GT(needed, 810 - 598);
    page->resize(1200, 700);
    QApplication::processEvents();
    // With short texts the column takes the window width less 598, which is 602 at width 1200.
    EXPECT_EQ(grid()->grid().colWidth(ColTypeDesc), 1200 - 598);
    grid()->grid().setCell(ColTypeDesc, 2, longText);
    page->resize(810, 630);
    QApplication::processEvents();
    // Once the long text is in, shrinking to 810 keeps the column at the text's advance plus 4
    // instead of 212.
    EXPECT_EQ(grid()->grid().colWidth(ColTypeDesc), needed);
}

TEST_F(TFormQUES2Test, AnswerFieldKeepsTwoDigits)
{
    open();
    type(ColQuesCount, 2, "7");
    enter();
    // The last field is zero-padded to two digits, as "05" shows.
    EXPECT_TRUE(linesOfType("02").contains(QStringLiteral("02,1MA0000105,110102,B,05")));
    EXPECT_EQ(cell(ColAnsCount, 2), QStringLiteral("117"));
    // 109 of the 117 answers are expected at B.
    EXPECT_EQ(cell(ColPickAnsB, 2), QStringLiteral("109"));
}

TEST_F(TFormQUES2Test, ExplicitCountsAboveAvailabilityAndNoOtherSubject)
{
    open();
    grid()->grid().setCell(ColQuesCount, 1, QStringLiteral("50"));
    // The explicit counts ask for 50 questions at B although only five lines can be drawn. The
    // cells keep 50, and the lines include question 1MA9900001 but none numbered 1NA.
    page->PickTypeQuestions(ColQuesCount, 1, DifficultyCounts { 0, 50, 0, 0 });
    const QStringList lines = linesOfType("01");
    EXPECT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines.join(QLatin1Char(';')).contains(QStringLiteral("1MA9900001")));
    EXPECT_FALSE(lines.join(QLatin1Char(';')).contains(QStringLiteral("1NA")));
    EXPECT_EQ(cell(ColQuesCount, 1), QStringLiteral("50"));
    EXPECT_EQ(cell(ColPickQuesB, 1), QStringLiteral("50"));
}

TEST_F(TFormQUES2Test, UnreachableAnswerCountSaysSo)
{
    open();
    type(ColAnsCount, 3, "6");
    enter(); // the box takes the focus from the grid's editor: no exit of the grid, so no second commit
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Quellon命題系統"));
    EXPECT_EQ(messages.shown[0].flags, 0);
    EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("本題型答案數量問題")));
    EXPECT_EQ(linesOfType("03").size(), 1);
    // The cells are set back to what the draw reached: one question with four answers.
    EXPECT_EQ(cell(ColQuesCount, 3), QStringLiteral("1"));
    EXPECT_EQ(cell(ColAnsCount, 3), QStringLiteral("4"));
}

TEST_F(TFormQUES2Test, KeysAndRefusalsInOrder)
{
    open();
    // Letters and the minus sign are dropped as they are typed, and so is the second dot.
    type(ColQuesCount, 1, "1.2.a-");
    EXPECT_EQ(cell(ColQuesCount, 1), QStringLiteral("1.2"));
    enter();
    EXPECT_EQ(grid()->row(), 1); // refused: the teacher stays on the cell
    // 16 is more than the 15 questions type 01 has, so this commit is refused too and the count
    // cell ends empty.
    type(ColQuesCount, 1, "16");
    enter();
    // A score of 100.05 is refused and the cell cannot be left; 2.05 is accepted and rounded to
    // one decimal, 2.1.
    type(ColScorePerQues, 1, "100.05");
    EXPECT_FALSE(grid()->setCurrentCell(ColScorePerAns, 1));
    type(ColScorePerQues, 1, "2.05");
    EXPECT_TRUE(grid()->setCurrentCell(ColScorePerAns, 1));
    EXPECT_EQ(cell(ColScorePerQues, 1), QStringLiteral("2.1"));

    QStringList texts;
    for (const MessageRequest& shown : messages.shown) {
        EXPECT_EQ(shown.caption, QStringLiteral("注意"));
        texts << shown.text;
    }
    // The three refusals arrive in the order the entries were made, all with the same caption.
    EXPECT_EQ(texts, (QStringList { "請輸入正確題數！", "不可以大於總題數！", "佔分數字太大！" }));
    EXPECT_EQ(cell(ColQuesCount, 1), QString());
    EXPECT_TRUE(page->selectionLines().isEmpty());
}

TEST_F(TFormQUES2Test, ScoreTotalsAndZeroCount)
{
    open();
    type(ColQuesCount, 1, "4");
    type(ColScorePerQues, 1, "2.5");
    ASSERT_TRUE(grid()->setCurrentCell(ColScorePerAns, 1));
    // 4 × 2.5 gives a subtotal and score total of 10.
    EXPECT_EQ(cell(ColSubtotal, 1), QStringLiteral("10"));
    EXPECT_EQ(total("EditScore"), QStringLiteral("10"));
    type(ColQuesCount, 1, "0");
    // A count of 0 removes the type's lines, empties its score cell and brings the score total
    // back to 0.
    ASSERT_TRUE(grid()->setCurrentCell(ColQuesCount, 2));
    EXPECT_TRUE(page->selectionLines().isEmpty());
    EXPECT_EQ(cell(ColScorePerQues, 1), QString());
    EXPECT_EQ(total("EditScore"), QStringLiteral("0"));
}

TEST_F(TFormQUES2Test, ManualCompositionTakesOnlyScores)
{
    open(QStringLiteral("3"));
    // Mode "3" hides the draw and refresh buttons and the answer and difficulty columns, renames
    // the available column and starts on the per-question score.
    EXPECT_TRUE(page->findChild<QToolButton*>(QStringLiteral("Image25"))->isHidden());
    EXPECT_TRUE(page->findChild<QToolButton*>(QStringLiteral("ImageReflash"))->isHidden());
    EXPECT_EQ(cell(ColAvailQues, 0), QStringLiteral("總題數"));
    EXPECT_TRUE(grid()->grid().isColHidden(ColAvailAns));
    EXPECT_TRUE(grid()->grid().isColHidden(ColDifficulty));
    EXPECT_EQ(grid()->col(), ColScorePerQues);
    EXPECT_TRUE(grid()->setCurrentCell(ColQuesCount, 1));
    grid()->showEditor();
    QTest::keyClicks(grid()->editor(), QStringLiteral("5"));
    // The count column takes the keys but keeps no input here.
    EXPECT_EQ(cell(ColQuesCount, 1), QString());
    EXPECT_FALSE(grid()->setCurrentCell(ColAnsCount, 1));
    // The refused move to row 2 still lands on that row's score column.
    EXPECT_FALSE(grid()->setCurrentCell(ColTypeDesc, 2));
    EXPECT_EQ(grid()->col(), ColScorePerQues);
    EXPECT_EQ(grid()->row(), 2);
}

TEST_F(TFormQUES2Test, DifficultyDialogRoundTrip)
{
    open();
    bool driven = false;
    // The timer fires once the difficulty dialog's modal loop is running, because moving into the
    // difficulty cell opens the dialog and blocks until it closes; clicking Image2 confirms the
    // entered counts.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TFormQUES2a*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("1"));
        dialog->findChild<QLineEdit*>(QStringLiteral("Edit2"))->setText(QStringLiteral("3"));
        dialog->findChild<QLineEdit*>(QStringLiteral("Edit3"))->setText(QStringLiteral("0"));
        dialog->findChild<QToolButton*>(QStringLiteral("Image2"))->click();
        driven = true;
    });
    // The move into the difficulty cell itself is refused; the counts 1 + 3 + 0 set the question
    // count to 4, with 3 at B.
    EXPECT_FALSE(grid()->setCurrentCell(ColDifficulty, 1));
    EXPECT_TRUE(driven);
    EXPECT_EQ(cell(ColQuesCount, 1), QStringLiteral("4"));
    EXPECT_EQ(cell(ColPickQuesB, 1), QStringLiteral("3"));
    const QStringList lines = linesOfType("01");
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines.filter(QStringLiteral(",B,")).size(), 3);
    EXPECT_EQ(linesOfType("02").size(), 0); // unchanged types draw nothing
}

TEST_F(TFormQUES2Test, PercentageDialogRedrawsByType)
{
    open();
    type(ColQuesCount, 2, "3");
    enter();
    bool driven = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TFormQUES2b*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // The dialog opens with the current question total, the 3 typed for type 02.
        EXPECT_EQ(dialog->totalText(), QStringLiteral("3"));
        // After RadioButton3 is clicked, counts 2 and 1 go into the dialog's type grid and are
        // rebalanced before confirming.
        dialog->findChild<QRadioButton*>(QStringLiteral("RadioButton3"))->click();
        StringGridModel& types = dialog->typeGrid()->grid();
        types.setCell(TFormQUES2b::ColCount, 1, QStringLiteral("2"));
        types.setCell(TFormQUES2b::ColCount, 2, QStringLiteral("1"));
        dialog->setTotalText(QStringLiteral("3"));
        dialog->Rebalance(dialog->typeGrid());
        dialog->findChild<QToolButton*>(QStringLiteral("Image2"))->click();
        driven = true;
    });
    page->findChild<QToolButton*>(QStringLiteral("Image25"))->click();
    EXPECT_TRUE(driven);
    EXPECT_EQ(linesOfType("01").size(), 2);
    EXPECT_EQ(linesOfType("02").size(), 1);
    EXPECT_EQ(cell(ColQuesCount, 1), QStringLiteral("2"));
    EXPECT_EQ(cell(ColInputQues, 2), QStringLiteral("1"));
    // Type 03 got no count from the dialog, so its count cell stays empty.
    EXPECT_EQ(cell(ColQuesCount, 3), QString());
    EXPECT_EQ(total("EditQuesNum"), QStringLiteral("3"));
}

TEST_F(TFormQUES2Test, RowOrderWithoutMainTypes)
{
    open();
    ASSERT_TRUE(grid()->setCurrentCell(ColQuesCount, 1));
    page->findChild<QToolButton*>(QStringLiteral("ImageUp"))->click();
    // Up on the first row changes nothing.
    EXPECT_EQ(cell(ColTypeCode, 1), QStringLiteral("01"));
    page->findChild<QToolButton*>(QStringLiteral("ImageDown"))->click();
    EXPECT_EQ(cell(ColTypeCode, 2), QStringLiteral("01"));
    // The current row follows the moved type.
    EXPECT_EQ(grid()->row(), 2);
    const QString lastType = cell(ColTypeCode, 3);
    ASSERT_TRUE(grid()->setCurrentCell(ColQuesCount, 3));
    page->findChild<QToolButton*>(QStringLiteral("ImageDown"))->click(); // the last row stays
    EXPECT_EQ(cell(ColTypeCode, 3), lastType);
    EXPECT_EQ(grid()->row(), 3);

    type(ColQuesCount, 3, "1");
    page->findChild<QToolButton*>(QStringLiteral("ImageReflash"))->click();
    QStringList order;
    for (int r = 1; r <= 3; ++r)
        order << cell(ColTypeCode, r);
    // After the refresh, the counted type 03 comes first and the others keep the order they had
    // before, 02 then 01.
    EXPECT_EQ(order, (QStringList { "03", "02", "01" }));
}

TEST_F(TFormQUES2Test, MainTypeGroupsMoveAndScoreTogether)
{
    open(QStringLiteral("2"), true);
    auto order = [this] {
        QStringList codes;
        for (int r = 1; r <= 3; ++r)
            codes << cell(ColTypeCode, r);
        return codes;
    };
    // With main types the rows are grouped, 03 alone and then 01 with 02, and the group's score
    // cell spans both of its rows.
    ASSERT_EQ(order(), (QStringList { "03", "01", "02" }));
    EXPECT_EQ(cell(ColTypeDesc, 0), QStringLiteral("副題型"));
    EXPECT_FALSE(grid()->grid().isColHidden(ColMainTypeDesc));
    EXPECT_EQ(grid()->rowSpan(2, ColScorePerQues), 2);

    ASSERT_TRUE(grid()->setCurrentCell(ColQuesCount, 3));
    page->findChild<QToolButton*>(QStringLiteral("ImageUp"))->click();
    // Moving up from row 3 moves the whole 01 and 02 group above 03, and the current row follows
    // type 02 to row 2.
    EXPECT_EQ(order(), (QStringList { "01", "02", "03" }));
    EXPECT_EQ(grid()->row(), 2);
    page->findChild<QToolButton*>(QStringLiteral("ImageUp"))->click(); // the first group stays
    EXPECT_EQ(order(), (QStringList { "01", "02", "03" }));

    // A score typed once for the group reaches all its rows.
    ASSERT_TRUE(grid()->setCurrentCell(ColScorePerQues, 1));
    // A score cell of a grouped row is edited in the EditEntry box instead of the grid editor; the
    // letter in "4a" is dropped.
    auto* entry = page->findChild<QLineEdit*>(QStringLiteral("EditEntry"));
    ASSERT_TRUE(entry->isVisible());
    entry->setFocus();
    entry->selectAll();
    QTest::keyClicks(entry, QStringLiteral("4a"));
    QTest::keyClick(entry, Qt::Key_Return);
    EXPECT_EQ(cell(ColScorePerQues, 1), QStringLiteral("4"));
    EXPECT_EQ(cell(ColScorePerQues, 2), QStringLiteral("4"));
    // Row 3 belongs to the other group and stays empty.
    EXPECT_EQ(cell(ColScorePerQues, 3), QString());

    // Refresh puts counted types first and keeps each main type together.
    type(ColQuesCount, 2, "1");
    page->findChild<QToolButton*>(QStringLiteral("ImageReflash"))->click();
    EXPECT_EQ(order(), (QStringList { "02", "01", "03" }));
}

TEST_F(TFormQUES2Test, SelectAllTestAidDrawsEverything)
{
    // An empty source.txt in the application folder is enough to show ButtonTest.
    QFile marker(QDir(appDir()).filePath(QStringLiteral("source.txt")));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    open();
    auto* button = page->findChild<QPushButton*>(QStringLiteral("ButtonTest"));
    ASSERT_TRUE(button->isVisible());
    EXPECT_EQ(button->text(), QStringLiteral("全選25題"));
    button->click();
    EXPECT_EQ(page->selectionLines().size(), 25);
    EXPECT_EQ(cell(ColPickQuesD, 1), QStringLiteral("2")); // what A, B and C cannot hold is challenge
    EXPECT_EQ(total("EditQuesNum"), QStringLiteral("25"));
}

TEST_F(TFormQUES2Test, EnterOnTheLastRowCommitsInPlace)
{
    open();
    // Without that file, ButtonTest stays hidden.
    EXPECT_TRUE(page->findChild<QPushButton*>(QStringLiteral("ButtonTest"))->isHidden());
    type(ColQuesCount, 3, "2");
    enter();
    // On the last row, Enter commits without moving.
    EXPECT_EQ(grid()->row(), 3);
    EXPECT_EQ(linesOfType("03").size(), 2);
    QCoreApplication::processEvents(); // nothing queued closes the editor afterwards
    ASSERT_NE(grid()->editor(), nullptr);
    EXPECT_TRUE(grid()->editor()->isVisible());
}

TEST_F(TFormQUES2Test, UncountedLinesAreReportedBeforeThePercentageDialog)
{
    open();
    page->setSelectionLines({ QStringLiteral("01,1MA0000000,110101,A,01"), QStringLiteral("01,1ZZ0000001,120101,A,01") });
    bool driven = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TFormQUES2b*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // The dialog's total of 1 shows that only the first of the two lines is counted, and the
        // mismatch is reported before the dialog opens.
        EXPECT_EQ(dialog->totalText(), QStringLiteral("1"));
        dialog->reject();
        driven = true;
    });
    page->findChild<QToolButton*>(QStringLiteral("Image25"))->click();
    EXPECT_TRUE(driven);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("出題數與章節題數不符"));
    EXPECT_EQ(messages.shown[0].flags, 64);
    EXPECT_EQ(page->selectionLines().size(), 2); // cancelled: nothing changes
}

TEST_F(TFormQUES2Test, LogoWritesTheSelectionOnlyOverAnExistingFile)
{
    open();
    page->setSelectionLines({ QStringLiteral("01,1MA0000000,110101,A,01") });
    // The logo is the Image1 label inside Panel1.
    auto* logo = page->findChild<QWidget*>(QStringLiteral("Panel1"))->findChild<QLabel*>(QStringLiteral("Image1"));
    const QString path = QDir(context().tempDir()).filePath(QStringLiteral("question.txt"));
    QTest::mouseClick(logo, Qt::LeftButton);
    // With no file present, the click writes nothing.
    EXPECT_FALSE(QFile::exists(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QTest::mouseClick(logo, Qt::LeftButton);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Each line is written followed by a newline.
    EXPECT_EQ(QString::fromUtf8(file.readAll()), QStringLiteral("01,1MA0000000,110101,A,01\n"));
}

TEST_F(TFormQUES2Test, GroupScoreBoxRefusalsAndErasing)
{
    open(QStringLiteral("2"), true);
    ASSERT_TRUE(grid()->setCurrentCell(ColScorePerAns, 2)); // the group of types 01 and 02
    auto* entry = page->findChild<QLineEdit*>(QStringLiteral("EditEntry"));
    ASSERT_TRUE(entry->isVisible());
    entry->setFocus();
    // 100.5 is too large, so one refusal is shown and the cell stays empty.
    QTest::keyClicks(entry, QStringLiteral("100.5"));
    QTest::keyClick(entry, Qt::Key_Right); // commits; from 每格分數 it moves nowhere
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("佔分數字太大！"));
    EXPECT_EQ(cell(ColScorePerAns, 2), QString());

    entry->setFocus();
    entry->selectAll();
    QTest::keyClicks(entry, QStringLiteral("2"));
    // Down commits the score to both rows of the group, in the per-answer column only.
    QTest::keyClick(entry, Qt::Key_Down);
    EXPECT_EQ(cell(ColScorePerAns, 2), QStringLiteral("2"));
    EXPECT_EQ(cell(ColScorePerAns, 3), QStringLiteral("2"));
    EXPECT_EQ(cell(ColScorePerQues, 3), QString());

    entry->setFocus();
    entry->selectAll();
    // Deleting the text and pressing Return erases the score from both rows.
    QTest::keyClick(entry, Qt::Key_Delete);
    QTest::keyClick(entry, Qt::Key_Return);
    EXPECT_EQ(cell(ColScorePerAns, 2), QString());
    EXPECT_EQ(cell(ColScorePerAns, 3), QString());
}

TEST_F(TFormQUES2Test, GroupScoreBoxMovingKeys)
{
    // Row 1 is the group of type 03, rows 2 and 3 the group of types 01 and 02; the answer card marks them all.
    {
        db::Connection connection(DatabasePath());
        // Marking every type lets mobile marking list all three, so the rows match across the
        // modes.
        db::Query(connection, QStringLiteral("UPDATE CodeQuesType SET WEB_MARK = 'Y'")).execSql();
    }
    struct Case
    {
        const char* name;
        const char* mode;
        int col;
        int row;
        Qt::Key key;
        int colAfter;
        int rowAfter;
        bool boxShown;
    };
    const Case cases[] = {
        { "left to 每題分數", "2", ColScorePerAns, 2, Qt::Key_Left, ColScorePerQues, 2, true },
        { "left out of the box", "2", ColScorePerQues, 1, Qt::Key_Left, ColAnsCount, 1, false },
        { "left out of the box, mobile", "8", ColScorePerQues, 2, Qt::Key_Left, ColAnsCount, 2, false },
        { "left stays in manual composition", "3", ColScorePerQues, 2, Qt::Key_Left, ColScorePerQues, 2, true },
        { "up from 每格分數", "2", ColScorePerAns, 2, Qt::Key_Up, ColScorePerAns, 1, true },
        { "up into the group above", "2", ColScorePerQues, 2, Qt::Key_Up, ColScorePerQues, 1, true },
        { "up on the first row", "2", ColScorePerAns, 1, Qt::Key_Up, ColScorePerAns, 1, true },
        { "right to 每格分數", "2", ColScorePerQues, 1, Qt::Key_Right, ColScorePerAns, 1, true },
    };
    // Each case reopens the page. The box stays shown only when the move lands on a score column;
    // when it hides, the focus returns to the grid.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(QString::fromLatin1(c.mode), true);
        ASSERT_EQ(grid()->grid().rowCount(), 4);
        ASSERT_TRUE(grid()->setCurrentCell(c.col, c.row));
        auto* entry = page->findChild<QLineEdit*>(QStringLiteral("EditEntry"));
        ASSERT_TRUE(entry->isVisible());
        entry->setFocus();
        QTest::keyClick(entry, c.key);
        EXPECT_EQ(grid()->col(), c.colAfter);
        EXPECT_EQ(grid()->row(), c.rowAfter);
        EXPECT_EQ(entry->isVisible(), c.boxShown);
        if (!c.boxShown) {
            EXPECT_TRUE(grid()->hasFocus() || grid()->isAncestorOf(QApplication::focusWidget()));
        }
    }
}

TEST_F(TFormQUES2Test, ErasingTheGroupScoreEmptiesOnlyItsOwnColumn)
{
    open(QStringLiteral("2"), true);
    for (int row : { 2, 3 })
        grid()->grid().setCell(ColScorePerQues, row, QStringLiteral("4"));
    ASSERT_TRUE(grid()->setCurrentCell(ColScorePerAns, 2));
    auto* entry = page->findChild<QLineEdit*>(QStringLiteral("EditEntry"));
    entry->setFocus();
    // Typing and then erasing with Backspace before Return empties the per-answer score of both
    // group rows and leaves the per-question 4 alone.
    QTest::keyClicks(entry, QStringLiteral("5"));
    QTest::keyClick(entry, Qt::Key_Backspace);
    QTest::keyClick(entry, Qt::Key_Return);
    for (int row : { 2, 3 }) {
        EXPECT_EQ(cell(ColScorePerAns, row), QString()) << row;
        EXPECT_EQ(cell(ColScorePerQues, row), QStringLiteral("4")) << row;
    }
}

TEST_F(TFormQUES2Test, HelpOpensTheDocumentOfTheComposition)
{
    const QString folder = QDir(appDir()).filePath(QStringLiteral("輔助說明"));
    QDir().mkpath(folder);
    // Both help documents exist, so opening the second one shows that the choice follows mode "8".
    for (const char* name : { "電腦命題2.docx", "手機閱卷2.docx" }) {
        QFile doc(QDir(folder).filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(doc.open(QIODevice::WriteOnly));
    }
    open(QStringLiteral("8"));
    QTest::mouseClick(page->findChild<QLabel*>(QStringLiteral("LabelHelp")), Qt::LeftButton);
    ASSERT_EQ(launcher->calls.size(), 1);
    EXPECT_EQ(launcher->calls[0].target, QDir(folder).filePath(QStringLiteral("手機閱卷2.docx")));
}

TEST_F(TFormQUES2Test, MissingHelpIsReported)
{
    // No help folder is made in this test, so the click launches nothing and reports it.
    open(QStringLiteral("4"));
    QTest::mouseClick(page->findChild<QLabel*>(QStringLiteral("LabelHelp")), Qt::LeftButton);
    EXPECT_TRUE(launcher->calls.isEmpty());
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("輔助說明檔遺失!"));
}
