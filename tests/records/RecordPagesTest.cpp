/*
 * Tests the saved-work records page, the subject and volume picker, and the paper list, by driving
 * their widgets with simulated mouse clicks. Each test then checks grid cells, the message boxes
 * the fixture recorded, database rows and files on disk. The records fixture gives the page its
 * own connection and plain widgets as neighbour pages, so visibility shows where navigation went.
 * The paper fixture connects all three pages to the picker's connection, inserts four papers and
 * writes their files. Most paper tests must first tick a subject and volumes and press next, which
 * builds the paper list.
 */
#include "SampleBank.h"

#include "common/Database.h"
#include "common/TreeGridHelpers.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/CheckTree.h"
#include "platform/ui/StringGridModel.h"
#include "platform/ui/StringGridView.h"
#include "records/TForm51.h"
#include "records/TForm52.h"
#include "records/TForm53.h"
#include "records/WorkStore.h"
#include "support/QtPrinters.h"
#include "support/ShownTooltip.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QToolButton>
#include <QTreeWidgetItemIterator>

namespace {

/// Clicks a grid cell (press and release), as the teacher does.
void clickCell(StringGridView* grid, int col, int row)
{
    // The rectangle is in the grid's coordinates. An empty one fails the test and names the column
    // and row, and the ASSERT returns only from this helper.
    const QRect cell = grid->cellRect(col, row);
    ASSERT_FALSE(cell.isEmpty()) << col << "," << row;
    // Mouse events go to the viewport, so the cell centre is mapped from the grid into viewport
    // coordinates before the press and release.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->viewport()->mapFrom(grid, cell.center()));
}

void click(QWidget& page, const char* button)
{
    // The button is found by its object name, so the name must match a child of the page.
    QTest::mouseClick(page.findChild<QWidget*>(QString::fromLatin1(button)), Qt::LeftButton);
}

QStringList column(const StringGridModel& grid, int col)
{
    QStringList texts;
    // Starts at row 1 so the header row is left out. For a grid with only a header the list is
    // empty.
    for (int row = 1; row < grid.rowCount(); ++row)
        texts << grid.cell(col, row);
    return texts;
}

} // namespace

// ----- records window

class TForm52Test : public TestContext
{
protected:
    // Order matters: the database folder exists before the path is set, the schema is created
    // before the page gets the connection, and the page is made last.
    void SetUp() override
    {
        TestContext::SetUp();
        QDir(appDir()).mkpath(QStringLiteral("database"));
        connection.setDatabasePath(DatabasePath());
        // With Missing::Create the connection makes a database file that does not exist yet, so
        // each test starts on an empty schema.
        connection.setMissing(db::Connection::Missing::Create);
        CreateSchema(connection);
        page = std::make_unique<TForm52>();
        page->setConnection(&connection);
        page->setNeighbourPages(&subjects, &menu);
        // Each key the page asks to resume is collected in resumed, which lets tests see whether
        // the open cell fired and with which key.
        page->setResume([this](const QString& key) { resumed << key; });
    }
    void TearDown() override
    {
        // The page goes before the base teardown because it still points at this fixture's
        // connection and neighbour widgets.
        page.reset();
        TestContext::TearDown();
    }

    // Saves one work through WorkStore and returns its key. The result of forSave is dereferenced
    // without a check, so the page and mode must be a pair it accepts.
    QString saveWork(const QDateTime& when, WorkSteps::Page at, const char* mode, const char* description)
    {
        WorkSnapshot snapshot;
        snapshot.step = *WorkSteps::forSave(at, QString::fromLatin1(mode));
        snapshot.mode = QString::fromLatin1(mode);
        // A Range save stores 0 selected items and any other page stores 12. These are the counts
        // the list test expects in its 題目數 column.
        snapshot.selectedCount = at == WorkSteps::Page::Range ? 0 : 12;
        snapshot.rangeDescription = QString::fromUtf8(description);
        snapshot.lessonRows = { QStringLiteral("030101") };
        return WorkStore::SaveComposition(connection, snapshot, when, context().random());
    }

