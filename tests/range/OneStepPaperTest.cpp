/*
 * Drives the one-step paper output through its pages on the sample bank. It tests the count dialog
 * TFormRangeA on its own, then the range page TFormRange and the type page TFormQUES2 writing
 * through the layout page TFormQUES4, a progress window and one shared paper type table. The
 * fixture wires these together with OutputLinks and LayoutPageLinks. It rebuilds them when a test
 * moves to an installation of its own, so the new pages open that bank. The context records every
 * message box, which tests answer in advance with answerNext before a click, and every document
 * handed to the desktop through its launcher. The tests check the texts of the boxes, the .docx
 * names left in the temporary folder and the names handed over, in order.
 */
#include "range/TFormRange.h"
#include "range/TFormRangeA.h"

#include "SampleBank.h"
#include "common/PaperTypeTable.h"
#include "common/TFormOutForm.h"
#include "common/TypeGridColumns.h"
#include "compose/TFormQUES2.h"
#include "paper/TFormQUES4.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/CheckTree.h"
#include "common/Database.h"
#include "platform/ui/PictureButton.h"
#include "platform/ui/StringGridModel.h"
#include "platform/ui/StringGridView.h"
#include "platform/word/WordApplication.h"
#include "support/FindControl.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

const QString kTitle = QStringLiteral("Quellon命題系統");
// Shown as the last box after each output in these tests that wrote a paper.
const QString kCloseWord = QStringLiteral("當試卷輸出完成後，如要再重新出題，請先關閉WORD程式。");
// Shown when a copy of a run cannot be drawn in full.
const QString kShortRange = QStringLiteral("因答案數量問題，此範圍不適合做自動出題；請考慮加大選擇範圍!");

// The dialog tests need nothing beyond the context's message recorder.
class TFormRangeATest : public TestContext
{
};

} // namespace

TEST_F(TFormRangeATest, ConfirmRefusesZeroAndMoreThanAvailable)
{
    struct Case
    {
        QString typed;
        QString message; ///< empty: accepted
        QString after; ///< the edit's text after the confirmation
    };
    // LabelAllCount is set to 30 below, so 31 is one over. An empty edit is refused like 0 and
    // left reading 0, while a refused 31 stays as typed.
    const Case cases[] = {
        { "", "出題數不可小於或等於0 !", "0" },
        { "0", "出題數不可小於或等於0 !", "0" },
        { "31", "出題數不可大於總題數！", "31" },
        { "30", "", "30" }, // as many as the range offers
        { "1", "", "1" },
    };
    for (const Case& c : cases) {
        TFormRangeA dialog;
        dialog.LabelAllCount->setText("30");
        dialog.EditCount->setText(c.typed);
        dialog.show();
        dialog.Image2Click();
        EXPECT_EQ(dialog.EditCount->text(), c.after);
        // An accepted count closes the dialog with Accepted; a refused one leaves it shown, with
        // result 0 and exactly one box.
        EXPECT_EQ(dialog.result(), c.message.isEmpty() ? QDialog::Accepted : 0) << c.typed.toStdString();
        EXPECT_EQ(dialog.isVisible(), !c.message.isEmpty());
        if (c.message.isEmpty()) {
            EXPECT_TRUE(messages.shown.isEmpty());
            EXPECT_EQ(dialog.count(), c.typed.toInt());
        } else {
            ASSERT_EQ(messages.shown.size(), 1);
            EXPECT_EQ(messages.shown[0].caption, kTitle);
            EXPECT_EQ(messages.shown[0].text, c.message);
            EXPECT_EQ(messages.shown[0].flags, 64);
        }
        // The recorder is shared by all cases, so it is emptied after each one.
        messages.clear();
    }
}

