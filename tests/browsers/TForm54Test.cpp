/*
 * Drives the TForm54 paper lookup window through its real widgets against the fixture's own copy
 * of the bank database. The fixture opens the form wired to plain menu and browser widgets and a
 * recording IntensifyTarget. Each test types a paper code into EditExamNo and presses
 * ImageExamQuery, then reads StringGrid1 row by row and the message boxes caught in `messages`.
 * Bank papers come from database rows; produced papers are .docx files that writePaper puts into
 * ExamIndex, with bookmarks naming the questions. Ticked rows reach the target only when
 * ImageOutput is pressed.
 */
#include "browsers/TForm54.h"

#include "DocWriter.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/StringGridModel.h"
#include "platform/ui/StringGridView.h"
#include "range/IntensifyTarget.h"
#include "range/SampleBank.h"
#include "support/FindControl.h"
#include "support/QtPrinters.h"
#include "support/ShownTooltip.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace PracticeGrid;

namespace {

/// The range page as the lookup sees it: records the practice run it is asked for.
class RecordingIntensify : public IntensifyTarget
{
public:
    void setFromIntensify(bool value) override { fromIntensify = value; }
    // The form calls this once per output. It copies every row except the header row 0, so rows[0]
    // is grid row 1, and each entry is indexed by the grid's column constants.
    void IntensifyOutput(const StringGridModel& grid) override
    {
        ++outputs;
        for (int row = 1; row < grid.rowCount(); ++row)
            rows << grid.rowTexts(row);
    }
    bool fromIntensify = false;
    // Counts output calls, so a test can tell that an output with nothing ticked never reached the
    // range page.
    int outputs = 0;
    QList<QStringList> rows;
};

// One message-box request cut down to the three fields the tests compare; the defaulted == lets
// whole QList<Box> values be compared with EXPECT_EQ.
struct Box
{
    QString caption;
    QString text;
    int flags;
    bool operator==(const Box&) const = default;
};

// gtest finds this by argument lookup and uses it to print a Box in a failed expectation instead
// of raw bytes.
void PrintTo(const Box& box, std::ostream* os)
{
    *os << box.caption.toStdString() << " / " << box.text.toStdString() << " / " << box.flags;
}

class TForm54Test : public SampleBankTest
{
protected:
    // The base SetUp must run first, because the database copy and appDir come from it. ExamIndex
    // has to exist before any test writes or copies a paper into it. The form must be the active
    // window, or the simulated mouse clicks may not land.
    void SetUp() override
    {
        SampleBankTest::SetUp();
        database = useOwnDatabaseCopy();
        QDir(appDir()).mkpath(QStringLiteral("ExamIndex"));
        form = std::make_unique<TForm54>();
        // The lambda reads noInstall each time the form asks, so UpdateProgram can flip the flag
        // between clicks without wiring the form again.
        form->setMainMenu(&menu, [this] { return noInstall; });
        form->setPracticeBrowser(&browser);
        form->setIntensifyTarget(&target);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    void TearDown() override
    {
        // The form is released before the base teardown runs, so the window is gone before the
        // base fixture undoes its own setup.
        form.reset();
        SampleBankTest::TearDown();
    }

    void runSql(const QString& sql)
    {
        // Each statement opens its own connection to the same file the form uses. Committed rows
        // are therefore seen by the next lookUp.
        db::Connection connection(database);
        db::Query(connection, sql).execSql();
    }
    void lookUp(const QString& code)
    {
        // An empty code is passed on as is; CodesThatFindNothing relies on this to reach the
        // empty-code notice.
        auto* edit = findControl<QLineEdit>(*form, "EditExamNo");
        edit->setText(code);
        click("ImageExamQuery");
    }
    void click(const char* button) { QTest::mouseClick(findControl<QToolButton>(*form, button), Qt::LeftButton); }
    StringGridView* view() const { return findControl<StringGridView>(*form, "StringGrid1"); }
    StringGridModel& grid() const { return view()->grid(); }
    void clickCell(int col, int row)
    {
        // cellRect is in view coordinates but mouse events go to the viewport, so the cell centre
        // is mapped from the view before clicking.
        const QRect cell = view()->cellRect(col, row);
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, view()->viewport()->mapFrom(view(), cell.center()));
    }
    /// The listed questions: number, range, hidden columns and sort key.
    QStringList listed(int col) const
    {
        // Starts at row 1 so the header is left out. A grid holding only the header and one blank
        // row yields {""}.
        QStringList values;
        for (int row = 1; row < grid().rowCount(); ++row)
            values << grid().cell(col, row);
        return values;
    }
    QList<Box> boxes() const
    {
        QList<Box> out;
        // Keeps the order in which the boxes were shown, so an expectation of one Box also fails
        // when a second box appeared.
        for (const MessageRequest& r : messages.shown)
            out.append({ r.caption, r.text, r.flags });
        return out;
    }
    /// A produced paper's document in ExamIndex: one paragraph per question, bookmarked by `marks`.
    void writePaper(const QString& code, const QStringList& marks)
    {
        // Each mark becomes one paragraph "題目 <mark>", bookmarked from its start to one before the
        // position after it. Bookmarks therefore follow the marks in the order given.
        DocWriter doc;
        for (const QString& mark : marks) {
            const int start = doc.position();
            doc.paragraph(QStringLiteral("題目 ") + mark);
            doc.bookmark(mark, start, doc.position() - 1);
        }
        QString error;
        // ASSERT inside a void helper only returns from writePaper; the calling test continues and
        // its lookup then fails on its own.
        ASSERT_TRUE(doc.save(appDir() + QStringLiteral("/ExamIndex/") + code + QStringLiteral(".docx"), &error))
            << error.toStdString();
    }

