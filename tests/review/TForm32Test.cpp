/*
 * Widget tests for TForm32, the hand-pick page. After its range, source lists and lesson nodes are
 * set, PrepareSelection fills the filter combo boxes. It also fills the candidate grid StringGrid1
 * with its tick column, the picked grid StringGrid2 and the per-type summary StringGrid1C.
 * Ticking, deleting, number search, select-all, clear-all and the number file all change one
 * selection list, and the tests check that the three grids and LabelQCount follow it. Message
 * boxes and launched files are recorded by the fixture, and confirmations are answered ahead
 * through messages.answerNext. Next hands the range, selection and picked types on to the
 * type-score page.
 */
#include "../range/SampleBank.h"
#include "common/RangeBlock.h"
#include "common/TypeGridColumns.h"
#include "compose/TFormQUES2.h"
#include "platform/preview/DocumentPreview.h"
#include "platform/ui/StringGridModel.h"
#include "platform/ui/StringGridView.h"
#include "review/HandPickLists.h"
#include "review/NumberFile.h"
#include "review/TForm32.h"
#include "support/QtPrinters.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringEncoder>
#include <QTest>
#include <QToolButton>

using namespace CandidateGrid;

namespace {

/// The mathematics range of the first book's bank lessons, the lessons 03810201 and 03910102 of two other
/// sources and the challenge lesson.
RangeBlock mathRange()
{
    // Compose mode "3". The class terms 0381 and 0391 hold the lessons of the other two sources,
    // which the source filter tests rely on.
    RangeBlock range;
    range.ComposeMode = QStringLiteral("3");
    range.SchoGrd = QStringLiteral("1");
    range.SubjCode = QStringLiteral("MA");
    range.LessonList = QStringLiteral("'03010101','03010102','03010201','03010202','03810201','03910102','03020102'");
    range.ClassTermList = QStringLiteral("'0301','0381','0391','0302'");
    range.QuesDocPath = QuesDocFolder(sampleRoot(), range.SchoGrd, range.SubjCode);
    return range;
}

class TForm32Test : public SampleBankTest
{
protected:
    // setNeighbours gives the page the widgets it switches to: ImageUpS shows rangePage,
    // ImageNextS shows typeScore and ImageHome shows menu. The file chooser returns chosenFile, so
    // a test sets that member before ButtonTestClick; while it is empty the page has no file to
    // read.
    void SetUp() override
    {
        SampleBankTest::SetUp();
        typeScore = std::make_unique<TFormQUES2>();
        page = std::make_unique<TForm32>();
        page->setNeighbours(&rangePage, typeScore.get(), &menu);
        page->setFileChooser([this] { return chosenFile; });
    }
    void TearDown() override
    {
        // The page is released before typeScore, whose raw pointer it was given, and both go
        // before the base fixture tears down.
        page.reset();
        typeScore.reset();
        SampleBankTest::TearDown();
    }