TEST_F(TFormRangeATest, EnterConfirmsAndEscCancels)
{
    struct Case
    {
        Qt::Key key;
        QString typed;
        int result;
        int boxes;
    };
    // Return with 12 accepts. Enter with 99, over the 30 available, is refused with one box and
    // keeps the dialog open. Escape rejects without a box.
    const Case cases[] = { { Qt::Key_Return, "12", QDialog::Accepted, 0 }, { Qt::Key_Enter, "99", 0, 1 },
        { Qt::Key_Escape, "12", QDialog::Rejected, 0 } };
    for (const Case& c : cases) {
        TFormRangeA dialog;
        dialog.LabelAllCount->setText("30");
        dialog.show();
        dialog.EditCount->setFocus();
        // The leading x is dropped, so the edit holds only the digits.
        QTest::keyClicks(dialog.EditCount, "x" + c.typed); // only digits are taken
        EXPECT_EQ(dialog.EditCount->text(), c.typed);
        QTest::keyClick(dialog.EditCount, c.key);
        EXPECT_EQ(dialog.result(), c.result) << c.typed.toStdString();
        EXPECT_EQ(messages.shown.size(), c.boxes);
        messages.clear();
    }
    // Even a dialog that was never shown caps the edit at six characters.
    TFormRangeA dialog;
    QTest::keyClicks(dialog.EditCount, "12345678");
    EXPECT_EQ(dialog.EditCount->text(), "123456");
}

namespace {

/// The range page with the layout page, progress window and paper type table it writes with, on the sample bank.
class OneStepPaperTest : public SampleBankTest
{
protected:
    void SetUp() override
    {
        SampleBankTest::SetUp();
        makePages();
    }
    void TearDown() override
    {
        // The range page holds links to openWords and the layout page, so it is destroyed first,
        // then the Word list, then the layout page.
        range.reset();
        openWords.clear();
        layout.reset();
        SampleBankTest::TearDown();
    }

    /// The range and layout pages, each with its own connection to the application folder's bank.
    void makePages()
    {
        // Same order as in TearDown, since useOwnInstallation calls this again over live pages.
        range.reset();
        openWords.clear();
        layout.reset();
        // Every check reads rows from 1, so row 0 is left out.
        table.setColCount(PaperTypeTable::ColumnCount);
        table.setRowCount(2);
        layout = std::make_unique<TFormQUES4>();
        layout->setPaperTypeTable(&table);
        LayoutPageLinks pageLinks;
        // The layout page reaches the progress window only through these two callbacks.
        pageLinks.showProgress = [this] { progress.show(); };
        pageLinks.stepProgress = [this] { progress.StepIt(); };
        layout->setLinks(pageLinks);
        // The range page writes through these links: the layout page, the progress window and the
        // list that takes the WordApplication objects of the output.
        links.layoutPage = layout.get();
        links.progress = &progress;
        links.openWords = &openWords;
        range = std::make_unique<TFormRange>();
        range->setMainMenu(&menu);
        range->setOneStepLinks(links);
    }

    /// An installation of the test's own, with new pages over it: its own bank and its own folder for the
    /// remedial lists that a mobile-marking paper writes; every other entry is the sample's, linked.
    void useOwnInstallation()
    {
        // The bank copy comes first, so that AppContext then names the test's own application
        // folder.
        useOwnDatabaseCopy();
        const QString own = AppContext::current().appDir();
        const QDir sample(sampleRoot());
        // Every sample entry except database and Exe is linked, so the bank stays the copy.
        for (const QFileInfo& entry : sample.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
            if (entry.fileName() != "database" && entry.fileName() != "Exe") {
                ASSERT_TRUE(QFile::link(entry.absoluteFilePath(), own + '/' + entry.fileName()));
            }
        }
        // Exe is rebuilt with package.nw as a real folder and its other entries linked; makePages
        // then gives new pages that open this bank.
        ASSERT_TRUE(QDir(own).mkpath("Exe/package.nw"));
        for (const QFileInfo& entry : QDir(sample.filePath("Exe")).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
            if (entry.fileName() != "package.nw") {
                ASSERT_TRUE(QFile::link(entry.absoluteFilePath(), own + "/Exe/" + entry.fileName()));
            }
        }
        makePages();
    }