    QString database;
    QWidget menu;
    QWidget browser;
    RecordingIntensify target;
    // False by default; only UpdateProgram sets it, and only for one click.
    bool noInstall = false;
    std::unique_ptr<TForm54> form;
};

} // namespace

// A bank paper lists its questions in their numeric order; a question whose lesson has no chapter row is
// left out.
TEST_F(TForm54Test, BankPaperInItsOrder)
{
    lookUp(QStringLiteral("A2MA0001"));
    EXPECT_TRUE(messages.shown.isEmpty());
    // Five questions in ascending number order, and ColSeq counts them 1 to 5.
    EXPECT_EQ(listed(ColQuesNo), QStringList({ "1MA0000001", "1MA0000002", "1MA0000003", "1MA0000004", "1MA0000005" }));
    EXPECT_EQ(listed(ColSeq), QStringList({ "1", "2", "3", "4", "5" }));
    // The long question text is taken from the grid itself so that the row comparison covers the
    // other eight cells; only its start is checked below.
    EXPECT_EQ(grid().rowTexts(5),
        QStringList({ "", "5", "1MA0000005", grid().cell(ColText, 5), "02-02三位數的減法", "0301", "0202", "MA", "5" }));
    EXPECT_TRUE(grid().cell(ColText, 5).startsWith(QStringLiteral("614 － 315")));

    // The sequence values are text '10', '9' and '2'. Text order would be 10, 2, 9, but the
    // expected 乙 before 丙 shows numeric order 2, 9, 10. Sequence 2 (甲) uses lesson '9999', which
    // has no chapter row, so it is dropped.
    runSql(QStringLiteral("INSERT INTO intensify VALUES ('A2MA0002', '10', '1MA0000003', '丙', 'MA', '0301', '0201'),"
                          " ('A2MA0002', '9', '1MA0000002', '乙', 'MA', '0301', '0201'),"
                          " ('A2MA0002', '2', '1MA0000001', '甲', 'MA', '0301', '9999')"));
    lookUp(QStringLiteral("A2MA0002"));
    EXPECT_EQ(listed(ColQuesNo), QStringList({ "1MA0000002", "1MA0000003" }));
    EXPECT_EQ(listed(ColText), QStringList({ "乙", "丙" }));
    // ColOrder is renumbered after the drop, giving 1 and 2 rather than the stored 9 and 10.
    EXPECT_EQ(listed(ColOrder), QStringList({ "1", "2" }));
}