    void showPage()
    {
        page->SetupGrid();
        page->LoadRecords();
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    }

    // Counts the key's rows in RecMaster and RecRangeLesson together. A work saved by saveWork
    // counts 2 in the delete test, so a result of 0 shows that both tables were cleared.
    int rowsOf(const QString& key)
    {
        db::Query query(connection, QStringLiteral("SELECT (SELECT count(*) FROM RecMaster WHERE UNIQ_KEY = :k)"
                                                   " + (SELECT count(*) FROM RecRangeLesson WHERE uniq_key = :k)"));
        query.bind(QStringLiteral(":k"), key);
        query.open();
        return int(query.fieldInt64At(0));
    }

    // The records page's own grid view, which the click helpers and the grid checks use.
    StringGridView* grid() { return page->grid(); }

    // Stays open for the whole test. The page and rowsOf both query through it.
    db::Connection connection;
    // Plain widgets used as the neighbour pages. The tests read only their visibility to see where
    // the back and home buttons led.
    QWidget subjects;
    QWidget menu;
    std::unique_ptr<TForm52> page;
    // Filled by the resume callback set in SetUp and empty until the open cell fires.
    QStringList resumed;
};

TEST_F(TForm52Test, ListsEverySavedWorkOldestFirst)
{
    // Saved first but dated a day later, so it must show in row 2. This proves the list is ordered
    // by save time, not by insertion order.
    const QString second = saveWork(QDateTime(QDate(2024, 3, 6), QTime(9, 0)), WorkSteps::Page::TypeScore, "8",
        "國小數學數學三上");
    const QString first = saveWork(QDateTime(QDate(2024, 3, 5), QTime(14, 25, 1)), WorkSteps::Page::Range, "4",
        "國小國語國語三上、國小國語國語三下 習作");
    // A row of an earlier program that stored no date.
    connection.executeScript(QStringLiteral("INSERT INTO RecMaster (UNIQ_KEY, QUES_MTHD) VALUES ('20250101-000000-001-001-001', '電腦命題')"));
    // Grid setup, loading and showing all happen after the three rows exist, so the list is built
    // once from all of them.
    showPage();

    const StringGridModel& g = grid()->grid();
    // One header row plus the two saved works and the undated row.
    ASSERT_EQ(g.rowCount(), 4);
    EXPECT_EQ(g.rowTexts(0), (QStringList { "項目", "儲存時間", "命題方式", "最後步驟", "題目數", "科目", "開啟", "刪除", "Key" }));
    EXPECT_EQ(g.rowTexts(1),
        (QStringList { "1", "2024/03/05", "主題命題", "科目/範圍", "0", "國小國語國語三上、國小國語國語三下 習作", "", "", first }));
    EXPECT_EQ(g.rowTexts(2), (QStringList { "2", "2024/03/06", "手機閱卷", "題型/配分", "12", "國小數學數學三上", "", "", second }));
    // The undated row still gets the date column's separators, so its cell reads "//".
    EXPECT_EQ(g.cell(TForm52::ColSaveDate, 3), QStringLiteral("//"));
    EXPECT_TRUE(g.isColHidden(TForm52::ColKey));
    EXPECT_EQ(g.rowHeight(0), 28);
    EXPECT_EQ(g.rowHeight(1), 32);
    // The subject column takes the width the window gives beyond its design.
    EXPECT_EQ(g.colWidth(TForm52::ColSubject), page->width() + 16 - 670);
    // Showing the records page must not show the neighbour page.
    EXPECT_FALSE(subjects.isVisible());
}