    /// Once the first copy of a run is handed to the teacher, the subject's questions move out of every lesson
    /// of the range, so that the next copy's draw falls short. Records what the teacher had been handed and whether the progress
    /// window showed at that moment.
    void emptyTheRangeAfterTheFirstCopy()
    {
        // With an interval of 0, the timer checks on each pass of the event loop whether the
        // launcher has a call yet. Stopping it before the update makes the move happen once, at
        // the first handed document.
        emptying.setInterval(0);
        QObject::connect(&emptying, &QTimer::timeout, [this] {
            if (launcher->calls.isEmpty())
                return;
            emptying.stop();
            handedBeforeShortfall = handedDocuments();
            progressShownAtShortfall = progress.isVisible();
            // A separate connection to the bank file; LESN_NUM 9999 matches no lesson of the
            // range.
            db::Connection bank(DatabasePath());
            db::Query(bank, "UPDATE QuesMaster SET LESN_NUM = '9999' WHERE SUBJ_CODE = 'MA'").execSql();
        });
        emptying.start();
    }

    // Finds a child of the range page by its object name.
    template <class T> T* control(const char* name) { return findControl<T>(*range, name); }

    void openMathRange(const QString& mode)
    {
        range->ComposeMode = mode;
        // The window must be exposed before the clicks, which go to the tree's viewport at the
        // check box of each item.
        range->InitRangeSelection();
        range->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(range.get()));
        for (const char* caption : { "數學", "數學三上" }) {
            CheckTree* tree = control<CheckTree>("TreeView1");
            QTreeWidgetItem* item = nullptr;
            // The loop keeps the last item whose text matches: first the subject, then the book.
            for (QTreeWidgetItemIterator it(tree); *it; ++it) {
                if ((*it)->text(0) == QString::fromUtf8(caption))
                    item = *it;
            }
            ASSERT_NE(item, nullptr) << caption;
            tree->scrollToItem(item);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->checkBoxRect(item).center());
        }
        // LabelSAll is clicked after both check boxes.
        QTest::mouseClick(control<QWidget>("LabelSAll"), Qt::LeftButton);
    }

    /// Answers the question-count dialog when it shows: `count`, or Esc when empty.
    void answerDialog(const QString& count)
    {
        // The dialog is modal, so the single shot runs inside its event loop once it shows. It
        // records the proposed count and the available count before answering.
        QTimer::singleShot(0, [this, count] {
            auto* dialog = qobject_cast<TFormRangeA*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialogProposal = dialog->EditCount->text();
            dialogAvailable = dialog->LabelAllCount->text();
            // An empty count means Escape; otherwise the count is typed and Image2 is clicked,
            // which confirms as Image2Click does in the dialog tests.
            if (count.isEmpty()) {
                QTest::keyClick(dialog->EditCount, Qt::Key_Escape);
                return;
            }
            dialog->EditCount->setText(count);
            QTest::mouseClick(dialog->Image2, Qt::LeftButton);
        });
    }

    /// The documents in the temporary folder, by name.
    QStringList temporaryDocuments() const
    {
        QStringList names;
        // Names only, sorted, so tests can compare them with a fixed list.
        for (QDirIterator it(AppContext::current().tempDir(), { "*.docx" }, QDir::Files); it.hasNext();)
            names << QFileInfo(it.next()).fileName();
        names.sort();
        return names;
    }

    /// The names of the documents handed to the desktop, in order.
    QStringList handedDocuments() const
    {
        QStringList names;
        // Recorded in the order the documents were handed.
        for (const RecordingLauncher::Call& call : launcher->calls)
            names << QFileInfo(call.target).fileName();
        return names;
    }

    QStringList texts() const
    {
        QStringList out;
        for (const MessageRequest& r : messages.shown)
            out << r.text;
        return out;
    }

    QWidget menu;
    StringGridModel table;
    TFormOutForm progress;
    std::unique_ptr<TFormQUES4> layout;
    std::vector<std::unique_ptr<WordApplication>> openWords;
    OneStep::OutputLinks links;
    std::unique_ptr<TFormRange> range;
    QString dialogProposal;
    QString dialogAvailable;
    QTimer emptying;
    QStringList handedBeforeShortfall;
    bool progressShownAtShortfall = false;
};

} // namespace