// A produced paper lists its questions in the document's order, whatever order its marks come in; a number
// the bank does not hold keeps only its place.
TEST_F(TForm54Test, ProducedPaperInDocumentOrder)
{
    // Of the four marks, the A mark names no row. The expected list keeps the other three in
    // document order: 3, then 9999999999, then 1.
    writePaper(QStringLiteral("MA120101"),
        { QStringLiteral("Q1MA0000003"), QStringLiteral("A1MA0000003"), QStringLiteral("Q9999999999"),
            QStringLiteral("Q1MA0000001") });
    lookUp(QStringLiteral("MA120101"));
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_TRUE(view()->isVisible());
    EXPECT_EQ(listed(ColQuesNo), QStringList({ "1MA0000003", "9999999999", "1MA0000001" }));
    EXPECT_EQ(listed(ColSeq), QStringList({ "1", "2", "3" }));
    // The number unknown to the bank still gets its place and its sequence 2, but its range and
    // subject cells stay empty.
    EXPECT_EQ(listed(ColRange), QStringList({ "02-01三位數的加法", "", "02-01三位數的加法" }));
    EXPECT_EQ(listed(ColSubjCode), QStringList({ "MA", "", "MA" }));
    const QStringList order = listed(ColOrder);
    // Only a rising order is required; the exact ColOrder values are not fixed.
    EXPECT_TRUE(order[0].toInt() < order[1].toInt() && order[1].toInt() < order[2].toInt())
        << order.join(',').toStdString();

    // No question mark: the header and one empty row.
    writePaper(QStringLiteral("MA120102"), { QStringLiteral("A1"), QStringLiteral("R1") });
    lookUp(QStringLiteral("MA120102"));
    // With no Q marks, the grid is the header plus one blank row.
    EXPECT_EQ(grid().rowCount(), 2);
    EXPECT_EQ(grid().rowTexts(1).join(QString()), QString());
    EXPECT_EQ(grid().cell(ColSeq, 0), QStringLiteral("題序"));
}

// A code is looked up only when it is letters and digits; each failure has its notice.
TEST_F(TForm54Test, CodesThatFindNothing)
{
    // A successful lookup first, so each case below can show whether a failed code keeps this list
    // or clears it.
    lookUp(QStringLiteral("A2MA0001"));
    const QStringList listedBefore = listed(ColQuesNo);
    struct Case
    {
        QString code;
        Box box;
        bool cleared;
    };
    const Box bad { QStringLiteral("注意"), QStringLiteral("請輸入正確的試卷代碼!"), 64 };
    // A file that is not a document package, under a well-formed code, so the lookup reaches the
    // read and fails there.
    const QString damaged = appDir() + QStringLiteral("/ExamIndex/MA000000.docx");
    QFile out(damaged);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write("not a document") > 0);
    out.close();
    // An empty code, a quote, a path, a space and non-ASCII letters all get a notice and leave the
    // grid as it was. A well-formed code the bank lacks, or a lower-case code with no file, clears
    // the grid to one blank row.
    const Case cases[] = {
        { QString(), { QStringLiteral("輸出試卷"), QStringLiteral("請輸入試卷代碼!"), 16 }, false },
        { QStringLiteral("A2' OR '1'='1"), bad, false },
        { QStringLiteral("../database/Examine"), bad, false },
        { QStringLiteral("MA 120101"), bad, false },
        { QStringLiteral("數學01"), bad, false },
        { QStringLiteral("A2ZZ9999"), { QStringLiteral("輸出試卷"), QStringLiteral("試卷代碼: A2ZZ9999 不存在!"), 16 },
            true },
        { QStringLiteral("a2MA0001"),
            { QStringLiteral("輸出試卷"), QStringLiteral("試卷代碼: a2MA0001 檔案不存在!"), 16 }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        // Cleared for each case, so boxes() holds only the box this code produced.
        messages.clear();
        lookUp(c.code);
        EXPECT_EQ(boxes(), QList<Box> { c.box });
        EXPECT_EQ(listed(ColQuesNo), c.cleared ? QStringList { QString() } : listedBefore);
    }

    messages.clear();
    lookUp(QStringLiteral("MA000000"));
    ASSERT_EQ(messages.shown.size(), 1);
    // Only the start of the text is fixed: the notice and the damaged file's path. The reader's
    // reason after it may vary.
    EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("無法讀取試卷檔案:") + damaged));
    EXPECT_TRUE(view()->isVisible());
}

