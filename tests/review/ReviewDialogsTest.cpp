/*
 * Exercises the review page's two dialogs over the sample installation. The first is the keyword
 * search dialog TFormQUES3a, whose grid marks found questions already on the paper and reports
 * tick changes. The second is the paper preview TFormQUES3Prev, which pages the lines of
 * MemoQuestion twenty at a time under headings taken from MemoList and moves deleted lines to
 * MemoDelQuestion. Both fixtures build on ReviewFixture, so the review page is open and wired to a
 * real type/score page before each test. The last two tests lay out every sample question document
 * through a PreviewCache and check its text, pictures, table and fraction.
 */
#include "ReviewFixture.h"

#include "common/Database.h"
#include "common/PaperTypeTable.h"
#include "common/TextHelpers.h"
#include "compose/TFormQUES2.h"
#include "paper/QuestionInsertion.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/preview/DocumentPreview.h"
#include "platform/preview/DocumentView.h"
#include "platform/preview/PreviewCache.h"
#include "platform/preview/PreviewLayout.h"
#include "platform/ui/StringGridModel.h"
#include "platform/ui/StringGridView.h"
#include "platform/word/model/DocModel.h"
#include "platform/word/model/DocxReader.h"
#include "review/TFormQUES3.h"
#include "review/TFormQUES3Prev.h"
#include "review/TFormQUES3a.h"
#include "support/QtPrinters.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QToolButton>

namespace {

// Search dialog fixture: the review page is opened with types 38 and 31 and one selected question
// of each, and the dialog is built on that page.
class TFormQUES3aTest : public ReviewFixture
{
protected:
    void SetUp() override
    {
        ReviewFixture::SetUp();
        // Selection lines are read by ReviewFixture::open as type (field 1), difficulty letter
        // (field 4) and answer count (field 5). Question 1MA0000001 is on the paper, so the search
        // must mark it.
        open({ QStringLiteral("38,選擇題"), QStringLiteral("31,填充題") },
            { QStringLiteral("38,1MA0000001,03010201,A,01"), QStringLiteral("31,1MA0000033,03010101,A,01") });
        dialog = std::make_unique<TFormQUES3a>(page.get());
        dialog->range() = MathRange();
        // The owner is the page together with the type/score page's connection; both belong to the
        // base fixture and outlive the dialog.
        dialog->setOwner(page.get(), &typeScore->connection());
    }
    void TearDown() override
    {
        // The dialog is dropped before the base TearDown resets the page it was built with.
        dialog.reset();
        ReviewFixture::TearDown();
    }
    StringGridModel& grid() { return dialog->grid()->grid(); }
    // Row 0 is the header, so the search starts at 1. A result of -1 means the number is not in
    // the grid, which callers catch with ASSERT_GT or by clicking nothing useful.
    int rowOf(const char* number)
    {
        for (int row = 1; row < grid().rowCount(); ++row) {
            if (grid().cell(TFormQUES3a::ColQuesNo, row) == QLatin1String(number))
                return row;
        }
        return -1;
    }
    void clickCell(int col, int row)
    {
        StringGridView* view = dialog->grid();
        // Scrolls first because a row outside the viewport has no usable visual rect, and the
        // click would miss the cell.
        view->scrollTo(view->grid().index(row, col));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->grid().index(row, col)).center());
    }

    std::unique_ptr<TFormQUES3a> dialog;
};

} // namespace