TEST_F(TForm52Test, OpenCellResumesThatWork)
{
    // Two works are saved so that the later one sits in row 2, and the test can check that the key
    // of the clicked row is the one resumed.
    saveWork(QDateTime(QDate(2024, 3, 5), QTime(8, 0)), WorkSteps::Page::Range, "2", "a");
    const QString key = saveWork(QDateTime(QDate(2024, 3, 5), QTime(9, 0)), WorkSteps::Page::Range, "2", "b");
    showPage();
    // The header's open cell and the row's other cells do nothing.
    clickCell(grid(), TForm52::ColOpen, 0);
    clickCell(grid(), TForm52::ColSubject, 2);
    EXPECT_TRUE(resumed.isEmpty());
    // Only the open cell of a data row resumes. It passes the hidden key of that row, here the
    // work saved at 9:00.
    clickCell(grid(), TForm52::ColOpen, 2);
    EXPECT_EQ(resumed, QStringList { key });
    // Resuming asks no question, so no message box is recorded.
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(TForm52Test, DeleteCellAsksThenDeletesEveryRowAndRelists)
{
    // Saved at 8:00, so it is row 1 and is never clicked. It shows that deleting touches only the
    // chosen key.
    const QString kept = saveWork(QDateTime(QDate(2024, 3, 5), QTime(8, 0)), WorkSteps::Page::Range, "2", "a");
    const QString gone = saveWork(QDateTime(QDate(2024, 3, 5), QTime(9, 0)), WorkSteps::Page::TypeScore, "2", "b");
    showPage();

    // The recorder answers the next question box with No, so the page has to leave both the list
    // and the database unchanged.
    messages.answerNext(IdNo);
    clickCell(grid(), TForm52::ColDelete, 2);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Quellon命題系統"));
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("是否確定要刪除此筆紀錄?"));
    EXPECT_EQ(messages.shown[0].flags, 36);
    // Still a header and two rows after the refusal.
    EXPECT_EQ(grid()->grid().rowCount(), 3);
    EXPECT_EQ(rowsOf(gone), 2);

    messages.answerNext(IdYes);
    clickCell(grid(), TForm52::ColDelete, 2);
    // Three boxes in all: the first question answered No, the second answered Yes, then the
    // completion notice at index 2.
    ASSERT_EQ(messages.shown.size(), 3);
    EXPECT_EQ(messages.shown[2].text, QStringLiteral("刪除完畢"));
    EXPECT_EQ(messages.shown[2].flags, 0);
    EXPECT_EQ(rowsOf(gone), 0);
    EXPECT_EQ(rowsOf(kept), 2);
    // The list is rebuilt after deleting, so only the kept work's key stays in the hidden key
    // column.
    EXPECT_EQ(column(grid()->grid(), TForm52::ColKey), QStringList { kept });
    EXPECT_TRUE(resumed.isEmpty());
}

TEST_F(TForm52Test, EmptyListAndTheWayBack)
{
    showPage();
    // With no saved works only the header row exists. Clicks on its open and delete cells must
    // neither resume nor ask anything.
    EXPECT_EQ(grid()->grid().rowCount(), 1);
    clickCell(grid(), TForm52::ColOpen, 0);
    clickCell(grid(), TForm52::ColDelete, 0);
    EXPECT_TRUE(resumed.isEmpty());
    EXPECT_TRUE(messages.shown.isEmpty());

    // Image3 hides this page and shows the subjects neighbour. ImageHome does the same with the
    // menu, after the page is shown again.
    click(*page, "Image3");
    EXPECT_TRUE(subjects.isVisible());
    EXPECT_FALSE(page->isVisible());
    page->show();
    click(*page, "ImageHome");
    EXPECT_TRUE(menu.isVisible());
    EXPECT_FALSE(page->isVisible());
}

// ----- paper management