TEST_F(OneStepPaperTest, QuickPaperWritesEachCopyWithItsDetailedAnswers)
{
    openMathRange("2");
    // Two copies of the paper, with the count dialog answered with 12.
    control<QComboBox>("ComboBoxCount")->setCurrentText("2");
    answerDialog("12");
    messages.answerNext(IdNo); // not one paper with the answers, for each copy
    messages.answerNext(IdNo);
    QTest::mouseClick(control<QToolButton>("ImageOut"), Qt::LeftButton);

    // The dialog proposes 20 and shows the range's count from LabelQCount as the available total.
    EXPECT_EQ(dialogProposal, "20");
    EXPECT_EQ(dialogAvailable, control<QLabel>("LabelQCount")->text());
    EXPECT_EQ(texts(), (QStringList { "題目答案是否合為一卷?", "題目答案是否合為一卷?", kCloseWord }));
    // Each copy in a Word of its own, the detailed answers first; the second copy's names are new ones.
    EXPECT_EQ(handedDocuments(),
        (QStringList {
            "1MA000001詳解卷.docx", "1MA000001題目卷.docx", "1MA000001詳解卷_1.docx", "1MA000001題目卷_1.docx" }));

    // The table of the last copy: the types that have questions, their counts adding up to the paper.
    int questions = 0;
    // Rows from 1 describe only types that got questions, with no score per question on a quick
    // paper, and their counts add up to the 12 asked.
    for (int row = 1; row < table.rowCount(); ++row) {
        EXPECT_NE(table.cell(PaperTypeTable::ColQuesCount, row), "0");
        EXPECT_EQ(table.cell(PaperTypeTable::ColScorePerQues, row), "");
        questions += table.cell(PaperTypeTable::ColQuesCount, row).toInt();
    }
    EXPECT_EQ(questions, 12);
    // MemoQuestion holds one line per drawn question.
    EXPECT_EQ(control<QPlainTextEdit>("MemoQuestion")->toPlainText().split('\n').size(), 12);
    // After the run the range page is back, ImageOut is enabled and the progress window is closed.
    EXPECT_TRUE(range->isVisible());
    EXPECT_TRUE(control<QToolButton>("ImageOut")->isEnabled());
    EXPECT_FALSE(progress.isVisible());
}

TEST_F(OneStepPaperTest, QuickPaperOfOneCombinedPaperOrOfAnswerCards)
{
    struct Case
    {
        QString mode;
        QStringList boxes;
        QStringList documents;
    };
    // Mode 2 answered Yes writes the one combined paper; mode 8 asks nothing but writes the two
    // answer-card papers.
    const Case cases[] = {
        { "2", { "題目答案是否合為一卷?", kCloseWord }, { "1MA000001題目答案卷.docx" } },
        // Mobile marking never asks and writes the two papers with the answer card.
        { "8", { kCloseWord }, { "1MA000001題目卷_答案卡.docx", "1MA000001題目答案卷_答案卡.docx" } },
    };
    for (const Case& c : cases) {
        openMathRange(c.mode);
        if (c.mode == "2")
            messages.answerNext(IdYes);
        answerDialog("10");
        // ImageNextClick with the button's name runs the same output as clicking it.
        range->ImageNextClick("ImageOut");
        EXPECT_EQ(texts(), c.boxes) << c.mode.toStdString();
        EXPECT_EQ(temporaryDocuments(), c.documents);
        // The layout page runs with the range page's ComposeMode.
        EXPECT_EQ(layout->Range.ComposeMode, c.mode);
        // Boxes and documents are cleared so that the next mode starts from nothing on the same
        // range page.
        messages.clear();
        for (const QString& name : temporaryDocuments())
            QFile::remove(AppContext::current().tempPath(name));
    }
}

