#include "ReviewFixture.h"

#include "common/PaperTypeTable.h"
#include "common/TypeGridColumns.h"
#include "compose/TFormQUES2.h"
#include "platform/preview/DocumentPreview.h"
#include "platform/preview/DocumentView.h"
#include "platform/ui/StringGridModel.h"
#include "platform/ui/StringGridView.h"
#include "review/ReviewLists.h"
#include "review/TFormQUES3.h"
#include "review/TFormQUES3Prev.h"
#include "review/TFormQUES3a.h"
#include "paper/QuestionInsertion.h"
#include "platform/preview/PreviewCache.h"
#include "platform/preview/PreviewLayout.h"
#include "review/QuestionPreview.h"
#include "support/FileTree.h"
#include "support/HostileCharts.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

using namespace QuestionList;
namespace P = PaperTypeTable;

namespace {

const QStringList kTypes = { QStringLiteral("38,選擇題"), QStringLiteral("31,填充題") };
const QStringList kSelection = { QStringLiteral("38,1MA0000001,03010201,A,01"), QStringLiteral("38,1MA0000005,03010202,B,01"),
    QStringLiteral("31,1MA0000033,03010101,A,01") };

class TFormQUES3Test : public ReviewFixture
{
protected:
    DocumentPreview* preview() { return page->findChild<DocumentPreview*>(QStringLiteral("ScrollBox2")); }
    QStringList keys(const char* name)
    {
        QStringList out;
        StringGridModel& grid = list(name);
        for (int row = 1; row < grid.rowCount(); ++row)
            out << grid.cell(ColKey, row);
        return out;
    }
    /// Runs `drive` on the modal dialog the next action opens, once it is shown.
    template <class Dialog>
    void whenModal(std::function<void(Dialog&)> drive)
    {
        QTimer::singleShot(0, [this, drive] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            // A page of the paper preview is built while the dialog shows: wait for it.
            const QWidget* building = dialog ? dialog->template findChild<QWidget*>(QStringLiteral("PanelProgess")) : nullptr;
            if (!dialog || !dialog->isVisible() || (building && building->isVisible())) {
                whenModal(drive);
                return;
            }
            drive(*dialog);
        });
    }
};

} // namespace

TEST_F(TFormQUES3Test, ShowsTheFirstTypeWithItsCountsAndPreviewsTheFirstCandidate)
{
    open(kTypes, kSelection);
    EXPECT_EQ(keys("StringGrid2"), QStringList({ "1MA0000001", "1MA0000005" }));
    EXPECT_EQ(list("StringGrid3").cell(ColKey, 1), QStringLiteral("1MA0000002"));
    EXPECT_EQ(page->typeSelector()->currentText(), QStringLiteral("選擇題"));
    EXPECT_EQ(text("LabelAQ"), "1");
    EXPECT_EQ(text("LabelBQ"), "1");
    EXPECT_EQ(text("LabelQALL"), "2");
    EXPECT_EQ(text("LabelMQALL"), "3");
    EXPECT_EQ(text("LabelMAALL"), "3");
    EXPECT_EQ(text("LabelScore"), "0");
    // Mathematics shows the challenge column.
    EXPECT_TRUE(page->findChild<QLabel*>(QStringLiteral("LabelDQ"))->isVisible());
    ASSERT_TRUE(preview()->hasDocument());
    EXPECT_FALSE(page->chosenListActive());
    // Without Exe/OLE.txt the preview shows the true size and ■預覽放大.
    EXPECT_FALSE(page->fitPreviewToWidth());
    EXPECT_DOUBLE_EQ(preview()->view()->scale(), 1.0);
    click("ImageZoomOff");
    EXPECT_TRUE(page->fitPreviewToWidth());
    EXPECT_LT(preview()->view()->width(), preview()->width());
    click("ImageZoomOn");
    EXPECT_DOUBLE_EQ(preview()->view()->scale(), 1.0);

    // The second type row loads its own lists.
    page->typeTable()->setRow(2);
    EXPECT_EQ(keys("StringGrid2"), QStringList({ "1MA0000033" }));
    EXPECT_EQ(page->typeSelector()->currentText(), QStringLiteral("填充題"));
    EXPECT_TRUE(messages.shown.isEmpty());
}