class PaperManagementTest : public SampleBankTest
{
protected:
    void SetUp() override
    {
        // The base sample-bank setup runs first, then useOwnDatabaseCopy, so the inserts below go
        // into this test's own database.
        SampleBankTest::SetUp();
        useOwnDatabaseCopy();
        subjects = std::make_unique<TForm51>();
        papers = std::make_unique<TForm53>();
        records = std::make_unique<TForm52>();
        // Papers and records both get the picker's connection. Each lists the picker as its back
        // page and the menu as home, so the three pages share one database.
        subjects->setNeighbourPages(&menu, records.get(), papers.get());
        papers->setConnection(&subjects->connection());
        papers->setNeighbourPages(subjects.get(), &menu);
        records->setConnection(&subjects->connection());
        records->setNeighbourPages(subjects.get(), &menu);
        // Paper 1 has three files, paper 2 none, and paper 3 has a time but no date. Paper 4 is
        // mathematics and stays out of any Chinese list. Paper 2 has a date but an empty time.
        subjects->connection().executeScript(QStringLiteral(
            "INSERT INTO PaperMaster (pper_no, pper_name, subj_code, scho_grd, CLASS_TERM_ST, CLASS_TERM_END, ENTRY_DATE,"
            " ENTRY_TIME) VALUES"
            " ('1CH000001', '期中考A卷', 'CH', '1', ',(0301),(0351)', '國語,國語三上', '20240305', '142501'),"
            " ('1CH000002', '小考', 'CH', '1', ',(0302)', '國語,國語三下', '20240306', ''),"
            " ('1CH000003', '期末考', 'CH', '1', ',(0352)', '國語,國語三下', '', '0907'),"
            " ('1MA000001', '數學小考', 'MA', '1', ',(0301)', '數學,數學三上', '20240307', '100000')"));
        folder = appDir() + QStringLiteral("/試卷管理");
        QDir().mkpath(folder);
        // Only files for papers 1, 3 and the mathematics paper are written. Paper 2's lack of
        // files is what makes the list drop its record.
        for (const char* name : { "1CH000001題目卷.docx", "1CH000001簡答卷.docx", "1CH000001.csv", "1CH000003題目卷.docx",
                 "1MA000001題目卷.docx" })
            writeFile(QString::fromUtf8(name));
        // Fills the picker's trees before it is shown, so the subject tree has nodes to tick.
        subjects->PrepareTrees();
        subjects->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(subjects.get()));
    }
    void TearDown() override
    {
        // Records and papers were given the picker's connection and the picker as their back page,
        // so they are destroyed before it.
        records.reset();
        papers.reset();
        subjects.reset();
        SampleBankTest::TearDown();
    }

    void writeFile(const QString& name)
    {
        // Writes a small non-empty file. A failed open fails the test but returns only from this
        // helper.
        QFile file(folder + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("paper");
    }

    CheckTree* tree(const char* name) { return subjects->findChild<CheckTree*>(QString::fromLatin1(name)); }

    QTreeWidgetItem* node(const char* treeName, const QString& caption)
    {
        // Walks every node of the tree in order and returns the first with a matching caption. A
        // missing caption adds a failure and returns null, which tick then stops on.
        for (QTreeWidgetItemIterator it(tree(treeName)); *it; ++it) {
            if ((*it)->text(0) == caption)
                return *it;
        }
        ADD_FAILURE() << "no node " << caption.toStdString();
        return nullptr;
    }

    void tick(const char* treeName, const QString& caption)
    {
        CheckTree* view = tree(treeName);
        QTreeWidgetItem* item = node(treeName, caption);
        ASSERT_NE(item, nullptr);
        // Scrolls the node into view first, so its check box rectangle lies inside the viewport
        // when the click lands.
        view->scrollToItem(item);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->checkBoxRect(item).center());
    }

    QStringList captions(const char* treeName, bool tickedOnly = false)
    {
        QStringList out;
        for (QTreeWidgetItemIterator it(tree(treeName)); *it; ++it) {
            // With tickedOnly false every caption is listed. Otherwise only nodes IsNodeChecked
            // reports as ticked are listed, in tree order.
            if (!tickedOnly || IsNodeChecked(*it))
                out << (*it)->text(0);
        }
        return out;
    }

    QStringList paperNumbers()
    {
        // Sorted by number, so the expected lists do not depend on insertion order or on the order
        // the pages delete in.
        db::Query query(subjects->connection(), QStringLiteral("SELECT pper_no FROM PaperMaster ORDER BY pper_no"));
        query.open();
        QStringList numbers;
        for (; !query.eof(); query.next())
            numbers << query.fieldStringAt(0);
        return numbers;
    }

    // The paper page's grid, found by its object name.
    StringGridView* paperGrid() { return papers->findChild<StringGridView*>(QStringLiteral("StringGrid1")); }

    /// Lists the papers of the Chinese volumes 三上 and 三下.
    void listChinese()
    {
        // Ticks the Chinese subject, then three of its volumes, including the workbook volume.
        // Then it presses next, which shows the paper list.
        tick("TreeView1", QStringLiteral("國語"));
        tick("TreeView3", QStringLiteral("國語三上"));
        tick("TreeView3", QStringLiteral("國語三下"));
        tick("TreeView3", QStringLiteral("國語三下習作"));
        click(*subjects, "Image7");
    }

    QWidget menu;
    std::unique_ptr<TForm51> subjects;
    std::unique_ptr<TForm53> papers;
    std::unique_ptr<TForm52> records;
    QString folder;
};