TEST_F(OneStepPaperTest, QuickPaperEndsWithoutCountOrWhenCancelled)
{
    openMathRange("2");
    // Escape in the dialog ends the output without a box and enables ImageOut again.
    answerDialog(QString());
    range->ImageNextClick("ImageOut");
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_TRUE(control<QToolButton>("ImageOut")->isEnabled());

    // Without automatic-composition settings the range offers no question to a quick paper: no dialog.
    {
        // The block closes the test's own connection after deleting the settings. The range page's
        // connection is then closed and opened on DatabasePath(), so it reads the bank without
        // them.
        db::Connection connection(useOwnDatabaseCopy());
        db::Query(connection, "DELETE FROM CodeExamAutoSet").execSql();
    }
    range->connection().close();
    range->connection().setDatabasePath(DatabasePath());
    // The same selection now offers no question: the warning comes with no dialog and no document.
    range->ImageNextClick("ImageOut");
    EXPECT_EQ(texts(), QStringList { "此範圍無題數,請重新選擇!" });
    EXPECT_TRUE(control<QToolButton>("ImageOut")->isEnabled());
    EXPECT_TRUE(temporaryDocuments().isEmpty());
}

TEST_F(OneStepPaperTest, PracticeEntryWritesDetailedAnswersThenTheQuestionPaper)
{
    range->ComposeMode = "2";
    StringGridModel grid;
    grid.setColCount(9);
    grid.setRowCount(3);
    // Columns 5, 6 and 7 of each row carry the class term, lesson number and subject, and the
    // lists checked below are built from them.
    grid.setRowTexts(1, { "v", "1", "", "", "", "0301", "0101", "MA" });
    grid.setRowTexts(2, { "v", "2", "", "", "", "0302", "0102", "MA" });
    range->FromIntensify = true;
    range->IntensifyOutput(grid);

    // Class terms and lesson keys are quoted and joined in grid row order.
    EXPECT_EQ(range->ClassTermList, "'0301','0302'");
    EXPECT_EQ(range->LessonList, "'03010101','03020102'");
    EXPECT_EQ(range->SchoGrd, "1");
    // The practice entry asks no combine question, so only the closing notice shows.
    EXPECT_EQ(texts(), QStringList { kCloseWord });
    // Ten questions, handed as the detailed answers first and then the question paper, with every
    // type scored 10 per question.
    EXPECT_EQ(layout->MemoQuestion.size(), 10);
    EXPECT_EQ(handedDocuments(), (QStringList { "1MA000001詳解卷.docx", "1MA000001題目卷.docx" }));
    for (int row = 1; row < table.rowCount(); ++row)
        EXPECT_EQ(table.cell(PaperTypeTable::ColScorePerQues, row), "10");
}

TEST_F(OneStepPaperTest, RemedialFilesThatNameNoPaper)
{
    // The bank copy gives the test its own application folder, so the remedial files are written
    // outside the sample.
    useOwnDatabaseCopy();
    const QString folder = AppContext::current().appDir() + "/Exe/package.nw/cor_data/";
    QDir().mkpath(folder);
    // Writes raw bytes. Lines end with CRLF; the first line holds the subject and the others the
    // book lines.
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(folder + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write("empty.cor", "");
    write("nobook.cor", "MA\r\n");
    write("badlines.cor", "MA\r\n031;0101\r\n0 31,01\r\n");
    write("digits.cor", "12\r\n031,0101\r\n");
    write("unknown.cor", "XY\r\n031,0101\r\n");
    write("short.cor", "MA\r\n031,0102\r\n");
    // Neither a link (here to a file outside the folder) nor a FIFO is read: the FIFO would wait for a writer forever.
    write("../outside.cor", "MA\r\n031,0102\r\n");
    ASSERT_TRUE(QFile::link(folder + "../outside.cor", folder + "link.cor"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + "fifo.cor").constData(), 0600), 0);
    // A new range page, made after the files exist, with the output links but no main menu.
    range = std::make_unique<TFormRange>();
    range->setOneStepLinks(links);

    struct Case
    {
        QString argument;
        QString caption;
        QString text;
    };
    // Missing, empty, outside-the-folder, linked and FIFO files all fail to open, with the
    // argument named. A subject with no valid book line is reported as having no book. A subject
    // of digits or an unknown one gives the system data error under kTitle. A range too small to
    // draw in full gives the shortfall warning.
    const Case cases[] = {
        { "missing.cor", "錯誤", "無法開啟補救分析檔案:missing.cor" },
        { "empty.cor", "錯誤", "無法開啟補救分析檔案:empty.cor" },
        { "../database/x.cor", "錯誤", "無法開啟補救分析檔案:../database/x.cor" },
        { "link.cor", "錯誤", "無法開啟補救分析檔案:link.cor" },
        { "fifo.cor", "錯誤", "無法開啟補救分析檔案:fifo.cor" },
        { "nobook.cor", "錯誤", "補救分析檔案無冊別" },
        { "badlines.cor", "錯誤", "補救分析檔案無冊別" },
        { "digits.cor", kTitle, "讀取系統資料有誤!" },
        { "unknown.cor", kTitle, "讀取系統資料有誤!" },
        { "short.cor", kTitle, "因答案數量問題，此範圍不適合做自動出題；請考慮加大選擇範圍!" },
    };
    for (const Case& c : cases) {
        range->CommandLineArg = c.argument;
        range->FromRemedyFile = true;
        range->RemedyOutput();
        ASSERT_EQ(messages.shown.size(), 1) << c.argument.toStdString();
        EXPECT_EQ(messages.shown[0].caption, c.caption);
        EXPECT_EQ(messages.shown[0].text, c.text);
        // Whatever the error, the range page stays hidden, and after all cases no document has
        // been written.
        EXPECT_FALSE(range->isVisible());
        messages.clear();
    }
    EXPECT_TRUE(temporaryDocuments().isEmpty());
}