TEST_F(TFormQUES3aTest, FindsTheQuestionsOfThePapersTypesAndMarksThoseOnThePaper)
{
    dialog->setKeyword(QStringLiteral("的答案是多少"));
    ASSERT_TRUE(dialog->SearchKeyword(QStringLiteral("的答案是多少")));
    // The search covers exactly the paper's two types, quoted and comma separated in type table
    // order, in the same style as the range's lesson list.
    EXPECT_EQ(dialog->searchTypeList(), QStringLiteral("'38','31'"));
    const int first = rowOf("1MA0000001");
    ASSERT_GT(first, 0);
    // 1MA0000001 is on the paper, so it starts ticked as well as found, and shows its type name,
    // difficulty and lesson key from the bank.
    EXPECT_EQ(grid().cell(TFormQUES3a::ColTick, first), QStringLiteral("V"));
    EXPECT_EQ(grid().cell(TFormQUES3a::ColFound, first), QStringLiteral("V"));
    EXPECT_EQ(grid().cell(TFormQUES3a::ColType, first), QStringLiteral("選擇題"));
    EXPECT_EQ(grid().cell(TFormQUES3a::ColDifficulty, first), QStringLiteral("易"));
    EXPECT_EQ(grid().cell(TFormQUES3a::ColLessonKey, first), QStringLiteral("03010201"));
    EXPECT_TRUE(grid().cell(TFormQUES3a::ColDoc, first).endsWith(QStringLiteral("/03010201/1MA0000001.docx")));
    // Marks set by the search itself are not changes; only clicks produce them.
    EXPECT_TRUE(dialog->changes().empty());

    // The box column ticks and unticks; a row ticked and unticked again is not reported.
    dialog->show();
    // Clicks need an exposed window so that cells have on-screen rects.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    const int second = rowOf("1MA0000002");
    // Unticking the paper's question reports a removal. Ticking 1MA0000002 reports an addition
    // carrying answer count 1, difficulty A and type 38.
    clickCell(TFormQUES3a::ColTick, first);
    clickCell(TFormQUES3a::ColTick, second);
    const int third = rowOf("1MA0000003");
    clickCell(TFormQUES3a::ColTick, third);
    // Ticking and unticking 1MA0000003 cancels out, so only two changes remain, in click order.
    clickCell(TFormQUES3a::ColTick, third);
    const std::vector<SearchChange> changes = dialog->changes();
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_FALSE(changes[0].add);
    EXPECT_EQ(changes[0].quesNo, QStringLiteral("1MA0000001"));
    EXPECT_TRUE(changes[1].add);
    EXPECT_EQ(changes[1].quesNo, QStringLiteral("1MA0000002"));
    EXPECT_EQ(changes[1].ansNum, QStringLiteral("1"));
    EXPECT_EQ(changes[1].difficulty, QStringLiteral("A"));
    EXPECT_EQ(changes[1].type, QStringLiteral("38"));

    // Another column shows the question's document; searching again drops the changed ticks.
    auto* documentPreview = dialog->findChild<DocumentPreview*>(QStringLiteral("ScrollBox1"));
    // Clicking the text column of a row loads that row's document into the ScrollBox1 preview.
    clickCell(TFormQUES3a::ColText, second);
    EXPECT_TRUE(documentPreview->hasDocument());
    // A new search rebuilds the grid, so the two pending changes are gone.
    dialog->LabelSearchClick();
    EXPECT_TRUE(dialog->changes().empty());
    EXPECT_TRUE(messages.shown.isEmpty());
}