// A candidate whose document holds XML nested 50,000 deep is previewed as the page opens, on the path a click takes.
// In a part that nothing refers to (with an outside link beside it) or that only a relationship nobody uses reaches,
// the question shows; in a header or the main part the document is damaged, the preview says so in the words of the
// package's reading, and the page goes on.
TEST_F(TFormQUES3Test, ACandidateNestedFarTooDeepPreviewsWithoutBringingThePageDown)
{
    struct Case
    {
        const char* corpusFile;
        bool shows;
    };
    const Case cases[] = { { "nesting-bomb-unreferenced.docx", true }, { "nesting-bomb-picture-part.docx", true },
        { "nesting-bomb-header.docx", false }, { "nesting-bomb-main.docx", false } };
    const RangeBlock range = withOwnQuestionFolder();
    const QString document = range.QuesDocPath + QStringLiteral("03010201/1MA0000002.docx");
    ASSERT_TRUE(QFile::exists(document));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.corpusFile);
        const QString fixture = QStringLiteral("docx-corpus/") + QString::fromLatin1(c.corpusFile);
        if (c.shows) {
            writeQuestionDocument(fixture, document, QStringLiteral("1MA0000002"));
        } else {
            ASSERT_TRUE(QFile::remove(document));
            ASSERT_TRUE(QFile::copy(QStringLiteral(TEST_DATA_DIR "/") + fixture, document));
        }

        open(kTypes, kSelection, range);

        ASSERT_EQ(list("StringGrid3").cell(ColKey, 1), QStringLiteral("1MA0000002"));
        ASSERT_TRUE(preview()->hasDocument());
        const QString shown = shownText(*preview()->view());
        QString error;
        const auto layout = PreviewCache::shared().layout(document, {}, &error);
        ASSERT_TRUE(layout);
        EXPECT_EQ(error.isEmpty(), c.shows) << error.toStdString();
        if (c.shows) {
            EXPECT_FALSE(shown.startsWith(QStringLiteral("題目檔案"))) << shown.toStdString();
        } else {
            EXPECT_TRUE(error.contains(QStringLiteral("檔案已損毀，無法讀取（XML 巢狀層次超過 256 層")))
                << error.toStdString();
            EXPECT_TRUE(error.contains(document)) << error.toStdString();
            EXPECT_TRUE(shown.startsWith(QStringLiteral("題目檔案無法讀取:"))) << shown.toStdString();
        }
        page->typeTable()->setRow(2);
        EXPECT_EQ(keys("StringGrid2"), QStringList({ "1MA0000033" }));
    }
}

// A question that the outputs leave out shows in its place what the output run tells the teacher after it, in the
// preview of either list and on the paper preview, so that it can be replaced before: a part never ended, a part
// that ends inside a field, a document gone. The sound questions around it preview as themselves.
TEST_F(TFormQUES3Test, AQuestionTheOutputsLeaveOutSaysWhyInItsPlace)
{
    const RangeBlock range = withOwnQuestionFolder();
    const QString unended = range.QuesDocPath + QStringLiteral("03010201/1MA0000002.docx");
    const QString field = range.QuesDocPath + QStringLiteral("03010202/1MA0000005.docx");
    const QString gone = range.QuesDocPath + QStringLiteral("03010201/1MA0000003.docx");
    writeQuestionDocument(
        QStringLiteral("docx-corpus/parts-question-not-ended.docx"), unended, QStringLiteral("1MA0000002"));
    writeQuestionDocument(
        QStringLiteral("docx-corpus/range-field-into-answer.docx"), field, QStringLiteral("1MA0000005"));
    ASSERT_TRUE(QFile::remove(gone));
    // What the output run finds, asked as it asks.
    const auto noticeOf = [](const QString& path, const QString& quesNo, const char* reason) {
        const std::optional<QuestionInsertion::DocumentProblem> problem
            = QuestionInsertion::documentProblem(path, quesNo);
        EXPECT_TRUE(problem && problem->incomplete) << path.toStdString();
        if (!problem)
            return QString();
        EXPECT_TRUE(problem->reason.contains(QString::fromUtf8(reason))) << problem->reason.toStdString();
        return problem->message(path).remove(u'\n');
    };
    const QString unendedNotice = noticeOf(unended, QStringLiteral("1MA0000002"), "書籤 Q1MA0000002 沒有結束");
    const QString fieldNotice = noticeOf(field, QStringLiteral("1MA0000005"), "在功能變數中間開始或結束");
    ASSERT_TRUE(unendedNotice.startsWith(QStringLiteral("題目檔案不完整:")));

    open(kTypes, kSelection, range);
    ASSERT_EQ(list("StringGrid3").cell(ColKey, 1), QStringLiteral("1MA0000002"));
    EXPECT_EQ(shownText(*preview()->view()), unendedNotice);
    // The candidate below it: its document is gone.
    auto* candidates = page->findChild<StringGridView*>(QStringLiteral("StringGrid3"));
    ASSERT_EQ(list("StringGrid3").cell(ColKey, 2), QStringLiteral("1MA0000003"));
    candidates->setRow(2);
    EXPECT_EQ(shownText(*preview()->view()), QStringLiteral("檔案遺失:") + gone);
    // The chosen list: the first question is sound, the second ends its answer in a field.
    auto* chosen = page->findChild<StringGridView*>(QStringLiteral("StringGrid2"));
    const QRect first = chosen->visualRect(chosen->grid().index(1, ColText));
    QTest::mouseClick(chosen->viewport(), Qt::LeftButton, {}, first.center());
    ASSERT_TRUE(page->chosenListActive());
    QString sound;
    for (const PreviewTextLine& line : PreviewCache::shared().layout(list("StringGrid2").cell(ColDoc, 1))->textLines())
        sound += line.text;
    EXPECT_EQ(shownText(*preview()->view()), sound);
    EXPECT_FALSE(sound.isEmpty() || sound.startsWith(QStringLiteral("題目檔案"))) << sound.toStdString();
    chosen->setRow(2);
    EXPECT_EQ(shownText(*preview()->view()), fieldNotice);

    // The paper preview numbers every question and says the same in the place of the two it has.
    whenModal<TFormQUES3Prev>([&](TFormQUES3Prev& dialog) {
        QStringList shown;
        for (const DocumentView* view : dialog.findChildren<DocumentView*>())
            shown << shownText(*view);
        EXPECT_EQ(shown.size(), 3);
        EXPECT_TRUE(shown.contains(fieldNotice));
        EXPECT_EQ(shown.filter(QStringLiteral("題目檔案")).size(), 1);
        dialog.reject();
    });
    click("Image24");
    EXPECT_TRUE(messages.shown.isEmpty());
}