TEST_F(OneStepPaperTest, TypePageWritesThePaperDrawnThere)
{
    // The type page on its own, on a range of four math lesson keys.
    TFormQUES2 page;
    page.setOneStepLinks(links);
    page.range().ComposeMode = "2";
    page.range().SchoGrd = "1";
    page.range().SubjCode = "MA";
    page.range().LessonList = "'03010101','03010102','03010201','03010202'";
    page.FillTypeGrid();
    page.show();
    StringGridModel& grid = page.typeGrid()->grid();
    // The first type row is type 38. Three questions are picked there and scored 5 in both score
    // columns, so the total is 15.
    ASSERT_EQ(grid.cell(TypeGrid::ColTypeCode, 1), "38");
    grid.setCell(TypeGrid::ColQuesCount, 1, "3");
    page.PickTypeQuestions(TypeGrid::ColQuesCount, 1, std::nullopt);
    grid.setCell(TypeGrid::ColScorePerQues, 1, "5");
    grid.setCell(TypeGrid::ColInputScorePerQues, 1, "5");
    page.RecalcTotals();
    ASSERT_EQ(page.selectionLines().size(), 3);
    ASSERT_EQ(page.findChild<QLineEdit*>("EditScore")->text(), "15");
    const QStringList before = page.selectionLines();
    // The layout page is told this question paper name was written before, so the run must take
    // another name for it.
    layout->MemoFileList = QStringList { AppContext::current().tempPath("1MA000001題目卷.docx") };

    struct Case
    {
        int answer;
        QStringList documents;
    };
    const Case cases[] = {
        { IdYes, { "1MA000001題目答案卷.docx" } },
        // The question paper first, then the detailed answers; a name written before in the run is not taken again.
        { IdNo, { "1MA000001題目卷_1.docx", "1MA000001詳解卷.docx" } },
    };
    for (const Case& c : cases) {
        // 15 is not 100, so the page asks about that first; the second answer is for the combine
        // question.
        messages.answerNext(IdYes); // the total is not 100
        messages.answerNext(c.answer);
        page.Image24Click();
        EXPECT_EQ(texts(), (QStringList { "您確定配分不是100分?", "題目答案是否合為一卷?", kCloseWord }));
        EXPECT_EQ(handedDocuments(), c.documents);
        // Handed calls are cleared between cases, as are the boxes and documents.
        launcher->calls.clear();
        for (const QString& name : temporaryDocuments())
            QFile::remove(AppContext::current().tempPath(name));
        messages.clear();
    }
    // Output leaves the page's selection as it was drawn.
    EXPECT_EQ(page.selectionLines(), before);
    // The table's data row copies the type grid row: the type's name twice, the count 3, the score
    // 5, and the grid's own pick, answer and main type columns.
    EXPECT_EQ(table.rowTexts(1),
        (QStringList { "選擇題", "選擇題", "3", grid.cell(TypeGrid::ColAnsCount, 1), "38",
            grid.cell(TypeGrid::ColPickQuesA, 1), grid.cell(TypeGrid::ColPickQuesB, 1),
            grid.cell(TypeGrid::ColPickQuesC, 1), grid.cell(TypeGrid::ColPickAnsA, 1),
            grid.cell(TypeGrid::ColPickAnsB, 1), grid.cell(TypeGrid::ColPickAnsC, 1), "5", "",
            grid.cell(TypeGrid::ColMainTypeCode, 1), grid.cell(TypeGrid::ColPickQuesD, 1),
            grid.cell(TypeGrid::ColPickAnsD, 1) }));
    // Two rows: row 0 and the one type with questions.
    EXPECT_EQ(table.rowCount(), 2);
    EXPECT_TRUE(page.isVisible());

    // The refusals come before anything is written.
    struct Refusal
    {
        QString mode;
        int lines;
        QString text;
    };
    // With no lines, mode 2 asks for a count; in mode 8, 71 lines exceed the 70 it allows.
    const Refusal refusals[] = { { "2", 0, "請輸入選題數!" }, { "8", 71, "選擇的題目數不可超過 70 題!" } };
    for (const Refusal& r : refusals) {
        page.range().ComposeMode = r.mode;
        QStringList lines;
        // Lines in the page's form: type, question number padded to seven digits, lesson key,
        // difficulty and answer count.
        for (int i = 0; i < r.lines; ++i)
            lines << QStringLiteral("38,1MA%1,03010101,A,01").arg(i, 7, 10, QLatin1Char('0'));
        page.setSelectionLines(lines);
        page.Image24Click();
        EXPECT_EQ(texts(), QStringList { r.text });
        messages.clear();
    }
    EXPECT_TRUE(temporaryDocuments().isEmpty());
}