// A click on a question's tick cell ticks it, a second one unticks it; the header and the empty row never tick.
// Output hands the ticked rows to the range page as a practice run.
TEST_F(TForm54Test, TickingAndOutput)
{
    // With no paper listed, a click on row 1 ticks nothing, and output refuses with a notice
    // instead of calling the target.
    clickCell(ColTick, 1);
    EXPECT_EQ(grid().cell(ColTick, 1), QString());
    click("ImageOutput");
    EXPECT_EQ(boxes(), QList<Box>({ { QStringLiteral("輸出試卷"), QStringLiteral("請勾選題目!"), 16 } }));
    EXPECT_EQ(target.outputs, 0);

    lookUp(QStringLiteral("A2MA0001"));
    // Row 0 is the header, and clicking it leaves every tick cell empty.
    clickCell(ColTick, 0);
    EXPECT_EQ(listed(ColTick).join(QString()), QString());
    clickCell(ColTick, 2);
    clickCell(ColTick, 4);
    // A ticked cell holds "v". Rows 2 and 4 are list entries 1 and 3.
    EXPECT_EQ(listed(ColTick), QStringList({ "", "v", "", "v", "" }));
    clickCell(ColTick, 4);
    EXPECT_EQ(listed(ColTick), QStringList({ "", "v", "", "", "" }));
    // A click outside the tick column does not toggle the row.
    clickCell(ColText, 4);
    EXPECT_EQ(listed(ColTick), QStringList({ "", "v", "", "", "" }));

    click("ImageOutput");
    EXPECT_TRUE(target.fromIntensify);
    EXPECT_EQ(target.outputs, 1);
    // All five rows are handed over, ticked or not. target.rows[1] is grid row 2, the only ticked
    // one.
    ASSERT_EQ(target.rows.size(), 5);
    EXPECT_EQ(target.rows[1][ColTick], QStringLiteral("v"));
    EXPECT_EQ(target.rows[1][ColClassTerm], QStringLiteral("0301"));
    EXPECT_EQ(target.rows[1][ColLesnNum], QStringLiteral("0201"));
    EXPECT_EQ(target.rows[1][ColSubjCode], QStringLiteral("MA"));
}

// The update program gets the argument of the first E1n folder; the program ends only when it started.
TEST_F(TForm54Test, UpdateProgram)
{
    // The menu is shown so the test can see a successful start hide it, and a failed one leave it.
    menu.show();
    // No program exists under Exe yet, so the first click shows the missing box.
    click("ImageUpdate");
    const Box missing { QStringLiteral("Quellon命題系統"), QStringLiteral("【更新練習成卷檔】程式不存在!"), 64 };
    EXPECT_EQ(boxes(), QList<Box> { missing });

    // With E13 and E15 both present, the launch below expects the single argument L3.
    QDir(appDir()).mkpath(QStringLiteral("Exe/E15"));
    QDir(appDir()).mkpath(QStringLiteral("Exe/E13"));
    QFile program(appDir() + QStringLiteral("/Exe/WebUpd"));
    // The program only has to exist and be executable; the launcher records the call without
    // running it.
    ASSERT_TRUE(program.open(QIODevice::WriteOnly) && program.write("#!/bin/sh\n") > 0);
    program.close();
    program.setPermissions(program.permissions() | QFile::ExeOwner);

    // In the no-install mode the click stops at its notice and makes no launcher call. This is why
    // only two calls are counted later.
    noInstall = true;
    messages.clear();
    click("ImageUpdate");
    EXPECT_EQ(boxes(),
        QList<Box>({ { QStringLiteral("注意"), QStringLiteral("免安裝版不提供【更新練習成卷檔】功能!"), 64 } }));
    noInstall = false;

    // A launch that fails shows the same missing box as an absent program, and the menu stays
    // shown.
    launcher->succeed = false;
    messages.clear();
    click("ImageUpdate");
    EXPECT_EQ(boxes(), QList<Box> { missing });
    EXPECT_TRUE(menu.isVisible());

    launcher->succeed = true;
    messages.clear();
    click("ImageUpdate");
    EXPECT_TRUE(messages.shown.isEmpty());
    // Two calls: the failed one and this one. calls[1] is the successful start.
    ASSERT_EQ(launcher->calls.size(), 2);
    EXPECT_EQ(launcher->calls[1].target, appDir() + QStringLiteral("/Exe/WebUpd"));
    EXPECT_EQ(launcher->calls[1].arguments, QStringList { QStringLiteral("L3") });
    EXPECT_FALSE(launcher->calls[1].hidden);
    EXPECT_FALSE(menu.isVisible());

    // With no E1n folder left, the third call gets no argument at all.
    QDir(appDir() + QStringLiteral("/Exe/E13")).removeRecursively();
    QDir(appDir() + QStringLiteral("/Exe/E15")).removeRecursively();
    click("ImageUpdate");
    EXPECT_EQ(launcher->calls[2].arguments, QStringList());
}