// A question found that the outputs would leave out says why in the place of its preview.
TEST_F(TFormQUES3aTest, AFoundQuestionTheOutputsLeaveOutSaysWhy)
{
    // A copied question folder keeps the rewritten document out of the sample bank; the helper
    // also clears the shared preview cache.
    dialog->range() = withOwnQuestionFolder();
    const QString document = dialog->range().QuesDocPath + QStringLiteral("03010201/1MA0000002.docx");
    // Replaces 1MA0000002's document with a fixture the outputs reject. The assertion on
    // documentProblem makes sure the case really is a rejected one.
    writeQuestionDocument(
        QStringLiteral("docx-corpus/parts-question-twice.docx"), document, QStringLiteral("1MA0000002"));
    const auto problem = QuestionInsertion::documentProblem(document, QStringLiteral("1MA0000002"));
    ASSERT_TRUE(problem);
    dialog->setKeyword(QStringLiteral("的答案是多少"));
    ASSERT_TRUE(dialog->SearchKeyword(QStringLiteral("的答案是多少")));
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    const auto* documentPreview = dialog->findChild<DocumentPreview*>(QStringLiteral("ScrollBox1"));
    clickCell(TFormQUES3a::ColText, rowOf("1MA0000002"));
    // The preview text joins laid-out lines without separators, so the expected message has its
    // line breaks removed.
    EXPECT_EQ(shownText(*documentPreview->view()), problem->message(document).remove(u'\n'));
    clickCell(TFormQUES3a::ColText, rowOf("1MA0000003"));
    // The next, sound row shows its own document, so the problem message does not carry over to
    // it.
    EXPECT_FALSE(shownText(*documentPreview->view()).startsWith(QStringLiteral("題目檔案")));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(TFormQUES3aTest, NothingFoundTellsTheTeacher)
{
    dialog->setKeyword(QStringLiteral("50%"));
    // A keyword with no match returns false and shows exactly one box, recorded as
    // caption|text|flags.
    EXPECT_FALSE(dialog->SearchKeyword(QStringLiteral("50%")));
    EXPECT_EQ(boxes(), QStringList({ "檢查|找不到資料, 請重新輸入!|64" }));
    messages.clear();
    // An empty keyword searches nothing and says nothing.
    dialog->setKeyword(QString());
    EXPECT_FALSE(dialog->SearchKeyword(QString()));
    EXPECT_TRUE(messages.shown.isEmpty());
}

namespace {

// Preview fixture: fill hands the dialog 41 question lines over three pages and shows it.
class TFormQUES3PrevTest : public ReviewFixture
{
protected:
    /// 41 questions: 15 of type 11 and 10 of type 12 under one heading, 15 of 21, 1 of 41.
    void fill()
    {
        // Builds n lines of one type, numbered upward from `from` as seven-digit question numbers,
        // all with lesson 03010201, level A and answer count 01.
        const auto lines = [](const char* type, int from, int n) {
            QStringList out;
            for (int i = 0; i < n; ++i)
                out << QStringLiteral("%1,1MA%2,03010201,A,01").arg(QString::fromLatin1(type)).arg(from + i, 7, 10, QLatin1Char('0'));
            return out;
        };
        preview->QuesDocPath = MathRange().QuesDocPath;
        // Entries are type, name and heading. Types 11 and 12 share a heading, so they are
        // numbered together under one heading.
        preview->MemoList = { QStringLiteral("11,選擇題,基本題"), QStringLiteral("12,是非題,基本題"),
            QStringLiteral("21,計算題,計算題"), QStringLiteral("41,應用題,應用題") };
        // Questions 1 to 32 of the sample are documents of the lesson folders below; the folder of each comes
        // from the bank, whatever the line says.
        preview->MemoQuestion = lines("11", 1, 15) + lines("12", 16, 10) + lines("21", 26, 15) + lines("41", 41, 1);
        preview->MemoDelQuestion.clear();
        // Starts on page 1 of 3: 41 lines at twenty per page.
        preview->setPages(1, 3);
        preview->OwnerForm = page.get();
        preview->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(preview.get()));
    }
    QStringList headingTexts()
    {
        QStringList out;
        for (QLabel* label : preview->headings())
            out << label->text();
        return out;
    }
    QStringList numbers()
    {
        QStringList out;
        for (QCheckBox* box : preview->tickBoxes())
            out << box->text();
        return out;
    }
    void SetUp() override
    {
        ReviewFixture::SetUp();
        // The preview is expected to take the page's size, so the page is given a known size
        // before the dialog is filled.
        page->resize(900, 700);
    }
};

} // namespace

TEST_F(TFormQUES3PrevTest, PagesOfTwentyWithHeadingsAndNumbersOfTheWholePaper)
{
    fill();
    EXPECT_EQ(preview->size(), page->size());
    // Page 1 holds questions 1 to 20, all of types 11 and 12, under their one shared heading.
    EXPECT_EQ(headingTexts(), QStringList({ "一、基本題" }));
    ASSERT_EQ(numbers().size(), 20);
    EXPECT_EQ(numbers().front(), QStringLiteral("1."));
    EXPECT_EQ(numbers().back(), QStringLiteral("20."));

    preview->ButtonNextClick();
    EXPECT_EQ(preview->page(), 2);
    // Type 12 goes on from page 1 under the heading placed there; 21 starts its own.
    EXPECT_EQ(headingTexts(), QStringList({ "二、計算題" }));
    EXPECT_EQ(numbers().front(), QStringLiteral("21."));
    EXPECT_EQ(numbers()[5], QStringLiteral("1."));

    preview->ButtonLastClick();
    EXPECT_EQ(preview->page(), 3);
    EXPECT_EQ(headingTexts(), QStringList({ "三、應用題" }));
    EXPECT_EQ(numbers(), QStringList({ "1." }));
    preview->ButtonNextClick(); // on the last page nothing happens
    EXPECT_EQ(preview->page(), 3);

    // Deleting the last page's only question moves to the new last page.
    preview->Image3Click();
    preview->Image7Click();
    EXPECT_EQ(preview->pageCount(), 2);
    EXPECT_EQ(preview->page(), 2);
    // The deleted line moves whole into MemoDelQuestion, leaving 40 lines in MemoQuestion.
    EXPECT_EQ(preview->MemoDelQuestion, QStringList({ "41,1MA0000041,03010201,A,01" }));
    EXPECT_EQ(preview->MemoQuestion.size(), 40);

    // Inverting the ticks of page 1, then deleting: page 1 is rebuilt with what follows.
    preview->ButtonFirstClick();
    preview->tickBoxes()[0]->setChecked(true);
    preview->Image2Click();
    preview->Image10Click();
    preview->tickBoxes()[0]->setChecked(true);
    preview->tickBoxes()[2]->setChecked(true);
    preview->Image7Click();
    // Only boxes 0 and 2 end up deleted. MemoDelQuestion gains question 3 and then question 1
    // after the earlier deletion, so ticked lines are appended from the last box back.
    EXPECT_EQ(preview->MemoDelQuestion.mid(1), QStringList({ "11,1MA0000003,03010201,A,01", "11,1MA0000001,03010201,A,01" }));
    EXPECT_EQ(numbers().front(), QStringLiteral("1."));
    // Page 1 is rebuilt from the remaining lines, so 1MA0000002 now leads the paper and is
    // numbered 1.
    EXPECT_EQ(preview->MemoQuestion.front(), QStringLiteral("11,1MA0000002,03010201,A,01"));
    preview->reject();
}