// Mobile marking takes up to 70 questions: 70 give the question paper and the question-and-answer paper with
// their answer cards, 71 are refused before anything is written.
TEST_F(OneStepPaperTest, TypePageWritesSeventyQuestionsOnAnswerCards)
{
    // Needs an installation of its own because a mode-8 paper writes remedial lists into
    // Exe/package.nw.
    useOwnInstallation();
    TFormQUES2 page;
    page.setOneStepLinks(links);
    page.range().ComposeMode = "2";
    page.range().SchoGrd = "1";
    page.range().SubjCode = "MA";
    QStringList lessons;
    // Every MA lesson key of the bank, quoted, read through the layout page's connection.
    db::Query keys(layout->connection(),
        "SELECT DISTINCT CLASS_TERM || LESN_NUM FROM QuesMaster WHERE SUBJ_CODE = 'MA' ORDER BY 1");
    for (keys.open(); !keys.eof(); keys.next())
        lessons << "'" + keys.fieldStringAt(0) + "'";
    page.range().LessonList = lessons.join(',');
    page.FillTypeGrid();
    page.show();
    // Every question of the first types, up to 70.
    StringGridModel& grid = page.typeGrid()->grid();
    int drawn = 0;
    // Each type takes all its available questions until 70 are drawn; the last type taken gets
    // only what is left.
    for (int row = 1; row < grid.rowCount() && drawn < 70; ++row) {
        const int count = std::min(grid.cell(TypeGrid::ColAvailQues, row).toInt(), 70 - drawn);
        grid.setCell(TypeGrid::ColQuesCount, row, QString::number(count));
        page.PickTypeQuestions(TypeGrid::ColQuesCount, row, std::nullopt);
        drawn += count;
    }
    page.RecalcTotals();
    const QStringList seventy = page.selectionLines();
    ASSERT_EQ(seventy.size(), 70);
    // The questions are drawn in mode 2 and written in mode 8.
    page.range().ComposeMode = "8";

    // The only box before writing asks about scoring nothing.
    messages.answerNext(IdYes); // no scores
    page.Image24Click();
    EXPECT_EQ(texts(), (QStringList { "您確定不配分?", kCloseWord }));
    const QStringList cards { "1MA000001題目卷_答案卡.docx", "1MA000001題目答案卷_答案卡.docx" };
    EXPECT_EQ(handedDocuments(), cards);
    EXPECT_EQ(temporaryDocuments(), cards);
    // The layout page receives exactly the seventy lines, and the type page keeps them.
    EXPECT_EQ(layout->MemoQuestion, seventy);
    EXPECT_EQ(page.selectionLines(), seventy);
    for (const QString& name : temporaryDocuments())
        QFile::remove(AppContext::current().tempPath(name));
    messages.clear();

    // One more line makes 71, which is refused before any document is written.
    page.setSelectionLines(seventy + QStringList { "11,1MA9999999,03010101,A,01" });
    page.Image24Click();
    EXPECT_EQ(texts(), QStringList { "選擇的題目數不可超過 70 題!" });
    EXPECT_TRUE(temporaryDocuments().isEmpty());
}