// Another type previews its own question at once, as the first type does: its first candidate, or, when every
// question of the type is on the paper, its first chosen one, and the chosen list is the active list. The question
// of the type shown before never stays.
// A question whose text boxes, groups and table Word places by measure previews them as the paper prints them: in the
// question's place after its stem, in reading order, every box of a group.
TEST_F(TFormQUES3Test, FloatingBoxesGroupsAndTablesPreviewAfterTheStem)
{
    const RangeBlock range = withOwnQuestionFolder();
    writeQuestionDocument(QStringLiteral("docx-corpus/preview-floating-group-table.docx"),
        range.QuesDocPath + QStringLiteral("03010201/1MA0000002.docx"), QStringLiteral("1MA0000002"));

    open(kTypes, kSelection, range);

    ASSERT_EQ(list("StringGrid3").cell(ColKey, 1), QStringLiteral("1MA0000002"));
    ASSERT_TRUE(preview()->hasDocument());
    const std::vector<PreviewTextLine> lines = preview()->view()->document()->textLines();
    const auto lineOf = [&](const char* word) {
        const auto found = std::find_if(lines.begin(), lines.end(),
            [&](const PreviewTextLine& line) { return line.text.contains(QLatin1String(word)); });
        EXPECT_NE(found, lines.end()) << word;
        return found;
    };
    const auto stem = lineOf("STEMGROUP");
    ASSERT_NE(stem, lines.end());
    auto previous = stem;
    for (const char* word : { "GROUPONE", "GROUPTWO", "BOXONE", "TABLEONE", "TABLETWO", "INLINEONE", "INLINETWO" }) {
        const auto found = lineOf(word);
        if (found == lines.end())
            continue;
        EXPECT_GT(found, previous) << word;
        EXPECT_GE(found->rect.top(), stem->rect.bottom() - 1) << word;
        previous = found;
    }
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(TFormQUES3Test, AnotherTypePreviewsItsOwnQuestion)
{
    RangeBlock range = MathRange();
    range.LessonList = QStringLiteral("'03010201','03010202'");
    const QStringList selection = { QStringLiteral("38,1MA0000001,03010201,A,01"),
        QStringLiteral("51,1MA0000067,03010201,A,01"), QStringLiteral("51,1MA0000068,03010201,A,01"),
        QStringLiteral("51,1MA0000069,03010202,A,01"), QStringLiteral("51,1MA0000070,03010202,A,01") };
    open({ QStringLiteral("38,選擇題"), QStringLiteral("51,應用題") }, selection, range);
    const auto shows = [&](const char* name, int row) {
        const QString document = list(name).cell(ColDoc, row);
        return !document.isEmpty() && preview()->view()->document() == PreviewCache::shared().layout(document).get();
    };
    EXPECT_TRUE(shows("StringGrid3", 1));

    page->typeTable()->setRow(2);
    ASSERT_EQ(keys("StringGrid2"), QStringList({ "1MA0000067", "1MA0000068", "1MA0000069", "1MA0000070" }));
    ASSERT_TRUE(list("StringGrid3").cell(ColKey, 1).isEmpty());
    EXPECT_TRUE(page->chosenListActive());
    EXPECT_TRUE(shows("StringGrid2", 1));

    // Back to the first type through the selector: its candidate again.
    page->typeSelector()->setCurrentIndex(0);
    page->ComboBox1Change();
    EXPECT_EQ(page->typeTable()->row(), 1);
    EXPECT_FALSE(page->chosenListActive());
    EXPECT_TRUE(shows("StringGrid3", 1));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(TFormQUES3Test, ATypeRowWithoutAnswerCountAsksForANewRange)
{
    open(kTypes, kSelection);
    table().setCell(P::ColAnsCount, 2, QString());
    page->typeTable()->setRow(2);
    EXPECT_EQ(boxes(), QStringList({ "Quellon命題系統|請重新選擇範圍!|64" }));
    messages.clear();
    EXPECT_TRUE(list("StringGrid2").cell(ColKey, 1).isEmpty());
    EXPECT_EQ(list("StringGrid3").rowCount(), 2);
}

TEST_F(TFormQUES3Test, MarkedQuestionsMoveBetweenTheListsWithEveryCounter)
{
    open(kTypes, kSelection);
    click("ImageAdd");
    click("ImageDel");
    EXPECT_EQ(boxes(), QStringList({ "Quellon命題系統|請選擇要新增的題目!|64", "Quellon命題系統|請選擇要刪除的題目!|64" }));
    messages.clear();

    // Marking by the box column: the first two candidates (1MA0000002 and 1MA0000003, both 易).
    clickMark("StringGrid3", 1);
    clickMark("StringGrid3", 2);
    EXPECT_EQ(list("StringGrid3").cell(ColMark, 2), QStringLiteral("V"));
    click("ImageAdd");
    EXPECT_EQ(keys("StringGrid2"), QStringList({ "1MA0000001", "1MA0000005", "1MA0000002", "1MA0000003" }));
    EXPECT_TRUE(list("StringGrid2").cell(ColMark, 3).isEmpty());
    EXPECT_EQ(list("StringGrid3").cell(ColKey, 1), QStringLiteral("1MA0000004"));
    EXPECT_EQ(cell(P::ColQuesCount), "4");
    EXPECT_EQ(cell(P::ColPickQuesA), "3");
    EXPECT_EQ(text("LabelAQ"), "3");
    EXPECT_EQ(text("LabelQALL"), "4");
    EXPECT_EQ(text("LabelMQALL"), "5");
    EXPECT_EQ(page->selectionLines(),
        QStringList({ "31,1MA0000033,03010101,A,01", "38,1MA0000001,03010201,A,01", "38,1MA0000005,03010202,B,01",
            "38,1MA0000002,03010201,A,01", "38,1MA0000003,03010201,A,01" }));

    // Back out: the first chosen question goes to the end of the candidates; the chosen list is active now.
    clickMark("StringGrid2", 1);
    EXPECT_TRUE(page->chosenListActive());
    click("ImageDel");
    EXPECT_EQ(keys("StringGrid2"), QStringList({ "1MA0000005", "1MA0000002", "1MA0000003" }));
    EXPECT_EQ(keys("StringGrid3").back(), QStringLiteral("1MA0000001"));
    EXPECT_EQ(text("LabelAQ"), "2");

    // Down and up move the current chosen question and rewrite the type's lines.
    page->findChild<StringGridView*>(QStringLiteral("StringGrid2"))->setRow(1);
    click("Image11");
    EXPECT_EQ(keys("StringGrid2"), QStringList({ "1MA0000002", "1MA0000005", "1MA0000003" }));
    EXPECT_EQ(page->findChild<StringGridView*>(QStringLiteral("StringGrid2"))->row(), 2);
    click("Image10");
    click("Image10"); // on the first row nothing moves
    EXPECT_EQ(keys("StringGrid2"), QStringList({ "1MA0000005", "1MA0000002", "1MA0000003" }));
    EXPECT_EQ(page->selectionLines().mid(1),
        QStringList({ "38,1MA0000005,03010202,B,01", "38,1MA0000002,03010201,A,01", "38,1MA0000003,03010201,A,01" }));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(TFormQUES3Test, ScoresCommitOnEnterAndOnlyOneKindStays)
{
    open(kTypes, kSelection);
    QLineEdit* perQuestion = page->findChild<QLineEdit*>(QStringLiteral("EditScore1"));
    QLineEdit* perAnswer = page->findChild<QLineEdit*>(QStringLiteral("EditScore2"));
    perQuestion->setFocus();
    QTest::keyClicks(perQuestion, QStringLiteral("2x.5.0"));
    EXPECT_EQ(perQuestion->text(), QStringLiteral("2.50")); // letters and a second point are swallowed
    QTest::keyClick(perQuestion, Qt::Key_Return);
    EXPECT_EQ(cell(P::ColScorePerQues), "2.50");
    EXPECT_EQ(text("LabelScore"), "5");

    // A score per answer typed while the score per question is set replaces it.
    perAnswer->setFocus();
    QTest::keyClicks(perAnswer, QStringLiteral("3"));
    perQuestion->setFocus(); // leaving the edit commits it
    EXPECT_TRUE(perQuestion->text().isEmpty());
    EXPECT_EQ(cell(P::ColScorePerQues), "");
    EXPECT_EQ(cell(P::ColScorePerAns), "3");
    EXPECT_EQ(text("LabelScore"), "6");
}

TEST_F(TFormQUES3Test, TypingIntoAScoreReplacesIt)
{
    open(kTypes, kSelection);
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    QLineEdit* perQuestion = page->findChild<QLineEdit*>(QStringLiteral("EditScore1"));
    QLineEdit* perAnswer = page->findChild<QLineEdit*>(QStringLiteral("EditScore2"));
    perQuestion->setText(QStringLiteral("10"));
    page->EditScore1Exit();
    page->findChild<QLineEdit*>(QStringLiteral("EditSearch"))->setFocus();

    // A click between the digits selects the whole score: "12" typed gives 12, not 1120.
    QTest::mouseClick(perQuestion, Qt::LeftButton, {}, perQuestion->rect().center());
    ASSERT_TRUE(perQuestion->hasFocus());
    EXPECT_EQ(perQuestion->selectedText(), QStringLiteral("10"));
    QTest::keyClicks(perQuestion, QStringLiteral("12"));
    EXPECT_EQ(perQuestion->text(), QStringLiteral("12"));
    // A second click in the edit that has the focus places the caret, as in any edit.
    QTest::mouseClick(perQuestion, Qt::LeftButton, {}, QPoint(perQuestion->width() - 2, perQuestion->height() / 2));
    EXPECT_FALSE(perQuestion->hasSelectedText());
    QTest::keyClick(perQuestion, Qt::Key_Return);
    EXPECT_EQ(cell(P::ColScorePerQues), "12");

    // Tabbing into a score selects it as well.
    perAnswer->setText(QStringLiteral("3"));
    perQuestion->setFocus();
    QTest::keyClick(perQuestion, Qt::Key_Tab);
    ASSERT_TRUE(perAnswer->hasFocus());
    QTest::keyClicks(perAnswer, QStringLiteral("5"));
    EXPECT_EQ(perAnswer->text(), QStringLiteral("5"));
}

TEST_F(TFormQUES3Test, ChineseTypesOfOneMainTypeShareTheirScores)
{
    RangeBlock chinese = MathRange();
    chinese.SubjCode = QStringLiteral("CH");
    chinese.LessonList = QStringLiteral("'030101'");
    chinese.QuesDocPath = QuesDocFolder(sampleRoot(), QStringLiteral("1"), QStringLiteral("CH"));
    open({ QStringLiteral("02,注音寫國字,語文常識,1"), QStringLiteral("03,改錯字,語文常識,1"),
             QStringLiteral("31,照樣造句") },
        { QStringLiteral("02,1CH0000013,030101,A,02"), QStringLiteral("03,1CH0000025,030101,A,01"),
            QStringLiteral("31,1CH0000049,030101,A,00") },
        chinese, true);
    EXPECT_EQ(page->typeSelector()->itemText(0), QStringLiteral("語文常識-注音寫國字"));
    QLineEdit* perQuestion = page->findChild<QLineEdit*>(QStringLiteral("EditScore1"));
    perQuestion->setText(QStringLiteral("4"));
    page->EditScore1Exit();
    EXPECT_EQ(cell(P::ColScorePerQues, 2), "4");
    EXPECT_EQ(cell(P::ColScorePerQues, 3), "");
    EXPECT_EQ(text("LabelScore"), "8");
    // Chinese has no challenge column.
    EXPECT_FALSE(page->findChild<QLabel*>(QStringLiteral("LabelDQ"))->isVisible());
}

TEST_F(TFormQUES3Test, TheTypeSelectorSelectsARowOrAddsTheTypeFromTheTypeScorePage)
{
    open(kTypes, kSelection);
    typeScore->FillTypeGrid();
    page->typeSelector()->addItem(QStringLiteral("是非題"), QStringLiteral("37"));
    page->typeSelector()->addItem(QStringLiteral("沒有的題型"), QStringLiteral("99"));

    page->typeSelector()->setCurrentIndex(1);
    page->ComboBox1Change();
    EXPECT_EQ(page->typeTable()->row(), 2);
    EXPECT_EQ(keys("StringGrid2"), QStringList({ "1MA0000033" }));

    page->typeSelector()->setCurrentIndex(2);
    page->ComboBox1Change();
    ASSERT_EQ(table().rowCount(), 4);
    EXPECT_EQ(cell(P::ColTypeCode, 3), "37");
    EXPECT_EQ(cell(P::ColQuesCount, 3), "0");
    EXPECT_EQ(cell(P::ColPickQuesD, 3), "0");
    EXPECT_EQ(page->typeTable()->row(), 3);
    EXPECT_GT(list("StringGrid3").rowCount(), 2);

    page->typeSelector()->setCurrentIndex(3);
    page->ComboBox1Change();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("題型錯誤!"));
    EXPECT_EQ(messages.shown[0].kind, MessageKind::Plain);
    messages.clear();
}

TEST_F(TFormQUES3Test, NextAsksAboutTheScoreThenHandsThePaperToTheLayoutPage)
{
    RangeBlock range = MathRange();
    range.TopicList = QStringLiteral("'001'");
    open(kTypes, { QStringLiteral("38,1MA0000001,03010201,A,05") }, range);
    layout.received.ClassTermList = QStringLiteral("kept");
    messages.answerNext(IdNo);
    click("ImageNextS");
    EXPECT_EQ(boxes(), QStringList({ "Quellon命題系統|您確定不配分?|68" }));
    EXPECT_TRUE(layout.calls.isEmpty());
    EXPECT_TRUE(page->isVisible());
    messages.clear();

    page->findChild<QLineEdit*>(QStringLiteral("EditScore1"))->setText(QStringLiteral("99.5"));
    messages.answerNext(IdYes);
    click("ImageNextS");
    EXPECT_EQ(boxes(), QStringList({ "Quellon命題系統|您確定配分不是100分?|68" }));
    EXPECT_EQ(layout.calls, QStringList({ "range", "selection", "ResetOutputOptions", "BuildAnalysisGrids", "RB1" }));
    // The answer counts come from the bank; the class-term list is not handed over.
    EXPECT_EQ(layout.selection, QStringList({ "38,1MA0000001,03010201,A,01" }));
    EXPECT_EQ(layout.received.TopicList, QStringLiteral("'001'"));
    EXPECT_EQ(layout.received.LessonList, range.LessonList);
    EXPECT_EQ(layout.received.ComposeMode, QStringLiteral("2"));
    EXPECT_EQ(layout.received.ClassTermList, QStringLiteral("kept"));
    EXPECT_TRUE(layout.widget.isVisible());
    EXPECT_FALSE(page->isVisible());
    layout.widget.hide();
}

// The previews show a question's footnotes where the paper of the chosen layout prints them: where the layout page
// chooses first for the paper (here the one-column paper, at the foot) until the teacher has gone on to that page,
// then where the layout chosen there prints them (the two-column paper, in the text); the paper preview alike.
TEST_F(TFormQUES3Test, FootnotesPreviewWhereThePaperOfTheChosenLayoutPrintsThem)
{
    const RangeBlock range = withOwnQuestionFolder();
    writeQuestionDocument(QStringLiteral("word-processor-docs/preview-notes.docx"),
        range.QuesDocPath + QStringLiteral("03010201/1MA0000002.docx"), QStringLiteral("1MA0000002"));
    const auto shownLines = [](const DocumentView& view) {
        QStringList lines;
        for (const PreviewTextLine& line : view.document()->textLines())
            lines << line.text;
        return lines;
    };
    const QStringList atFoot = { QStringLiteral("臺灣最高的山是哪一座1？它位在哪裡i？"), QStringLiteral("玉山2"),
        QStringLiteral("1\t海拔三千九百五十二公尺。"), QStringLiteral("2\t又名新高山。"),
        QStringLiteral("i\t參考課本第十頁。") };
    const QStringList inText
        = { QStringLiteral("臺灣最高的山是哪一座1？它位在哪裡i？"), QStringLiteral("1\t海拔三千九百五十二公尺。"),
              QStringLiteral("玉山1"), QStringLiteral("1\t又名新高山。"), QStringLiteral("i\t參考課本第十頁。") };
    layout.first = QStringLiteral("1");
    layout.chosen = QStringLiteral("2");
    open(kTypes, { QStringLiteral("38,1MA0000002,03010201,A,01") }, range);
    auto* chosen = page->findChild<StringGridView*>(QStringLiteral("StringGrid2"));
    const auto previewChosen = [&] {
        QTest::mouseClick(
            chosen->viewport(), Qt::LeftButton, {}, chosen->visualRect(chosen->grid().index(1, ColText)).center());
        return shownLines(*preview()->view());
    };
    EXPECT_EQ(previewChosen(), atFoot);
    whenModal<TFormQUES3Prev>([&](TFormQUES3Prev& dialog) {
        const QList<DocumentView*> views = dialog.findChildren<DocumentView*>();
        ASSERT_EQ(views.size(), 1);
        EXPECT_EQ(shownLines(*views[0]), atFoot);
        dialog.reject();
    });
    click("Image24");

    // On to the layout page, and back.
    messages.answerNext(IdYes);
    click("ImageNextS");
    ASSERT_TRUE(layout.widget.isVisible());
    layout.widget.hide();
    page->show();
    EXPECT_EQ(previewChosen(), inText);
    layout.chosen = QStringLiteral("1");
    EXPECT_EQ(previewChosen(), atFoot);
    messages.clear();
}

TEST_F(TFormQUES3Test, AMobilePaperOfMoreThan70QuestionsCannotGoOn)
{
    QStringList many;
    for (int i = 1; i <= 71; ++i)
        many << QStringLiteral("38,1MA%1,03010201,A,01").arg(i, 7, 10, QLatin1Char('0'));
    open(kTypes, many, MathRange(QStringLiteral("8")));
    click("ImageNextS");
    EXPECT_EQ(boxes(), QStringList({ "題數檢查|選擇的題目數不可超過 70 題!|32" }));
    messages.clear();
    EXPECT_TRUE(layout.calls.isEmpty());
    // The page stays usable, its previews included.
    clickMark("StringGrid3", 1);
    EXPECT_TRUE(preview()->hasDocument());
}

TEST_F(TFormQUES3Test, BackHomeAndHelp)
{
    open(kTypes, kSelection, MathRange(QStringLiteral("4")));
    page->LabelHelpClick();
    ASSERT_EQ(launcher->calls.size(), 1);
    EXPECT_TRUE(launcher->calls[0].target.endsWith(QStringLiteral("輔助說明/主題命題3.docx")));
    click("ImageUpS");
    EXPECT_TRUE(typeScore->isVisible());
    EXPECT_FALSE(page->isVisible());
    EXPECT_FALSE(preview()->hasDocument());
    page->show();
    click("ImageHome");
    EXPECT_TRUE(menu.isVisible());
    EXPECT_FALSE(page->isVisible());
}

TEST_F(TFormQUES3Test, KeywordSearchAddsAndRemovesQuestions)
{
    open(kTypes, kSelection);
    QLineEdit* keyword = page->findChild<QLineEdit*>(QStringLiteral("EditSearch"));
    keyword->setText(QStringLiteral("沒有這樣的題目"));
    QTest::keyClick(keyword, Qt::Key_Return);
    EXPECT_EQ(boxes(), QStringList({ "檢查|找不到資料, 請重新輸入!|64" }));
    messages.clear();
    EXPECT_TRUE(keyword->hasFocus());

    // A keyword of more than 100 characters is refused before it is searched; 100 are searched.
    for (const int length : { 101, 20000, 100 }) {
        keyword->setText(QString(length, QChar(u'題')));
        page->findChild<QLineEdit*>(QStringLiteral("EditScore1"))->setFocus();
        QTest::keyClick(keyword, Qt::Key_Return);
        EXPECT_EQ(boxes(),
            QStringList { length > 100 ? QStringLiteral("檢查|關鍵字不可超過 100 個字, 請重新輸入!|64")
                                       : QStringLiteral("檢查|找不到資料, 請重新輸入!|64") })
            << length;
        messages.clear();
        EXPECT_TRUE(keyword->hasFocus());
    }

    keyword->setText(QStringLiteral("的答案是多少"));
    whenModal<TFormQUES3a>([](TFormQUES3a& dialog) {
        StringGridModel& grid = dialog.grid()->grid();
        for (int row = 1; row < grid.rowCount(); ++row) {
            const QString number = grid.cell(TFormQUES3a::ColQuesNo, row);
            // 1MA0000001 was on the paper: untick it; tick 1MA0000002.
            if (number == QLatin1String("1MA0000001")) {
                EXPECT_EQ(grid.cell(TFormQUES3a::ColTick, row), QStringLiteral("V"));
                grid.setCell(TFormQUES3a::ColTick, row, QString());
            } else if (number == QLatin1String("1MA0000002")) {
                grid.setCell(TFormQUES3a::ColTick, row, QStringLiteral("V"));
            }
        }
        dialog.accept();
    });
    // The magnifier is a drawn picture: no installed font has a glyph for a magnifier character.
    auto* magnifier = page->findChild<QLabel*>(QStringLiteral("LabelSearch"));
    ASSERT_FALSE(magnifier->pixmap().isNull());
    QTest::mouseClick(magnifier, Qt::LeftButton);
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(page->selectionLines(),
        QStringList({ "38,1MA0000005,03010202,B,01", "31,1MA0000033,03010101,A,01", "38,1MA0000002,03010201,A,01" }));
    EXPECT_EQ(keys("StringGrid2"), QStringList({ "1MA0000005", "1MA0000002" }));
    EXPECT_EQ(cell(P::ColQuesCount), "2");
    EXPECT_EQ(text("LabelMQALL"), "3");
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(TFormQUES3Test, PaperPreviewDeletionsComeBackOnOk)
{
    open(kTypes, kSelection);
    whenModal<TFormQUES3Prev>([](TFormQUES3Prev& dialog) {
        EXPECT_EQ(dialog.MemoList, QStringList({ "38,選擇題,選擇題", "31,填充題,填充題" }));
        EXPECT_EQ(dialog.pageCount(), 1);
        ASSERT_EQ(dialog.tickBoxes().size(), 3u);
        dialog.tickBoxes()[1]->setChecked(true);
        dialog.Image7Click();
        dialog.accept();
    });
    click("Image24");
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(page->selectionLines(), QStringList({ "38,1MA0000001,03010201,A,01", "31,1MA0000033,03010101,A,01" }));
    EXPECT_EQ(cell(P::ColQuesCount), "1");
    EXPECT_EQ(cell(P::ColPickQuesB), "0");
    EXPECT_EQ(keys("StringGrid2"), QStringList({ "1MA0000001" }));
    EXPECT_EQ(text("LabelMQALL"), "2");

    // Leaving without changes hands nothing back.
    whenModal<TFormQUES3Prev>([](TFormQUES3Prev& dialog) {
        dialog.tickBoxes()[0]->setChecked(true);
        dialog.Image7Click();
        dialog.reject();
    });
    click("Image24");
    EXPECT_EQ(page->selectionLines().size(), 2);
}

// A chart built to cost a reader far more than its size says on the review page, in its question's place, which
// document the outputs refuse and why, as the output run says it; a pie of as many points as a paper prints previews
// with the question's text around it.
TEST_F(TFormQUES3Test, HostileChartsPreviewOrSayWhyTheOutputsRefuseThem)
{
    const RangeBlock range = withOwnQuestionFolder();
    const QString document = range.QuesDocPath + QStringLiteral("03010201/1MA0000002.docx");
    for (const HostileCharts::Chart& c : HostileCharts::charts()) {
        SCOPED_TRACE(c.name.toStdString());
        QFile file(document);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(HostileCharts::document(c.name, QStringLiteral("1MA0000002")));
        file.close();
        const auto shown = QuestionPreview::shown(range.QuesDocPath, QStringLiteral("03010201"), QStringLiteral("1MA0000002"));
        ASSERT_TRUE(shown);
        QString text;
        for (const PreviewTextLine& line : shown->textLines())
            text += line.text;
        if (!c.refusal.isEmpty()) {
            EXPECT_TRUE(text.startsWith(QStringLiteral("題目檔案無法讀取:") + document)) << text.toStdString();
            EXPECT_TRUE(text.contains(c.refusal)) << text.toStdString();
        } else {
            EXPECT_TRUE(text.startsWith(QStringLiteral("CHARTSTEM ") + c.name.toUpper().remove(u'-')))
                << text.toStdString();
        }
    }
}