TEST_F(PaperManagementTest, OneSubjectAtATimeWithItsVolumes)
{
    // The grade comes from setup before any tick, and the volume tree stays empty until a subject
    // is chosen.
    EXPECT_EQ(subjects->SchoGrd, QStringLiteral("1"));
    EXPECT_TRUE(captions("TreeView3").isEmpty());
    tick("TreeView1", QStringLiteral("國語"));
    EXPECT_EQ(subjects->SubjCode, QStringLiteral("CH"));
    // Every book and source is a volume, by source and volume characters.
    EXPECT_EQ(captions("TreeView3"), (QStringList { "國語三上基測共同題", "國語三上", "國語三下", "基測試題", "國語三上習作",
                                         "國語三下習作", "國語三上素養題" }));
    tick("TreeView3", QStringLiteral("國語三上"));

    // Ticking another subject replaces the first. Only one subject stays ticked, and the volume
    // tree is filled again with that subject's volumes.
    tick("TreeView1", QStringLiteral("數學"));
    EXPECT_EQ(subjects->SubjCode, QStringLiteral("MA"));
    EXPECT_EQ(captions("TreeView1", true), QStringList { "數學" });
    EXPECT_EQ(captions("TreeView3").first(), QStringLiteral("數學三上"));
    tick("TreeView3", QStringLiteral("數學三上"));

    // Unticking the chosen subject keeps it chosen; any click drops the volume ticks.
    tick("TreeView1", QStringLiteral("數學"));
    EXPECT_EQ(subjects->SubjCode, QStringLiteral("MA"));
    EXPECT_TRUE(captions("TreeView1", true).isEmpty());
    EXPECT_EQ(captions("TreeView3").first(), QStringLiteral("數學三上"));
    EXPECT_TRUE(captions("TreeView3", true).isEmpty());

    // Image26 ticks every volume and Image25 unticks them all.
    click(*subjects, "Image26");
    EXPECT_EQ(captions("TreeView3", true), captions("TreeView3"));
    click(*subjects, "Image25");
    EXPECT_TRUE(captions("TreeView3", true).isEmpty());
}

TEST_F(PaperManagementTest, NextNeedsASubjectAndAVolume)
{
    // The first next press has no subject and the second has a subject but no volume, so each
    // gives one warning and the picker stays shown.
    click(*subjects, "Image7");
    tick("TreeView1", QStringLiteral("國語"));
    click(*subjects, "Image7");
    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("請選擇科目!"));
    EXPECT_EQ(messages.shown[1].text, QStringLiteral("請選擇冊別!"));
    for (const MessageRequest& box : messages.shown) {
        EXPECT_EQ(box.caption, QStringLiteral("Quellon命題系統"));
        EXPECT_EQ(box.flags, 0);
    }
    EXPECT_TRUE(subjects->isVisible());
    EXPECT_FALSE(papers->isVisible());
}