// A quick paper of two copies whose second copy falls short: the first copy stays open for the teacher, the
// progress window closes, the range page comes back and the closing notice follows the warning.
TEST_F(OneStepPaperTest, QuickPaperWhoseSecondCopyFallsShortKeepsTheFirst)
{
    useOwnInstallation();
    openMathRange("2");
    control<QComboBox>("ComboBoxCount")->setCurrentText("2");
    // The timer moves the questions out once the first copy has been handed.
    emptyTheRangeAfterTheFirstCopy();
    answerDialog("10");
    messages.answerNext(IdYes); // one paper with the answers
    range->ImageNextClick("ImageOut");

    // The warning comes between the combine question and the closing notice. The progress window
    // was showing when the shortfall struck and is closed afterwards.
    EXPECT_EQ(texts(), (QStringList { "題目答案是否合為一卷?", kShortRange, kCloseWord }));
    EXPECT_TRUE(progressShownAtShortfall);
    EXPECT_FALSE(progress.isVisible());
    EXPECT_TRUE(range->isVisible());
    EXPECT_TRUE(control<QToolButton>("ImageOut")->isEnabled());
    // Only the first copy's combined paper was written and handed.
    EXPECT_EQ(handedBeforeShortfall, QStringList { "1MA000001題目答案卷.docx" });
    EXPECT_EQ(handedDocuments(), handedBeforeShortfall);
    EXPECT_EQ(temporaryDocuments(), handedBeforeShortfall);
}

// Direct output of two copies whose second copy falls short: the progress window closes, the first copy's
// question paper is opened again for the teacher, the range page comes back and the closing notice follows.
TEST_F(OneStepPaperTest, DirectOutputWhoseSecondCopyFallsShortOpensTheFirst)
{
    useOwnInstallation();
    // No range is opened here, because the practice entry brings its own lessons.
    range->ComposeMode = "2";
    control<QComboBox>("ComboBoxCount")->setCurrentText("2");
    StringGridModel grid;
    grid.setColCount(9);
    grid.setRowCount(3);
    grid.setRowTexts(1, { "v", "1", "", "", "", "0301", "0101", "MA" });
    grid.setRowTexts(2, { "v", "2", "", "", "", "0302", "0102", "MA" });
    emptyTheRangeAfterTheFirstCopy();
    range->FromIntensify = true;
    range->IntensifyOutput(grid);

    EXPECT_EQ(texts(), (QStringList { kShortRange, kCloseWord }));
    EXPECT_TRUE(progressShownAtShortfall);
    EXPECT_FALSE(progress.isVisible());
    EXPECT_TRUE(range->isVisible());
    EXPECT_EQ(handedBeforeShortfall, (QStringList { "1MA000001詳解卷.docx", "1MA000001題目卷.docx" }));
    // After the shortfall, the first copy's question paper is handed a second time, and no
    // document of the second copy is left.
    EXPECT_EQ(handedDocuments(), handedBeforeShortfall + QStringList { "1MA000001題目卷.docx" });
    EXPECT_EQ(temporaryDocuments(), (QStringList { "1MA000001詳解卷.docx", "1MA000001題目卷.docx" }));
}