TEST_F(TFormQUES3PrevTest, AQuestionWhoseFileCannotBeReadSaysSoOnThePage)
{
    // A question folder of its own: question 1 as the bank has it, question 2 an empty file.
    const QString bank = MathRange().QuesDocPath;
    const QString folder = m_root.filePath(QStringLiteral("docs")) + QLatin1Char('/');
    QString unreadable;
    // The first name is copied unchanged and the second gets an empty file at the same relative
    // path, so only question 2 fails to read. `unreadable` is empty only on the first pass and
    // ends as the empty file's path.
    for (const QString& name : { QStringLiteral("1MA0000001.docx"), QStringLiteral("1MA0000002.docx") }) {
        // The document is located by name under the bank, because its lesson folder comes from the
        // bank and not from the line.
        QDirIterator it(bank, { name }, QDir::Files, QDirIterator::Subdirectories);
        ASSERT_TRUE(it.hasNext()) << name.toStdString();
        const QString relative = QDir(bank).relativeFilePath(it.next());
        const QString copy = folder + relative;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(copy).path()));
        if (unreadable.isEmpty()) {
            ASSERT_TRUE(QFile::copy(bank + relative, copy));
            unreadable = copy; // the next one
            continue;
        }
        QFile empty(copy);
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
        unreadable = copy;
    }
    preview->QuesDocPath = folder;
    preview->MemoList = { QStringLiteral("11,選擇題,基本題") };
    preview->MemoQuestion = { QStringLiteral("11,1MA0000001,03010201,A,01"), QStringLiteral("11,1MA0000002,03010201,A,01") };
    preview->MemoDelQuestion.clear();
    preview->setPages(1, 1);
    preview->OwnerForm = page.get();
    preview->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview.get()));
    ASSERT_EQ(numbers(), QStringList({ "1.", "2." }));

    // The second question's place says why it is not shown, in the words of the paper outputs.
    const QList<DocumentView*> views = preview->findChildren<DocumentView*>();
    ASSERT_EQ(views.size(), 2);
    QString reason;
    // Reads the empty file with the insertion limits to get the reason text that must follow the
    // path on the page.
    EXPECT_FALSE(DocxReader::read(unreadable, &reason, DocxLimits::forInsertion()));
    ASSERT_TRUE(views[1]->hasDocument());
    QStringList lines;
    for (const PreviewTextLine& line : views[1]->document()->textLines())
        lines << line.text;
    EXPECT_EQ(lines.join(QString()), QStringLiteral("題目檔案無法讀取:") + unreadable + reason);
    // The message view must have room to be read: taller than 30 and wider than 300 pixels.
    EXPECT_GT(views[1]->height(), 30);
    EXPECT_GT(views[1]->width(), 300);
    preview->reject();
}

TEST_F(TFormQUES3PrevTest, DeletingEveryQuestionLeavesAnEmptyPaper)
{
    fill();
    // Each pass empties the current page. After three passes the paper is at page 0 of 0, with all
    // 41 lines in MemoDelQuestion.
    for (int i = 0; i < 3; ++i) {
        preview->Image3Click();
        preview->Image7Click();
    }
    EXPECT_EQ(preview->page(), 0);
    EXPECT_EQ(preview->pageCount(), 0);
    EXPECT_TRUE(preview->MemoQuestion.isEmpty());
    EXPECT_EQ(preview->MemoDelQuestion.size(), 41);
    EXPECT_TRUE(preview->tickBoxes().empty());
    // Going up from an empty paper leaves the page at 0.
    preview->ButtonUpClick();
    EXPECT_EQ(preview->page(), 0);
    preview->reject();
}