TEST_F(PaperManagementTest, PaperListShowsEachFileAndForgetsPapersWithoutFiles)
{
    listChinese();
    // No warning is recorded because the subject and volumes are ticked and the folder exists.
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_TRUE(papers->isVisible());
    EXPECT_FALSE(subjects->isVisible());
    const StringGridModel& g = paperGrid()->grid();
    EXPECT_EQ(g.rowTexts(0).mid(0, 5), (QStringList { "選取", "類別", "試卷名稱", "冊別", "建立日期" }));
    // Paper 1's files from the last name to the first, then paper 3's; paper 2 has no file left and loses its
    // record; the mathematics paper is of another subject.
    EXPECT_EQ(column(g, TForm53::ColKind), (QStringList { "題目卷", "簡答卷", "CSV", "題目卷" }));
    EXPECT_EQ(column(g, TForm53::ColName), (QStringList { "期中考A卷", "期中考A卷", "期中考A卷", "期末考" }));
    EXPECT_EQ(column(g, TForm53::ColVolumes), (QStringList { "國語,國語三上", "國語,國語三上", "國語,國語三上", "國語,國語三下" }));
    // Worked example: paper 1's stored 20240305 and 142501 show as 113/03/05 14:25. Paper 3's
    // empty date and 0907 give only " 09:07".
    EXPECT_EQ(column(g, TForm53::ColDate), (QStringList { "113/03/05 14:25", "113/03/05 14:25", "113/03/05 14:25", " 09:07" }));
    EXPECT_EQ(g.cell(TForm53::ColPath, 1), folder + QStringLiteral("/1CH000001題目卷.docx"));
    // Listing has already deleted paper 2's record, because none of its files exist. The
    // mathematics paper was never listed and stays.
    EXPECT_EQ(paperNumbers(), (QStringList { "1CH000001", "1CH000003", "1MA000001" }));
    EXPECT_TRUE(g.isColHidden(TForm53::ColPath));
    // The shown columns fill the grid's inside without passing it.
    int shownWidth = 0;
    for (int col = 0; col < g.columnCount(); ++col)
        shownWidth += g.isColHidden(col) ? 0 : g.colWidth(col) + 1;
    EXPECT_LE(shownWidth, paperGrid()->viewport()->width());
    EXPECT_GE(shownWidth, paperGrid()->viewport()->width() - 2);

    // Image2 goes back to the picker.
    click(*papers, "Image2");
    EXPECT_TRUE(subjects->isVisible());
    EXPECT_FALSE(papers->isVisible());
}

TEST_F(PaperManagementTest, OpenAndDeleteTheTickedFiles)
{
    listChinese();
    // Opening with nothing ticked only gives the notice and launches nothing.
    click(*papers, "ImageOpen");
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].caption, QStringLiteral("注意"));
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("請先選擇試卷!"));
    messages.clear();

    // The header never ticks; a click on a tick cell toggles it.
    clickCell(paperGrid(), TForm53::ColTick, 0);
    clickCell(paperGrid(), TForm53::ColTick, 1);
    clickCell(paperGrid(), TForm53::ColTick, 4);
    clickCell(paperGrid(), TForm53::ColTick, 2);
    clickCell(paperGrid(), TForm53::ColTick, 2);
    EXPECT_EQ(column(paperGrid()->grid(), TForm53::ColTick), (QStringList { "v", "", "", "v" }));
    click(*papers, "ImageOpen");
    // One launch for each ticked row, in row order: paper 1's question file, then paper 3's.
    ASSERT_EQ(launcher->calls.size(), 2);
    EXPECT_EQ(launcher->calls[0].target, folder + QStringLiteral("/1CH000001題目卷.docx"));
    EXPECT_EQ(launcher->calls[1].target, folder + QStringLiteral("/1CH000003題目卷.docx"));
    EXPECT_TRUE(messages.shown.isEmpty());

    messages.answerNext(IdNo);
    // Answered No, so the ticked file stays on disk.
    click(*papers, "ImageDel");
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/1CH000003題目卷.docx")));

    // Paper 3 loses its only file and its record; paper 1 keeps two files.
    messages.answerNext(IdYes);
    click(*papers, "ImageDel");
    // Index 0 is the refused question, 1 the accepted one and 2 the completion notice.
    ASSERT_EQ(messages.shown.size(), 3);
    EXPECT_EQ(messages.shown[1].caption, QStringLiteral("刪除試卷"));
    EXPECT_EQ(messages.shown[1].text, QStringLiteral("是否要刪除所選取的試卷?"));
    EXPECT_EQ(messages.shown[1].flags, 68);
    EXPECT_EQ(messages.shown[2].caption, QStringLiteral("訊息"));
    EXPECT_EQ(messages.shown[2].text, QStringLiteral("刪除完成!"));
    EXPECT_EQ(messages.shown[2].flags, 64);
    // Deleting relists the papers. Paper 1 keeps its two unticked files, and paper 3 loses its
    // record with its only file.
    EXPECT_EQ(column(paperGrid()->grid(), TForm53::ColKind), (QStringList { "簡答卷", "CSV" }));
    EXPECT_EQ(paperNumbers(), (QStringList { "1CH000001", "1MA000001" }));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/1CH000003題目卷.docx")));
    messages.clear();

    // Nothing ticked: the question first, then the notice.
    messages.answerNext(IdYes);
    // Even with nothing ticked the delete question comes first, and the "choose a paper" notice
    // follows only after Yes.
    click(*papers, "ImageDel");
    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_EQ(messages.shown[1].text, QStringLiteral("請先選擇試卷!"));
}