    void prepare(const RangeBlock& range = mathRange())
    {
        page->range() = range;
        // Codes and names are parallel comma lists with a trailing comma; code 0 pairs with 題庫題目
        // and 9 with 基測題目.
        page->SourceCodes = QStringLiteral("0,9,");
        page->SourceNames = QStringLiteral("題庫題目,基測題目,");
        // Each node gives a key, a caption, its chapter's caption and whether it is ticked. The
        // unticked 03010202 and the seven-character key 0381020 must never reach the range filter.
        page->LessonNodes = {
            { QStringLiteral("030101"), QStringLiteral("第一單元"), QString(), false },
            { QStringLiteral("03010101"), QStringLiteral("數一數"), QStringLiteral("第一單元"), true },
            { QStringLiteral("03010201"), QStringLiteral("加法　練習"), QStringLiteral("第二單元"), true },
            { QStringLiteral("0381020"), QStringLiteral("單數的鍵"), QStringLiteral("第二單元"), true },
            { QStringLiteral("03810201"), QStringLiteral("習作一"), QStringLiteral("第二單元"), true },
            { QStringLiteral("03910102"), QStringLiteral("基測一"), QStringLiteral("第一單元"), true },
            { QStringLiteral("03010202"), QStringLiteral("不勾的課"), QStringLiteral("第二單元"), false },
        };
        page->PrepareSelection();
        page->show();
        // Waits until the window is exposed, so the later clicks hit real geometry.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    }

    StringGridModel& grid(const char* name) { return page->findChild<StringGridView*>(QString::fromLatin1(name))->grid(); }
    QComboBox* combo(const char* name) { return page->findChild<QComboBox*>(QString::fromLatin1(name)); }
    // Each item reads "text/data", so a prompt item with no data shows as "prompt/".
    QStringList items(const char* name)
    {
        QStringList out;
        for (int i = 0; i < combo(name)->count(); ++i)
            out << combo(name)->itemText(i) + QLatin1Char('/') + combo(name)->itemData(i).toString();
        return out;
    }
    QStringList column(const char* name, int col)
    {
        QStringList out;
        StringGridModel& g = grid(name);
        for (int row = 1; row < g.rowCount(); ++row)
            out << g.cell(col, row);
        return out;
    }
    int candidateRow(const char* number)
    {
        const QStringList numbers = column("StringGrid1", ColQuesNo);
        // The +1 turns a list index into a grid row below the header; an absent number gives 0,
        // which tick() asserts against.
        return int(numbers.indexOf(QString::fromLatin1(number))) + 1;
    }
    /// Clicks a candidate's tick box.
    void tick(const char* number)
    {
        auto* view = page->findChild<StringGridView*>(QStringLiteral("StringGrid1"));
        const int row = candidateRow(number);
        ASSERT_GT(row, 0) << number;
        // Scrolls first so visualRect points at a visible cell and the click reaches the tick
        // column of that row.
        view->scrollTo(view->grid().index(row, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->grid().index(row, ColTick)).center());
    }
    void choose(const char* comboName, int index)
    {
        // setCurrentIndex alone does not emit activated in Qt, so the signal is emitted by hand to
        // run the page's filter as a user choice would.
        combo(comboName)->setCurrentIndex(index);
        emit combo(comboName)->activated(index);
    }
    QString summary(const char* type, int col)
    {
        StringGridModel& g = grid("StringGrid1C");
        for (int row = 1; row < g.rowCount(); ++row) {
            // Column 4 of the summary holds the type code; "?" marks a type with no row, so a
            // missing type fails the comparison.
            if (g.cell(4, row) == QLatin1String(type))
                return g.cell(col, row);
        }
        return QStringLiteral("?");
    }
    QString count() { return page->findChild<QLabel*>(QStringLiteral("LabelQCount"))->text(); }
    QStringList boxes() const
    {
        QStringList out;
        for (const MessageRequest& box : messages.shown)
            out << box.caption + QLatin1Char('|') + box.text + QLatin1Char('|') + QString::number(box.flags);
        return out;
    }
    QString writeFile(const QByteArray& bytes)
    {
        // Each call writes a new numbered file under the test root, so earlier files stay
        // unchanged.
        const QString path = m_root.filePath(QStringLiteral("numbers%1.txt").arg(++m_files));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }

    QWidget rangePage;
    QWidget menu;
    std::unique_ptr<TFormQUES2> typeScore;
    std::unique_ptr<TForm32> page;
    QString chosenFile;
    int m_files = 0;
};

} // namespace

TEST_F(TForm32Test, PreparingListsTheWholeRangeWithItsFilters)
{
    prepare();
    EXPECT_EQ(items("ComboBoxDifc"),
        QStringList({ " --請選擇難易度--/", "簡單/A", "中等/B", "困難/C", "挑戰/D" }));
    EXPECT_FALSE(combo("ComboBoxMainQuesType")->isVisible());
    EXPECT_EQ(combo("ComboBoxQuesType")->itemText(0), QStringLiteral(" --請選擇題型--"));
    // The types follow their sequence, not their codes.
    EXPECT_EQ(items("ComboBoxQuesType").mid(1),
        QStringList({ "選擇題/38", "是非題/37", "填充題/31", "計算題/41", "應用題/51" })); // by sequence
    EXPECT_EQ(items("ComboBoxSource"), QStringList({ " --請選擇出處--/", "題庫題目/0", "基測題目/9" }));
    // Ticked lessons that hold questions, with their chapter's caption; a lesson whose caption holds an
    // ideographic space shows it alone; a key of odd length never shows.
    EXPECT_EQ(items("ComboBoxClassTerm"),
        QStringList({ " --請選擇範圍--/", "第一單元數一數/03010101", "加法　練習/03010201", "第二單元習作一/03810201",
            "第一單元基測一/03910102" }));
    // The summary lists the same types in the same order as the type filter, each with 0 picked at
    // first.
    EXPECT_EQ(column("StringGrid1C", 4), QStringList({ "38", "37", "31", "41", "51" }));
    EXPECT_EQ(summary("38", 2), "0");

    // The whole range, by type and number, each with its short number and document: the fill-in questions
    // (type 31) come first.
    const QStringList numbers = column("StringGrid1", ColQuesNo);
    EXPECT_EQ(numbers.front(), QStringLiteral("1MA0000033"));
    EXPECT_TRUE(numbers.contains(QStringLiteral("1MA0000013")));
    const int first = candidateRow("1MA0000001");
    EXPECT_EQ(grid("StringGrid1").cell(ColShortNo, first), QStringLiteral("0000001"));
    EXPECT_EQ(grid("StringGrid1").cell(ColDifficulty, first), QStringLiteral("簡單"));
    EXPECT_EQ(grid("StringGrid1").cell(ColType, first), QStringLiteral("選擇題"));
    EXPECT_TRUE(messages.shown.isEmpty());

    // Filters: difficulty D; then the source 9, whose lessons alone its range filter offers in mathematics.
    choose("ComboBoxDifc", 4);
    for (const QString& label : column("StringGrid1", ColDifficulty))
        EXPECT_EQ(label, QStringLiteral("挑戰"));
    choose("ComboBoxDifc", 0);
    // Index 2 is source code 9. The range filter is narrowed to that source's lesson, and every
    // listed class term has '9' as its third character.
    choose("ComboBoxSource", 2);
    EXPECT_EQ(items("ComboBoxClassTerm"), QStringList({ " --請選擇範圍--/", "第一單元基測一/03910102" }));
    EXPECT_FALSE(column("StringGrid1", ColClassTerm).isEmpty());
    for (const QString& term : column("StringGrid1", ColClassTerm))
        EXPECT_EQ(term.mid(2, 1), QStringLiteral("9"));
    choose("ComboBoxClassTerm", 1);
    EXPECT_EQ(column("StringGrid1", ColQuesNo).size(), 1);
    // No type-38 question comes from source 9, so the page reports an empty range and leaves the
    // candidate grid with its one blank row.
    choose("ComboBoxQuesType", 1); // 選擇題: none of source 9
    EXPECT_EQ(boxes(), QStringList({ "Quellon命題系統|選擇範圍無資料!|64" }));
    messages.clear();
    EXPECT_EQ(grid("StringGrid1").rowCount(), 2);
    EXPECT_TRUE(grid("StringGrid1").cell(ColQuesNo, 1).isEmpty());
}

TEST_F(TForm32Test, ChineseHasMainTypesAndANewRangeListsEverythingAgain)
{
    RangeBlock chinese = mathRange();
    chinese.SubjCode = QStringLiteral("CH");
    chinese.LessonList = QStringLiteral("'030101','030102'");
    chinese.QuesDocPath = QuesDocFolder(sampleRoot(), QStringLiteral("1"), QStringLiteral("CH"));
    prepare(chinese);
    // Chinese shows the main-type filter, and the type filter's prompt asks for a sub-type.
    EXPECT_TRUE(combo("ComboBoxMainQuesType")->isVisible());
    EXPECT_EQ(combo("ComboBoxQuesType")->itemText(0), QStringLiteral(" --請選擇副題型--"));
    EXPECT_EQ(combo("ComboBoxDifc")->count(), 4);
    EXPECT_GE(combo("ComboBoxMainQuesType")->count(), 3);
    // After the first main type is chosen, the sub-type list and the candidates are narrowed to
    // types 02 and 03.
    choose("ComboBoxMainQuesType", 1);
    const QStringList types = items("ComboBoxQuesType");
    EXPECT_EQ(types.front(), QStringLiteral(" --請選擇副題型--/"));
    EXPECT_TRUE(types.contains(QStringLiteral("注音寫國字/02")));
    EXPECT_FALSE(types.contains(QStringLiteral("照樣造句/31")));
    for (const QString& type : column("StringGrid1", ColTypeCode))
        EXPECT_TRUE(type == QLatin1String("02") || type == QLatin1String("03")) << type.toStdString();

    // Preparing again lists the whole range with every filter on its prompt.
    page->PrepareSelection();
    EXPECT_EQ(combo("ComboBoxMainQuesType")->currentIndex(), 0);
    EXPECT_TRUE(column("StringGrid1", ColTypeCode).contains(QStringLiteral("31")));
}

TEST_F(TForm32Test, PickingKeepsListSummaryAndSelectionInStep)
{
    prepare();
    tick("1MA0000001");
    tick("1MA0000013"); // a challenge question: no difficulty column of its own
    // Each tick appends a selection line in tick order, with the answer count written as "01".
    EXPECT_EQ(page->selectionLines(), QStringList({ "38,1MA0000001,03010201,A,01", "38,1MA0000013,03020102,D,01" }));
    EXPECT_EQ(column("StringGrid2", 4), QStringList({ "1MA0000001", "1MA0000013" }));
    EXPECT_EQ(column("StringGrid2", 1), QStringList({ "簡單", "挑戰" }));
    // Columns 2 and 3 count questions and answers of type 38. Column 5 follows the A question
    // 1MA0000001: it is 1 while that question is picked and 0 once it is unticked.
    EXPECT_EQ(summary("38", 2), "2");
    EXPECT_EQ(summary("38", 3), "2");
    EXPECT_EQ(summary("38", 5), "1");
    EXPECT_EQ(summary("38", 7), "0");
    EXPECT_EQ(count(), "2");
    EXPECT_EQ(grid("StringGrid1").cell(ColTick, candidateRow("1MA0000001")), QStringLiteral("V"));
    EXPECT_TRUE(page->findChild<DocumentPreview*>(QStringLiteral("ScrollBox1"))->hasDocument());

    // Unticking removes the picked row; deleting a picked row clears its tick.
    tick("1MA0000001");
    EXPECT_EQ(column("StringGrid2", 4), QStringList({ "1MA0000013" }));
    EXPECT_EQ(summary("38", 5), "0");
    // Selects picked row 1 so ImageDelClick deletes it; the matching candidate loses its "V".
    page->findChild<StringGridView*>(QStringLiteral("StringGrid2"))->setRow(1);
    page->ImageDelClick();
    EXPECT_TRUE(page->selectionLines().isEmpty());
    EXPECT_TRUE(grid("StringGrid1").cell(ColTick, candidateRow("1MA0000013")).isEmpty());
    EXPECT_EQ(summary("38", 2), "0");
    EXPECT_EQ(count(), "0");

    // Search by the short number: it picks and selects; the whole short number is needed.
    auto* number = page->findChild<QLineEdit*>(QStringLiteral("EditQuesNo"));
    number->setText(QStringLiteral("0000005"));
    // Return runs the search, which picks 1MA0000005, selects its candidate row and empties the
    // edit box.
    QTest::keyClick(number, Qt::Key_Return);
    EXPECT_EQ(page->selectionLines(), QStringList({ "38,1MA0000005,03010202,B,01" }));
    EXPECT_TRUE(number->text().isEmpty());
    EXPECT_EQ(page->questionGrid()->row(), candidateRow("1MA0000005"));
    number->setText(QStringLiteral("0000005"));
    page->Image13Click(); // already picked: only selected
    EXPECT_EQ(page->selectionLines().size(), 1);
    // "5" is not a whole short number, so nothing matches and the page reports it.
    number->setText(QStringLiteral("5"));
    page->Image13Click();
    EXPECT_EQ(boxes(), QStringList({ "檢查|無此題號!|64" }));
    messages.clear();
}

TEST_F(TForm32Test, ClearAllAndSelectAll)
{
    prepare();
    // Index 5 is 應用題, type 51.
    choose("ComboBoxQuesType", 5); // 應用題
    tick("1MA0000067");
    // The queued No answers the confirmation, so the pick stays; the queued Yes then clears every
    // pick, tick and summary count.
    messages.answerNext(IdNo);
    page->ImageClearAllClick();
    EXPECT_EQ(page->selectionLines().size(), 1);
    messages.answerNext(IdYes);
    page->ImageClearAllClick();
    EXPECT_TRUE(page->selectionLines().isEmpty());
    EXPECT_EQ(summary("51", 2), "0");
    EXPECT_TRUE(column("StringGrid1", ColTick).join(QString()).isEmpty());

    messages.answerNext(IdYes);
    // Select-all picks every listed candidate in list order. The summary's answer column equals
    // the sum of ColAnsNum over those rows, and the page is enabled again afterwards.
    page->imgSelAllClick();
    const QStringList listed = column("StringGrid1", ColQuesNo);
    QStringList picked;
    for (const QString& line : page->selectionLines())
        picked << line.section(QLatin1Char(','), 1, 1);
    EXPECT_EQ(picked, listed);
    EXPECT_EQ(summary("51", 2), QString::number(listed.size()));
    int answers = 0;
    for (const QString& a : column("StringGrid1", ColAnsNum))
        answers += a.toInt();
    EXPECT_EQ(summary("51", 3), QString::number(answers));
    EXPECT_EQ(count(), QString::number(listed.size()));
    EXPECT_TRUE(page->isEnabled());
    EXPECT_EQ(boxes(), QStringList({ "提示|請問是否要刪除全部已選的題目?|36", "提示|請問是否要刪除全部已選的題目?|36",
                           "提示|請問是否要選取全部待選的題目?|36" }));
    messages.clear();
}

TEST_F(TForm32Test, QuestionNumberFile)
{
    prepare();
    // No file, and a file without a line.
    page->ButtonTestClick();
    chosenFile = writeFile({});
    page->ButtonTestClick();
    EXPECT_EQ(boxes(), QStringList({ "Quellon命題系統|檔案內沒有資料 或 找不到檔案!|64",
                           "Quellon命題系統|檔案內沒有資料 或 找不到檔案!|64" }));
    messages.clear();

    // UTF-8 with a byte-order mark: full and short numbers, blanks, repeats and empty items; numbers out of
    // the range are reported once, after the picks.
    chosenFile = writeFile(QByteArray("\xEF\xBB\xBF") + "1MA0000002, 0000003,,1MA0000002 1CH0000001,9999,\r\n1MA0000004");
    page->ButtonTestClick();
    EXPECT_EQ(page->selectionLines(), QStringList({ "38,1MA0000002,03010201,A,01", "38,1MA0000003,03010201,A,01" }));
    EXPECT_EQ(boxes(), QStringList({ "Quellon命題系統|下列題號不在選擇範圍內:1CH0000001,9999|64" }));
    messages.clear();
    // Picked by number: the picked grid shows the short number in place of the type, the candidate is ticked.
    EXPECT_EQ(column("StringGrid2", 0), QStringList({ "0000002", "0000003" }));
    EXPECT_EQ(grid("StringGrid1").cell(ColTick, candidateRow("1MA0000003")), QStringLiteral("V"));
    EXPECT_EQ(summary("38", 5), "2");

    // A file in Big5.
    QStringEncoder big5("Big5");
    ASSERT_TRUE(big5.isValid());
    // The full-width comma is no separator, so "1MA0000005，題號" stays one item, reported whole as
    // out of range.
    chosenFile = writeFile(QByteArray(big5.encode(QStringLiteral("1MA0000005，題號"))));
    page->ButtonTestClick();
    EXPECT_EQ(boxes(), QStringList({ "Quellon命題系統|下列題號不在選擇範圍內:1MA0000005，題號|64" }));
    messages.clear();
    chosenFile = writeFile(QByteArray(big5.encode(QStringLiteral("1MA0000005 0000006"))));
    page->ButtonTestClick();
    // 1MA0000005 and 0000006 join the two earlier picks, making four lines with no notice.
    EXPECT_EQ(page->selectionLines().size(), 4);
    EXPECT_TRUE(messages.shown.isEmpty());

    // A file of many numbers out of the range, each twice (once in small letters): the notice lists the first 50
    // and says how many there are.
    QStringList many;
    for (int i = 1; i <= 120; ++i)
        many << QStringLiteral("X%1").arg(i, 3, 10, QLatin1Char('0'));
    // Each of X001 to X120 appears in capitals and again in small letters. The notice still counts
    // 120, so repeats are matched without regard to case, and it lists X001 to X050 followed by
    // "…".
    chosenFile = writeFile((many.join(u',') + u',' + many.join(u' ').toLower()).toUtf8());
    page->ButtonTestClick();
    EXPECT_EQ(boxes(),
        QStringList { QStringLiteral("Quellon命題系統|下列題號不在選擇範圍內(共 120 個，列出前 50 個):")
            + many.first(50).join(u',') + QStringLiteral(",…|64") });
    messages.clear();

    // Splitting is on commas, blanks and tabs. Empty items are dropped, and "A" goes as a repeat
    // of "a", the first spelling being kept.
    EXPECT_EQ(NumberFile::numbers(QStringLiteral(" a,,b A\tc ,")), QStringList({ "a", "b", "c" }));
}

TEST_F(TForm32Test, NextHandsThePicksToTheTypeScorePage)
{
    prepare();
    // With nothing picked, Next only warns and stays on this page.
    page->ImageNextSClick();
    EXPECT_EQ(boxes(), QStringList({ "注意|請先選擇題目!|64" }));
    messages.clear();

    tick("1MA0000001");
    tick("1MA0000013");
    choose("ComboBoxQuesType", 5);
    tick("1MA0000067");
    page->HasMainQuesType = false;
    page->ImageNextSClick();
    EXPECT_FALSE(page->isVisible());
    EXPECT_TRUE(typeScore->isVisible());
    EXPECT_EQ(typeScore->range().ComposeMode, QStringLiteral("3"));
    EXPECT_EQ(typeScore->range().LessonList, mathRange().LessonList);
    EXPECT_EQ(typeScore->selectionLines(), page->selectionLines());
    // Exactly the two types picked, each with its count of questions and answers.
    const StringGridModel& types = typeScore->typeGrid()->grid();
    ASSERT_EQ(types.rowCount(), 3);
    EXPECT_EQ(types.cell(TypeGrid::ColTypeCode, 1), QStringLiteral("38"));
    EXPECT_EQ(types.cell(TypeGrid::ColQuesCount, 1), QStringLiteral("2"));
    EXPECT_EQ(types.cell(TypeGrid::ColAnsCount, 1), QStringLiteral("2"));
    EXPECT_EQ(types.cell(TypeGrid::ColTypeCode, 2), QStringLiteral("51"));
    EXPECT_EQ(types.cell(TypeGrid::ColQuesCount, 2), QStringLiteral("1"));
    typeScore->hide();
}

TEST_F(TForm32Test, MarkerFilesAndLeaving)
{
    prepare();
    // Without source.txt beside the program, the number-file button stays hidden and previews are
    // not fitted to width until ImageZoomOff is clicked.
    EXPECT_FALSE(page->findChild<QPushButton*>(QStringLiteral("ButtonTest"))->isVisible());
    EXPECT_FALSE(page->fitPreviewToWidth());
    EXPECT_TRUE(page->findChild<QToolButton*>(QStringLiteral("ImageZoomOff"))->isVisible());
    page->ImageZoomOffClick();
    EXPECT_TRUE(page->fitPreviewToWidth());
    page->LabelHelpClick();
    ASSERT_EQ(launcher->calls.size(), 1);
    EXPECT_TRUE(launcher->calls[0].target.endsWith(QStringLiteral("手動命題2.docx")));

    // ImageUpS shows the range page and hides this one; showing this page again hides the range
    // page.
    page->ImageUpSClick();
    EXPECT_TRUE(rangePage.isVisible());
    EXPECT_FALSE(page->isVisible());
    page->show();
    EXPECT_FALSE(rangePage.isVisible());
    page->ImageHomeClick();
    EXPECT_TRUE(menu.isVisible());

    // With source.txt beside the program the number-file button shows, and Exe/OLE.txt fits the previews.
    const QString own = m_root.filePath(QStringLiteral("own"));
    QDir().mkpath(own + QStringLiteral("/Exe"));
    QFile(own + QStringLiteral("/source.txt")).open(QIODevice::WriteOnly);
    QFile(own + QStringLiteral("/Exe/OLE.txt")).open(QIODevice::WriteOnly);
    QFile::link(sampleRoot() + QStringLiteral("/database"), own + QStringLiteral("/database"));
    context().setAppDir(own);
    TForm32 marked;
    marked.show();
    EXPECT_TRUE(marked.findChild<QPushButton*>(QStringLiteral("ButtonTest"))->isVisible());
    EXPECT_EQ(marked.findChild<QPushButton*>(QStringLiteral("ButtonTest"))->text(), QStringLiteral("題目編號檔"));
    EXPECT_TRUE(marked.fitPreviewToWidth());
}