TEST_F(TForm54Test, WindowAndItsButtons)
{
    form->setWindowState(Qt::WindowNoState);
    // The smallest window is 800 x 592, which is 60 pixels taller than the 800 x 532 design.
    EXPECT_EQ(form->minimumSize(), QSize(800, 592));
    // The controls follow the growth over the 800 x 532 design, also at the taller smallest window.
    form->resize(900, 632);
    const auto at = [this](const char* name) { return findControl<QWidget>(*form, name)->geometry(); };
    EXPECT_EQ(at("ImageOutput").topLeft(), QPoint(785, 585));
    EXPECT_EQ(at("ImageHome").y(), 585);
    EXPECT_EQ(at("ImageOpen").y(), 585);
    EXPECT_EQ(at("ImageUpdate").y(), 585);
    EXPECT_EQ(at("LabelHelp").x(), 820);
    EXPECT_EQ(at("StringGrid1").size(), QSize(851, 450));
    // The extra width is shared unevenly between the columns. From 800 to 900 wide, ColText gains
    // 87 pixels and ColRange gains 12.
    EXPECT_EQ(grid().colWidth(ColText), 411);
    EXPECT_EQ(grid().colWidth(ColRange), 214);
    form->resize(800, 592);
    EXPECT_EQ(grid().colWidth(ColText), 324);
    EXPECT_EQ(grid().colWidth(ColRange), 202);

    // ImageOpen hides the form and shows the browser widget; the form is shown again before
    // ImageHome is tested.
    click("ImageOpen");
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(browser.isVisible());
    form->show();
    click("ImageHome");
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(menu.isVisible());
}

// The practice paper of the sample installation lists its questions in the paper's order.
TEST_F(TForm54Test, SampleInstallationPracticePaper)
{
    // The sample installation's paper lists its questions in the order 4, 3, 2, 1. This shows that
    // document order wins over number order.
    ASSERT_TRUE(QFile::copy(sampleRoot() + QStringLiteral("/ExamIndex/MA130305.docx"),
        appDir() + QStringLiteral("/ExamIndex/MA130305.docx")));
    lookUp(QStringLiteral("MA130305"));
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(listed(ColQuesNo), QStringList({ "1MA0000004", "1MA0000003", "1MA0000002", "1MA0000001" }));
    EXPECT_EQ(listed(ColRange), QStringList(4, QStringLiteral("02-01三位數的加法")));
}

// The help link shows its hint readably: the link's blue on its transparent ground stays the link's.
TEST_F(TForm54Test, TheHelpLinksTooltipIsReadable)
{
    QWidget* help = findControl<QWidget>(*form, "LabelHelp");
    EXPECT_EQ(help->toolTip(), QStringLiteral("操作說明"));
    // Checks the tooltip as it is shown on screen, not only its text.
    EXPECT_TRUE(readableTooltip(shownTooltip(help)));
}