TEST_F(PaperManagementTest, FileThatCannotBeDeletedIsNamed)
{
    listChinese();
    // Row 4 is paper 3's only file.
    clickCell(paperGrid(), TForm53::ColTick, 4);
    // Something in its place that a file delete cannot remove.
    QFile::remove(folder + QStringLiteral("/1CH000003題目卷.docx"));
    // A folder with the file's name makes the delete fail, so the page has to name that file in an
    // error box.
    QDir(folder).mkdir(QStringLiteral("1CH000003題目卷.docx"));
    messages.answerNext(IdYes);
    click(*papers, "ImageDel");
    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_EQ(messages.shown[1].caption, QStringLiteral("刪除試卷"));
    EXPECT_EQ(messages.shown[1].text, QStringLiteral("下列檔案無法刪除:\n1CH000003題目卷.docx"));
    EXPECT_EQ(messages.shown[1].flags, 16);
    // A folder is no file of the paper: its record goes once the list is built again.
    EXPECT_EQ(paperNumbers(), (QStringList { "1CH000001", "1MA000001" }));
}

TEST_F(PaperManagementTest, MissingFolderTouchesNoRecord)
{
    // Without the folder the list is never built. A notice appears, all four records stay and the
    // picker stays shown.
    QDir(folder).removeRecursively();
    listChinese();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].caption, QStringLiteral("注意"));
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("儲存試卷路徑不存在!"));
    EXPECT_EQ(messages.shown[0].flags, 64);
    EXPECT_EQ(paperNumbers(), (QStringList { "1CH000001", "1CH000002", "1CH000003", "1MA000001" }));
    EXPECT_TRUE(subjects->isVisible());
    EXPECT_FALSE(papers->isVisible());
}

TEST_F(PaperManagementTest, RecordsButtonListsTheSavedWorks)
{
    // Image3 on the picker opens the records page, and ImageHome on the picker shows the menu.
    click(*subjects, "Image3");
    EXPECT_TRUE(records->isVisible());
    EXPECT_FALSE(subjects->isVisible());
    click(*subjects, "ImageHome");
    EXPECT_TRUE(menu.isVisible());
}

// The help link of each page of paper management shows its hint readably: the link's blue on its transparent ground
// stays the link's, and the tooltip keeps its own light ground and dark text.
TEST_F(PaperManagementTest, TheHelpLinksTooltipsAreReadable)
{
    // The casts give every element the same pointer type, so the braced list can become one
    // initializer list of QWidget pointers.
    for (QWidget* page : { static_cast<QWidget*>(subjects.get()), static_cast<QWidget*>(papers.get()),
             static_cast<QWidget*>(records.get()) }) {
        // Puts the page's class name on any failure, so it is clear which of the three pages
        // failed.
        SCOPED_TRACE(page->metaObject()->className());
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
        QWidget* help = page->findChild<QWidget*>(QStringLiteral("LabelHelp"));
        ASSERT_TRUE(help);
        EXPECT_FALSE(help->toolTip().isEmpty());
        EXPECT_TRUE(readableTooltip(shownTooltip(help)));
        // Each page is hidden again, so the next one is checked on its own.
        page->hide();
    }
}