TEST_F(TFormQUES3PrevTest, AddingQuestionsClosesWithoutChanges)
{
    fill();
    // The Image11 control closes the dialog as rejected.
    preview->findChild<QToolButton*>(QStringLiteral("Image11"))->click();
    EXPECT_EQ(preview->result(), QDialog::Rejected);
    EXPECT_FALSE(preview->isVisible());
}

/// Every question document of the sample installation shows: its text in the laid-out lines, its pictures
/// drawn, its table and its fractions.
TEST_F(ReviewFixture, EverySampleQuestionShowsInThePreview)
{
    db::Connection bank(DatabasePath());
    // Walks every question in the sample bank joined with its detail record of sequence 0001.
    db::Query query(bank,
        QStringLiteral("SELECT M.QUES_NO, M.SCHO_GRD, M.SUBJ_CODE, M.CLASS_TERM || M.LESN_NUM AS lesson, D.QUES_DETL"
                       " FROM QuesMaster M JOIN QuesDetail D ON D.QUES_NO = M.QUES_NO AND D.DATA_SEQ = '0001'"));
    query.open();
    int shown = 0;
    int withPicture = 0;
    PreviewCache cache;
    for (; !query.eof(); query.next()) {
        const QString number = query.fieldString(QStringLiteral("QUES_NO"));
        // Document path: the grade and subject folder, then class term plus lesson number as the
        // lesson folder, then the question number with .docx.
        const QString path = QuesDocFolder(sampleRoot(), query.fieldString(QStringLiteral("SCHO_GRD")),
                                 query.fieldString(QStringLiteral("SUBJ_CODE")))
            + query.fieldString(QStringLiteral("lesson")) + QLatin1Char('/') + number + QStringLiteral(".docx");
        SCOPED_TRACE(path.toStdString());
        QString error;
        // layout reports failure through `error`. Every question must lay out with no error and
        // with some content.
        const auto layout = cache.layout(path, {}, &error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        ASSERT_FALSE(layout->isEmpty());
        QString all;
        for (const PreviewTextLine& line : layout->textLines())
            all += line.text;
        // The first line of the question's text (up to its first choice or line) is laid out.
        const QString detail = query.fieldString(QStringLiteral("QUES_DETL"));
        // Compares only the detail's first 12 characters, with spaces removed on both sides,
        // because layout may split or space the text differently.
        const QString start = detail.left(12).trimmed();
        EXPECT_TRUE(all.remove(QLatin1Char(' ')).contains(QString(start).remove(QLatin1Char(' ')))) << start.toStdString();
        EXPECT_TRUE(all.contains(QStringLiteral("《答案》")));
        ++shown;

        // A picture: colour drawn where no text is.
        QImage image(layout->size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        layout->paint(painter);
        painter.end();
        int coloured = 0;
        for (int y = 0; y < image.height(); y += 2) {
            for (int x = 0; x < image.width(); x += 2) {
                const QColor c = image.pixelColor(x, y);
                coloured += std::abs(c.red() - c.blue()) > 80 ? 1 : 0;
            }
        }
        if (coloured > 200)
            ++withPicture;
    }
    // The sample must yield over 300 laid-out questions, at least 3 of them with pictures.
    EXPECT_GT(shown, 300);
    EXPECT_GE(withPicture, 3);
}

TEST_F(ReviewFixture, TheTableAndFractionQuestionsShowTheirParts)
{
    PreviewCache cache;
    const QString root = sampleRoot();
    // Lays out one grade 1 document of the given subject and lesson and returns its lines as text.
    const auto lines = [&](const QString& subject, const QString& lesson, const QString& number) {
        QStringList out;
        for (const PreviewTextLine& line :
            cache.layout(QuesDocFolder(root, QStringLiteral("1"), subject) + lesson + QLatin1Char('/') + number + QStringLiteral(".docx"))
                ->textLines())
            out << line.text;
        return out;
    };
    const QStringList table = lines(QStringLiteral("SO"), QStringLiteral("04010102"), QStringLiteral("1SO0000037"));
    // Each table cell must come out as a whole line of its own, because contains compares whole
    // lines.
    for (const char* cell : { "月份", "一月", "七月", "平均氣溫（℃）", "29" })
        EXPECT_TRUE(table.contains(QString::fromUtf8(cell))) << cell;
    const QStringList fraction = lines(QStringLiteral("MA"), QStringLiteral("03020201"), QStringLiteral("1MA0000065"));
    // The fraction only has to appear somewhere in the joined text, so line breaks around it do
    // not matter.
    EXPECT_TRUE(fraction.join(QString()).contains(QStringLiteral("3/8"))) << fraction.join(QLatin1Char('|')).toStdString();
}
