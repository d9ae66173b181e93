/*
 * Drives the range-selection page through real mouse and key events on a per-program copy of the
 * sample bank, and checks the trees, the topic grid, the page's fields and the message boxes it
 * records. The fixture builds a fresh form for each test, wired to a fake type/score page that
 * records what Next hands over and to a menu widget. Tests that change the bank first copy the
 * database, edit it through their own connection, then drop and rebuild the form so it reads the
 * edited bank. Compose modes ("1", "2", "4", "7", "8") pick which buttons and trees the page shows
 * and which checks Next makes.
 */
#include "range/TFormRange.h"

#include "SampleBank.h"
#include "common/SavedWork.h"
#include "common/TreeGridHelpers.h"
#include "common/WorkRange.h"
#include "compose/TFormQUES2.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/opc/OpcPackage.h"
#include "platform/ui/CheckTree.h"
#include "platform/ui/StringGridModel.h"
#include "platform/ui/StringGridView.h"
#include "platform/word/WordApplication.h"
#include "platform/word/format/WordFormat.h"
#include "range/SubjectTree.h"
#include "range/TypeScorePageTarget.h"
#include "range/TypeScoreTarget.h"
#include "support/FindControl.h"
#include "support/QtPrinters.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

namespace
{

/// The type/score page as Next sees it: records the hand-over, its type grid holds one cell.
class FakeTypeScore : public TypeScoreTarget
{
public:
    // Keeps the hand-over so a test can compare it field by field with an expected block.
    void receiveRange(const RangeBlock& range, bool hasMainQuesType) override
    {
        received = range;
        mainTypes = hasMainQuesType;
    }
    // Counts fills. A count of zero shows that Next stopped before handing the range over.
    void FillTypeGrid(bool tasaSourceTicked) override
    {
        ++fills;
        tasa = tasaSourceTicked;
    }
    // Answers only for cell (1, 1). Clearing firstType makes the range look as if it has no
    // question type.
    QString typeGridCell(int col, int row) const override { return col == 1 && row == 1 ? firstType : QString(); }
    // The page the form shows on Next; tests check that it becomes visible and takes the form's
    // size.
    QWidget& page() override { return widget; }

    RangeBlock received;
    bool mainTypes = false;
    bool tasa = false;
    int fills = 0;
    QString firstType = QStringLiteral("選擇題");
    QWidget widget;
};

// One shown message box as the test context records it: caption, text and the flags value passed
// with it.
struct Box
{
    QString caption;
    QString text;
    int flags;
};

// Fixture for the range page, running on the sample installation of the base class.
class TFormRangeTest : public SampleBankTest
{
protected:
    void SetUp() override
    {
        SampleBankTest::SetUp();
        makeForm();
    }
    // Drops the form before the base tear-down, so the form never outlives the test context it was
    // built in.
    void TearDown() override
    {
        form.reset();
        SampleBankTest::TearDown();
    }

    // Replacing the unique pointer destroys any previous form. Tests call this again after
    // changing the bank so the new form reads the changed data.
    void makeForm()
    {
        form = std::make_unique<TFormRange>();
        form->setTypeScorePage(&target);
        form->setMainMenu(&menu);
    }

    // The mode must be set before InitRangeSelection, which lays the page out for it. Waiting
    // until the window is exposed gives the trees real geometry, so later clicks land on the
    // boxes.
    void open(const QString& mode)
    {
        form->ComposeMode = mode;
        form->InitRangeSelection();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    template <class T>
    T* control(const char* name) { return findControl<T>(*form, name); }
    CheckTree* tree(const char* name) { return control<CheckTree>(name); }

    // Searches the whole tree in pre-order and returns the first item with that caption. When none
    // is found it records a failure and returns null, which callers guard with ASSERT.
    QTreeWidgetItem* node(const char* treeName, const QString& caption)
    {
        for (QTreeWidgetItemIterator it(tree(treeName)); *it; ++it) {
            if ((*it)->text(0) == caption)
                return *it;
        }
        ADD_FAILURE() << "no node " << caption.toStdString() << " in " << treeName;
        return nullptr;
    }

    /// Clicks the node's box, as the teacher does.
    void tick(const char* treeName, const QString& caption)
    {
        // Scrolling first keeps the item's box on screen. An empty box rect would mean there is
        // nothing to click, so the step fails instead of clicking elsewhere.
        CheckTree* t = tree(treeName);
        QTreeWidgetItem* item = node(treeName, caption);
        ASSERT_NE(item, nullptr);
        t->scrollToItem(item);
        const QRect box = t->checkBoxRect(item);
        ASSERT_FALSE(box.isEmpty()) << caption.toStdString();
        // A click at the box's centre goes through the same mouse handling a teacher would
        // trigger.
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, box.center());
    }

    // Captions come in pre-order. With tickedOnly, only nodes IsNodeChecked reports as ticked are
    // listed.
    QStringList captions(const char* treeName, bool tickedOnly = false)
    {
        QStringList out;
        for (QTreeWidgetItemIterator it(tree(treeName)); *it; ++it) {
            if (!tickedOnly || IsNodeChecked(*it))
                out << (*it)->text(0);
        }
        return out;
    }

    QList<Box> boxes() const
    {
        QList<Box> out;
        for (const MessageRequest& r : messages.shown)
            out.push_back({r.caption, r.text, r.flags});
        return out;
    }
    // Requires exactly one recorded box with the page's caption, text and flags. It then clears
    // the record, so the next check of the same test starts from none.
    void expectOnlyBox(const QString& text, int flags)
    {
        ASSERT_EQ(messages.shown.size(), 1) << text.toStdString();
        EXPECT_EQ(messages.shown[0].caption, "Quellon命題系統");
        EXPECT_EQ(messages.shown[0].text, text);
        EXPECT_EQ(messages.shown[0].flags, flags);
        messages.clear();
    }

    void pickChineseBook()
    {
        tick("TreeView1", "國語");
        tick("TreeView1", "國語三上");
    }
    void pickMathBook()
    {
        tick("TreeView1", "數學");
        tick("TreeView1", "數學三上");
    }
    // Clicks the Next button, which runs the checks and the hand-over.
    void next() { QTest::mouseClick(control<QToolButton>("ImageNext"), Qt::LeftButton); }
    QString countLabel() { return control<QLabel>("LabelQCount")->text(); }

    QWidget menu;
    FakeTypeScore target;
    std::unique_ptr<TFormRange> form;
};

// Visibility is judged relative to the form, so a control counts as shown even while the form
// itself is hidden.
bool shown(QWidget* form, QWidget* widget)
{
    return widget->isVisibleTo(form);
}

} // namespace

TEST_F(TFormRangeTest, VisibilityPerMode)
{
    struct Case
    {
        const char* mode;
        bool save, next, quick, print, count, scoreSheet, title2, title3, lessons;
    };
    // One row per compose mode: whether each button, the count controls, the score-sheet controls,
    // the two title pictures and the lesson tree are shown.
    const Case cases[] = {
        {"1", true, true, true, false, true, false, false, false, true},
        {"2", true, true, true, false, false, false, true, false, true},
        {"3", true, true, false, false, false, false, false, true, true},
        {"4", true, true, false, false, false, false, true, false, false},
        {"7", false, false, false, true, false, false, false, false, true},
        {"8", true, true, true, false, false, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // The menu is shown before each open, so the test can check that opening hides it.
        menu.show();
        open(c.mode);
        QWidget* f = form.get();
        EXPECT_FALSE(menu.isVisible());
        EXPECT_EQ(shown(f, control<QWidget>("Image23")), c.save);
        EXPECT_EQ(shown(f, control<QWidget>("ImageNext")), c.next);
        EXPECT_EQ(shown(f, control<QWidget>("ImageOut")), c.quick);
        EXPECT_EQ(shown(f, control<QWidget>("imgPrnQuesList")), c.print);
        EXPECT_EQ(shown(f, control<QWidget>("imgQuesList")), c.print);
        for (const char* name : {"ImageQues1", "LabelQCount", "ComboBoxCount"})
            EXPECT_EQ(shown(f, control<QWidget>(name)), c.count) << name;
        EXPECT_EQ(shown(f, control<QWidget>("Image22")), c.scoreSheet);
        EXPECT_EQ(shown(f, control<QWidget>("LabelCell")), c.scoreSheet);
        // The panel is wider only when the score-sheet controls show: 300 against 170.
        EXPECT_EQ(control<QWidget>("Panel4")->width(), c.scoreSheet ? 300 : 170);
        EXPECT_EQ(shown(f, control<QWidget>("Image2Label")), c.title2);
        EXPECT_EQ(shown(f, control<QWidget>("Image3Label")), c.title3);
        EXPECT_EQ(shown(f, control<QWidget>("TreeView3")), c.lessons);
        // The topic grid stays hidden until a book is ticked in topic mode.
        EXPECT_FALSE(shown(f, control<QWidget>("StringGrid1")));
        // Hiding the form lets the next mode reopen the same form.
        form->hide();
    }
}

// The quick-paper button follows the bank's subjects and the shape of the subject tree. Each case
// is tested on a freshly edited copy of the bank.
TEST_F(TFormRangeTest, QuickPaperRuleOfTheBank)
{
    struct Case
    {
        const char* name;
        const char* change;
        bool quick;
    };
    const Case cases[] = {
        // A quick-paper subject hides the button, but a tree of more than two nodes whose first subject is
        // not English shows it again.
        {"GGS beside CH first", "INSERT INTO CodeSubject (SCHO_GRD, SUBJ_CODE, SUBJ_DESC) VALUES ('1', 'GGS', 'G');",
         true},
        {"EN first", "DELETE FROM QuesMaster WHERE SUBJ_CODE = 'CH';", false},
        // One subject with one book: the button keeps what the bank's subjects gave it.
        {"one book, GGS",
         "INSERT INTO CodeSubject (SCHO_GRD, SUBJ_CODE, SUBJ_DESC) VALUES ('1', 'GGS', 'G');"
         "DELETE FROM QuesMaster WHERE SUBJ_CODE <> 'AC';",
         false},
        {"one book", "DELETE FROM QuesMaster WHERE SUBJ_CODE <> 'AC';", true},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own numbered folder (bank1, bank2, …), so one case's edits never
        // reach the next.
        const QString folder = m_root.filePath(QString("bank%1").arg(++run));
        QDir(folder).mkpath("database");
        ASSERT_TRUE(QFile::copy(sampleRoot() + "/database/Examine.db", folder + "/database/Examine.db"));
        {
            // The connection lives only inside this block and is gone before the form is rebuilt
            // on the edited bank.
            db::Connection connection(folder + "/database/Examine.db");
            connection.open();
            // Foreign keys are turned off so the inserts and deletes go through whatever rows
            // refer to them.
            connection.executeScript(QString("PRAGMA foreign_keys = OFF;") + c.change);
        }
        context().setAppDir(folder);
        // The form is rebuilt after the folder switch so it loads this case's bank.
        form.reset();
        makeForm();
        open("2");
        EXPECT_EQ(shown(form.get(), control<QWidget>("ImageOut")), c.quick);
    }
}

// Subjects follow the bank's order table. The first subject starts collapsed and holds three
// books, the last being the shared-test book with code 9907 kept in its user data. Before any book
// is ticked, the source tree holds the bank source alone, ticked.
TEST_F(TFormRangeTest, SubjectTreeInItsOrderWithBooksAndTheBankSource)
{
    open("2");
    QStringList subjects;
    for (int i = 0; i < tree("TreeView1")->topLevelItemCount(); ++i)
        subjects << tree("TreeView1")->topLevelItem(i)->text(0);
    EXPECT_EQ(subjects, (QStringList{"國語", "英語", "數學", "社會", "自然", "健康與體育", "生活", "綜合活動", "藝術"}));
    QTreeWidgetItem* chinese = tree("TreeView1")->topLevelItem(0);
    EXPECT_FALSE(chinese->isExpanded());
    ASSERT_EQ(chinese->childCount(), 3);
    EXPECT_EQ(chinese->child(2)->text(0), "基測試題");
    EXPECT_EQ(chinese->child(2)->data(0, Qt::UserRole).toString(), "9907");
    EXPECT_EQ(captions("TreeView2"), QStringList{"題庫題目"});
    EXPECT_EQ(captions("TreeView2", true), QStringList{"題庫題目"});
    EXPECT_EQ(form->SchoGrd, "1");
}

// Called without a source tree, LoadSubjectTree adds subjects but no books. The level passed in
// stays as it was.
TEST_F(TFormRangeTest, SubjectTreeAloneKeepsTheRowOrderAtAnotherLevel)
{
    QTreeWidget subjects;
    QString level = "1";
    ASSERT_TRUE(LoadSubjectTree(form->connection(), &subjects, nullptr, level));
    EXPECT_EQ(level, "1");
    ASSERT_EQ(subjects.topLevelItemCount(), 9);
    EXPECT_EQ(subjects.topLevelItem(0)->text(0), "國語");
    EXPECT_EQ(subjects.topLevelItem(0)->childCount(), 0); // no books without a source tree

    // The order table belongs to level "1": for any other level passed in, subjects keep the row order.
    level = "2";
    ASSERT_TRUE(LoadSubjectTree(form->connection(), &subjects, nullptr, level));
    EXPECT_EQ(subjects.topLevelItem(0)->text(0), "綜合活動");
}

// The edited copy adds three subjects: one with a book and a question, one with only a book, one
// with only a question. Only the first may appear, after the ordered ones.
TEST_F(TFormRangeTest, SubjectTreeListsSubjectsWithQuestionsAndBooks)
{
    {
        db::Connection connection(useOwnDatabaseCopy());
        connection.open();
        connection.executeScript(
            "PRAGMA foreign_keys = OFF;"
            "INSERT INTO CodeSubject (SCHO_GRD, SUBJ_CODE, SUBJ_DESC) VALUES"
            " ('1', 'GGS', 'G'), ('1', 'HE', 'H'), ('1', 'XY', 'X');"
            "INSERT INTO CodeBookNum (SCHO_GRD, SUBJ_CODE, CLASS_TERM) VALUES ('1', 'GGS', '0301'), ('1', 'HE', '0301');"
            "INSERT INTO QuesMaster (QUES_NO, SCHO_GRD, SUBJ_CODE, CLASS_TERM) VALUES"
            " ('1GGS001', '1', 'GGS', '0301'), ('1XY001', '1', 'XY', '0301');");
    }
    // Rebuilt so the form's connection opens the edited copy.
    form.reset();
    makeForm();
    QTreeWidget subjects;
    QString level;
    ASSERT_TRUE(LoadSubjectTree(form->connection(), &subjects, nullptr, level));
    QStringList codes;
    for (int i = 0; i < subjects.topLevelItemCount(); ++i)
        codes << subjects.topLevelItem(i)->data(0, Qt::UserRole).toString();
    // HE has a book but no question, XY a question but no book; GGS, of no fixed place, comes last.
    EXPECT_EQ(codes, (QStringList{"CH", "EN", "MA", "SO", "NA", "PE", "LI", "AC", "AR", "GGS"}));
}

// The trees and panels stretch to fill a larger page, with a 60-pixel bottom panel below them.
TEST_F(TFormRangeTest, TreesFillAGrownPage)
{
    open("2");
    form->resize(1200, 900);
    EXPECT_EQ(control<QWidget>("PanelBottom")->geometry(), QRect(0, 840, 1200, 60));
    EXPECT_EQ(control<QWidget>("TreeView3")->geometry(), QRect(250, 5, 945, 725));
    EXPECT_EQ(control<QWidget>("Panel2")->geometry(), QRect(250, 730, 945, 44));
    // The output panel is centred in the area above the bottom panel: ((1200-400)/2, (900-60)/2) =
    // (400, 420).
    EXPECT_EQ(control<QWidget>("PanelOut")->pos(), QPoint((1200 - 400) / 2, (900 - 60) / 2));
    form->resize(700, 500);
    EXPECT_EQ(form->size(), QSize(810, 630)); // never smaller than designed
}

TEST_F(TFormRangeTest, TickingSubjectAndBookLoadsSourcesAndLessons)
{
    // Ticking a subject and then its book sets the subject code. It also ticks the book's default
    // source and loads that source's lessons, with the exam-range node between them.
    open("2");
    pickChineseBook();
    EXPECT_EQ(form->SubjCode, "CH");
    EXPECT_TRUE(IsNodeChecked(node("TreeView1", "國語")));
    EXPECT_EQ(captions("TreeView2"), (QStringList{"基測題目", "題庫題目", "習作", "素養題"}));
    EXPECT_EQ(captions("TreeView2", true), QStringList{"基測題目"});
    EXPECT_EQ(captions("TreeView3"),
              (QStringList{"第一課　秋天的顏色", "★第一次段考（第一課～第二課）", "第二課　爺爺的菜園"}));

    // A second book of the same subject keeps the lessons ticked so far.
    tick("TreeView3", "第二課　爺爺的菜園");
    // A second book of the same subject rebuilds the lesson tree but keeps the lesson key ticked
    // so far.
    tick("TreeView1", "國語三下");
    EXPECT_EQ(captions("TreeView3", true), QStringList{"第二課　爺爺的菜園"});
    EXPECT_EQ(form->CheckedLessonKeys, "'030102'");

    // Another subject switches: the former subject and its books are unticked and the lessons forgotten.
    tick("TreeView1", "英語");
    EXPECT_EQ(form->SubjCode, "EN");
    EXPECT_FALSE(IsNodeChecked(node("TreeView1", "國語")));
    EXPECT_FALSE(IsNodeChecked(node("TreeView1", "國語三上")));
    EXPECT_EQ(form->CheckedLessonKeys, "");
    // Switching subjects unticks the old subject without any message box.
    EXPECT_TRUE(messages.shown.isEmpty());
}

// A book ticked under another subject switches the subject as if that subject had been ticked.
TEST_F(TFormRangeTest, BookOfAnotherSubjectTicksItsSubjectAndForgetsTheLessons)
{
    open("2");
    pickChineseBook();
    tick("TreeView3", "第二課　爺爺的菜園");
    ASSERT_EQ(form->CheckedLessonKeys, "'030102'");
    // English has a lesson 030102 too: a lesson remembered across the switch would come back ticked.
    tick("TreeView1", "英語 Book 1");
    EXPECT_EQ(form->SubjCode, "EN");
    EXPECT_TRUE(IsNodeChecked(node("TreeView1", "英語")));
    EXPECT_FALSE(IsNodeChecked(node("TreeView1", "國語")));
    ASSERT_TRUE(captions("TreeView3").contains("Unit 2 What's This?"));
    EXPECT_EQ(captions("TreeView3", true), QStringList());
    EXPECT_EQ(form->CheckedLessonKeys, "");
}

// The edited copy adds one book with one chapter and one question. Ticking the TASA source alone
// must list only that book's chapter.
TEST_F(TFormRangeTest, TasaSourceAloneListsTheLessonsOfTheTasaBooks)
{
    {
        db::Connection connection(useOwnDatabaseCopy());
        connection.executeScript(
            "INSERT INTO CodeBookNum (SCHO_GRD, SUBJ_CODE, CLASS_TERM, CLASS_TERM_DESC, CLAS_GRD)"
            " VALUES ('1', 'CH', '0381', '國語三上TASA', '31');"
            "INSERT INTO CodeChapter (SCHO_GRD, SUBJ_CODE, CLASS_TERM, LESN_NUM, LESN_NAME, LESN_DESC, SEQ_NUM)"
            " VALUES ('1', 'CH', '0381', '01', 'TASA 閱讀理解', '', '1');"
            "INSERT INTO QuesMaster (QUES_NO, SCHO_GRD, SUBJ_CODE, CLASS_TERM, LESN_NUM, QUES_TYPE, DIFC_CODE, ANS_NUM)"
            " VALUES ('1CH8100001', '1', 'CH', '0381', '01', '01', 'A', 1);");
    }
    // Rebuilt so the added book and chapter are read.
    form.reset();
    makeForm();
    open("2");
    pickChineseBook();
    tick("TreeView2", "TASA試題(學力檢測)");
    ASSERT_EQ(captions("TreeView2", true), QStringList{"TASA試題(學力檢測)"});
    EXPECT_EQ(captions("TreeView3"), QStringList{"TASA 閱讀理解"});
}

// With no book ticked, the source tree holds only the bank source. A book of another subject
// rebuilds it with that subject's own sources ticked.
TEST_F(TFormRangeTest, SourcesTickedWhenTheSourceTreeIsRebuilt)
{
    open("2");
    tick("TreeView1", "國語");
    EXPECT_EQ(captions("TreeView2"), QStringList{"題庫題目"}); // no book ticked
    EXPECT_EQ(captions("TreeView2", true), QStringList{"題庫題目"});
    tick("TreeView1", "社會");
    QTreeWidgetItem* book = node("TreeView1", "社會")->child(0);
    ASSERT_NE(book, nullptr);
    tick("TreeView1", book->text(0));
    // Social studies: the first source and every literacy source.
    EXPECT_EQ(captions("TreeView2"), (QStringList{"題庫題目", "素養題"}));
    EXPECT_EQ(captions("TreeView2", true), (QStringList{"題庫題目", "素養題"}));
}

// A click on a lesson's caption leaves its tick alone. An exam-range node that stays ticked pulls
// its lessons back in, while the remembered keys are left unchanged.
TEST_F(TFormRangeTest, CaptionClickChangesNoTickButExamRangesFollowTheirNode)
{
    open("2");
    pickChineseBook();
    tick("TreeView2", "題庫題目");
    tick("TreeView2", "基測題目");
    CheckTree* lessons = tree("TreeView3");
    auto clickCaption = [&](const QString& caption) {
        QTreeWidgetItem* item = node("TreeView3", caption);
        const QRect box = lessons->checkBoxRect(item);
        // Forty pixels right of the box lands on the caption text instead of the box.
        QTest::mouseClick(lessons->viewport(), Qt::LeftButton, {}, QPoint(box.right() + 40, box.center().y()));
    };
    clickCaption("第二課　爺爺的菜園");
    EXPECT_TRUE(captions("TreeView3", true).isEmpty());
    EXPECT_EQ(form->CheckedLessonKeys, "");

    // Ticking the range node ticks it and both lessons. Unticking the first lesson then leaves
    // keys '030191''030102', joined with no separator.
    tick("TreeView3", "★第一次段考（第一課～第二課）");
    tick("TreeView3", "第一課　秋天的顏色");
    EXPECT_EQ(form->CheckedLessonKeys, "'030191''030102'");
    // The range node is still ticked: its lessons follow it, while the remembered keys stay as they were.
    clickCaption("★第一次段考（第一課～第二課）");
    EXPECT_TRUE(IsNodeChecked(node("TreeView3", "第一課　秋天的顏色")));
    EXPECT_EQ(form->CheckedLessonKeys, "'030191''030102'");
}

// Three sources ticked together would offer the same lessons more than once. Each lesson must show
// once, with its key in the user data.
TEST_F(TFormRangeTest, WorkbookSourcesShowEachLessonOnce)
{
    open("2");
    pickChineseBook();
    tick("TreeView2", "基測題目");
    tick("TreeView2", "習作");
    tick("TreeView2", "素養題");
    QStringList lessons;
    for (QTreeWidgetItemIterator it(tree("TreeView3")); *it; ++it)
        lessons << (*it)->text(0) + "=" + (*it)->data(0, Qt::UserRole).toString();
    EXPECT_EQ(lessons, (QStringList{"第一課　秋天的顏色=035101", "第二課　爺爺的菜園=035102", "第三課　小小的願望=035103",
                                    "第四課　快樂的運動會=035104"}));
}

// A click at x = 10 falls left of the check boxes, so neither the tick nor the subject code
// changes.
TEST_F(TFormRangeTest, ClickLeftOfTheBoxesDoesNothing)
{
    open("2");
    QTreeWidgetItem* chinese = node("TreeView1", "國語");
    const QRect row = tree("TreeView1")->visualItemRect(chinese);
    QTest::mouseClick(tree("TreeView1")->viewport(), Qt::LeftButton, {}, QPoint(10, row.center().y()));
    EXPECT_FALSE(IsNodeChecked(chinese));
    EXPECT_EQ(form->SubjCode, "");
}

// Ticking the range node adds its key between the keys of the two lessons it covers. Ticking it
// again removes all three.
TEST_F(TFormRangeTest, ExamRangeTicksAndUnticksItsLessons)
{
    open("2");
    pickChineseBook();
    tick("TreeView3", "★第一次段考（第一課～第二課）");
    EXPECT_EQ(captions("TreeView3", true), (QStringList{"第一課　秋天的顏色", "★第一次段考（第一課～第二課）",
                                                       "第二課　爺爺的菜園"}));
    EXPECT_EQ(form->CheckedLessonKeys, "'030101''030191''030102'");
    tick("TreeView3", "★第一次段考（第一課～第二課）");
    EXPECT_TRUE(captions("TreeView3", true).isEmpty());
    EXPECT_EQ(form->CheckedLessonKeys, "");
}

// A mathematics book ticks its sources and loads their chapters. A chapter ticks or unticks all
// its lessons, and a lesson ticks its chapter.
TEST_F(TFormRangeTest, ChapterTreeTicksSpreadToLessonsAndChapters)
{
    open("2");
    pickMathBook();
    // Mathematics ticks every source but TASA and loads the chapters of all of them.
    EXPECT_EQ(captions("TreeView2", true), (QStringList{"題庫題目", "挑戰題", "素養題"}));
    const QStringList all = captions("TreeView3");
    EXPECT_EQ(all.mid(0, 5), (QStringList{"第  1 單元　10000以內的數", "01-01　認識10000以內的數",
                                         "01-02　數的大小比較", "第  2 單元　加法和減法", "02-01　三位數的加法"}));
    EXPECT_TRUE(all.contains("10000以內的數"));
    EXPECT_TRUE(all.contains(" 第  2 單元　數的大小比較"));
    // Chapters of further sources appear with a leading blank, so the same title can appear once
    // per source.
    EXPECT_EQ(all.count(" 第  1 單元　三位數的加法"), 2); // challenge and literacy sources, one node each

    // Ticking the chapter ticks its two lessons. Unticking one leaves the chapter ticked, and
    // unticking the second clears everything.
    tick("TreeView3", "第  2 單元　加法和減法");
    EXPECT_EQ(captions("TreeView3", true),
              (QStringList{"第  2 單元　加法和減法", "02-01　三位數的加法", "02-02　三位數的減法"}));
    tick("TreeView3", "02-01　三位數的加法");
    EXPECT_TRUE(IsNodeChecked(node("TreeView3", "第  2 單元　加法和減法")));
    tick("TreeView3", "02-02　三位數的減法");
    EXPECT_TRUE(captions("TreeView3", true).isEmpty());

    // A lesson ticks its chapter; an exam range ticks the lessons it covers with their chapters.
    tick("TreeView3", "★第一次段考範圍");
    EXPECT_TRUE(IsNodeChecked(node("TreeView3", "01-01　認識10000以內的數")));
    EXPECT_TRUE(IsNodeChecked(node("TreeView3", "第  1 單元　10000以內的數")));
    // The form's keys must match the keys RangeModel reads from a snapshot of the lesson tree.
    EXPECT_EQ(form->CheckedLessonKeys, QString(RangeModel::checkedKeys(TFormRange::snapshot(tree("TreeView3")))));
}

// The space key toggles the current lesson and updates the keys, just like a mouse click.
TEST_F(TFormRangeTest, SpaceTicksThroughTheSamePathAsTheMouse)
{
    open("2");
    pickChineseBook();
    CheckTree* lessons = tree("TreeView3");
    lessons->setFocus();
    lessons->setCurrentItem(node("TreeView3", "第一課　秋天的顏色"));
    QTest::keyClick(lessons, Qt::Key_Space);
    EXPECT_EQ(form->CheckedLessonKeys, "'030101'");
    QTest::keyClick(lessons, Qt::Key_Space);
    EXPECT_EQ(form->CheckedLessonKeys, "");
}

// The TASA source cannot be combined with any other: ticking it clears the others, and ticking
// another clears it.
TEST_F(TFormRangeTest, TasaSourceStandsAlone)
{
    open("2");
    pickMathBook();
    tick("TreeView2", "TASA試題(學力檢測)");
    EXPECT_EQ(captions("TreeView2", true), QStringList{"TASA試題(學力檢測)"});
    tick("TreeView2", "題庫題目");
    EXPECT_EQ(captions("TreeView2", true), QStringList{"題庫題目"});
}

// In automatic-paper mode, "tick all" ticks every lesson node, fills the keys and counts
// questions. "Untick all" clears them and sets the count back to "0".
TEST_F(TFormRangeTest, TickAllAndUntickAll)
{
    open("1");
    pickChineseBook();
    QTest::mouseClick(control<QWidget>("LabelSAll"), Qt::LeftButton);
    EXPECT_EQ(captions("TreeView3", true).size(), 3);
    EXPECT_EQ(form->CheckedLessonKeys, "'030101''030191''030102'");
    EXPECT_NE(countLabel(), "0");
    QTest::mouseClick(control<QWidget>("LabelCAll"), Qt::LeftButton);
    EXPECT_TRUE(captions("TreeView3", true).isEmpty());
    EXPECT_EQ(form->CheckedLessonKeys, "");
    EXPECT_EQ(countLabel(), "0");
}

// The count label starts at "0" after the book is ticked and is recounted when a lesson is ticked.
TEST_F(TFormRangeTest, CountLabelOfAutomaticPaper)
{
    open("1");
    pickMathBook();
    EXPECT_EQ(countLabel(), "0");
    tick("TreeView3", "02-01　三位數的加法");
    // The chapter ticked with its lesson is a key of the list as well.
    EXPECT_EQ(form->LessonList, "'030102','','','03010201','',''");
    EXPECT_EQ(countLabel(), "14");
}

// Mode "8" hides the count controls. A lesson tick does not update the label, but a source click
// reloads the lessons and counts only markable types.
TEST_F(TFormRangeTest, CountOfMobileMarkingKeepsToMarkableTypes)
{
    open("8");
    pickMathBook();
    tick("TreeView3", "02-01　三位數的加法");
    EXPECT_EQ(countLabel(), "0"); // hidden in this mode: a lesson tick does not count
    tick("TreeView2", "挑戰題");  // a source click reloads and counts
    EXPECT_EQ(countLabel(), "8");
}

// In topic mode, the arts subject is refused with an information box (flags 64) before any switch.
// The mathematics ticks and the three topic rows stay as they were.
TEST_F(TFormRangeTest, ArtsSubjectRefusedBeforeTheSwitch)
{
    open("4");
    pickMathBook();
    ASSERT_TRUE(shown(form.get(), control<QWidget>("StringGrid1")));
    tick("TreeView1", "藝術");
    expectOnlyBox("藝能科不提供主題命題功能！", 64);
    EXPECT_FALSE(IsNodeChecked(node("TreeView1", "藝術")));
    EXPECT_EQ(form->SubjCode, "MA");
    EXPECT_TRUE(IsNodeChecked(node("TreeView1", "數學")));
    EXPECT_TRUE(IsNodeChecked(node("TreeView1", "數學三上")));
    EXPECT_EQ(control<StringGridView>("StringGrid1")->grid().rowCount(), 3);
}

// In automatic-paper mode, both the arts subject and its book are refused. The current subject,
// its ticks and its three lessons stay.
TEST_F(TFormRangeTest, ArtsBookRefusedInAutomaticPaper)
{
    open("1");
    pickChineseBook();
    tick("TreeView1", "健康與體育");
    messages.clear(); // the subject itself is refused as well
    tick("TreeView1", "健康與體育三上");
    expectOnlyBox("藝能科不提供自動出卷功能！", 64);
    EXPECT_FALSE(IsNodeChecked(node("TreeView1", "健康與體育三上")));
    EXPECT_FALSE(IsNodeChecked(node("TreeView1", "健康與體育")));
    EXPECT_EQ(form->SubjCode, "CH");
    EXPECT_EQ(captions("TreeView3").size(), 3);
}

// The topic grid has three rows, each with a tick column, a name and a hidden code column. A click
// on the name toggles the row's tick and moves the current column off the name.
TEST_F(TFormRangeTest, TopicGridTicks)
{
    open("4");
    pickMathBook();
    StringGridView* grid = control<StringGridView>("StringGrid1");
    ASSERT_TRUE(shown(form.get(), grid));
    ASSERT_EQ(grid->grid().rowCount(), 3);
    EXPECT_EQ(grid->grid().rowTexts(2), (QStringList{"", "解題與應用", "003"}));
    EXPECT_TRUE(grid->grid().isColHidden(2));

    const QRect name = grid->cellRect(1, 2);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->viewport()->mapFrom(grid, name.center()));
    EXPECT_EQ(grid->grid().cell(0, 2), "v");
    EXPECT_EQ(grid->row(), 2);
    EXPECT_NE(grid->col(), 1);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->viewport()->mapFrom(grid, name.center()));
    EXPECT_EQ(grid->grid().cell(0, 2), "");
    // Three rows below the name cell lies under the grid's last row. A click there toggles the
    // last row, and the second click undoes it.
    const QPoint belowLastRow = grid->viewport()->mapFrom(grid, name.center() + QPoint(0, 3 * name.height()));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, belowLastRow);
    EXPECT_EQ(grid->grid().cell(0, 2), "v");
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, belowLastRow);

    // "Tick all" in topic mode ticks every topic and leaves the lesson tree unticked.
    QTest::mouseClick(control<QWidget>("LabelSAll"), Qt::LeftButton);
    EXPECT_EQ(grid->grid().cell(0, 0) + grid->grid().cell(0, 1) + grid->grid().cell(0, 2), "vvv");
    EXPECT_TRUE(captions("TreeView3", true).isEmpty());
    QTest::mouseClick(control<QWidget>("LabelCAll"), Qt::LeftButton);
    EXPECT_EQ(grid->grid().cell(0, 0) + grid->grid().cell(0, 1) + grid->grid().cell(0, 2), "");

    // Shown again from a later page with a book still ticked, the grid is there at once.
    form->hide();
    form->show();
    EXPECT_TRUE(shown(form.get(), grid));
}

// The topic grid shows a tick picture and a name in each row and nothing of its own: the tick column looks the same
// whatever marks the topic as ticked, and the name the same whatever the grid's own font.
TEST_F(TFormRangeTest, TopicGridDrawsTheTickPictureAndTheNameOnly)
{
    // The tick column is judged by grabbed pictures: any non-empty mark, even blanks, draws the
    // ticked picture, and an empty cell draws another.
    open("4");
    pickMathBook();
    StringGridView* grid = control<StringGridView>("StringGrid1");
    ASSERT_TRUE(shown(form.get(), grid));
    ASSERT_EQ(grid->grid().cell(1, 2), "解題與應用");
    const QRect tick = grid->cellRect(0, 2);
    const QRect name = grid->cellRect(1, 2);

    grid->grid().setCell(0, 2, "v");
    const QImage ticked = grid->grab(tick).toImage();
    grid->grid().setCell(0, 2, "  ");
    EXPECT_TRUE(grid->grab(tick).toImage() == ticked);
    grid->grid().setCell(0, 2, "");
    EXPECT_FALSE(grid->grab(tick).toImage() == ticked);

    // The name cell must look the same after the grid's font changes, so its drawing does not
    // follow that font.
    const QImage named = grid->grab(name).toImage();
    const QFont font = grid->font();
    grid->setFont(QFont(font.family(), 9));
    EXPECT_TRUE(grid->grab(name).toImage() == named);
    grid->setFont(font);
}

/// A saved topic composition as resuming reads it: its topic codes and nothing more.
class SavedTopics : public SavedWork
{
public:
    // Feeds the given topic codes in as the saved lessons. Every other part reports nothing, so
    // only the topics are restored.
    explicit SavedTopics(QStringList codes)
        : m_codes(std::move(codes))
    {
    }
    std::optional<QStringList> lessons() override { return m_codes; }
    bool variables(RangeBlock&) override { return false; }
    std::optional<QStringList> selectionLines(QChar) override { return std::nullopt; }
    std::optional<QList<QPair<QString, QString>>> filters() override { return std::nullopt; }
    std::optional<QList<QStringList>> typeGridRows() override { return std::nullopt; }
    std::optional<QList<QStringList>> paperTypeRows() override { return std::nullopt; }
    std::optional<QList<QStringList>> weightRows(QChar) override { return std::nullopt; }
    std::optional<std::vector<QuestionPart>> question(const QString&) override { return std::nullopt; }

private:
    QStringList m_codes;
};

// Every row of the topic grid shows the picture of its tick, the current row's too, on a resumed topic composition
// and after a click on another topic: the current cell's colours never paint over the picture.
TEST_F(TFormRangeTest, TopicGridShowsEveryTickPictureTheCurrentRowsToo)
{
    // A first form supplies the subject and source summary and the three topic codes from the
    // hidden code column. A new form is then restored with the first and third topics.
    open("4");
    pickMathBook();
    const WorkRange::Summary summary = WorkRange::summarize(form->subjectTree(), form->sourceTree());
    QStringList codes;
    for (int row = 0; row < control<StringGridView>("StringGrid1")->grid().rowCount(); ++row)
        codes << control<StringGridView>("StringGrid1")->grid().cell(2, row);
    ASSERT_EQ(codes.size(), 3);
    form->hide();
    // The previous form is destroyed here and replaced by a fresh one.
    makeForm();
    SavedTopics saved({ codes[0], codes[2] });
    form->restoreRange(saved, summary.subjectList, summary.sourceList, false, QStringLiteral("4"));
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    StringGridView* grid = control<StringGridView>("StringGrid1");
    ASSERT_TRUE(shown(form.get(), grid));
    ASSERT_EQ(grid->grid().cell(0, 0) + "|" + grid->grid().cell(0, 1) + "|" + grid->grid().cell(0, 2), "v||v");
    const auto tickCell = [grid](int row) { return grid->grab(grid->cellRect(0, row)).toImage(); };

    // The pictures as rows that are not the current one show them; the first row is the current one.
    ASSERT_EQ(grid->row(), 0);
    const QImage ticked = tickCell(2);
    const QImage unticked = tickCell(1);
    // A cell filled only with the base colour must differ from both pictures, and the two pictures
    // must differ from each other.
    QImage blank(ticked.size(), ticked.format());
    blank.fill(grid->palette().color(QPalette::Base));
    ASSERT_FALSE(ticked == blank);
    ASSERT_FALSE(unticked == blank);
    ASSERT_FALSE(ticked == unticked);
    // Each row's picture must match its tick, whether or not the row is the current one.
    const auto expectPictures = [&] {
        for (int row = 0; row < 3; ++row) {
            const bool on = !grid->grid().cell(0, row).isEmpty();
            EXPECT_TRUE(tickCell(row) == (on ? ticked : unticked))
                << "row " << row << (row == grid->row() ? ", the current one" : "");
        }
    };
    {
        SCOPED_TRACE("resumed");
        expectPictures();
    }

    // Clicking the second topic's name ticks it and makes row 1 current, so the check runs again
    // with a different current row.
    const QRect second = grid->cellRect(1, 1);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->viewport()->mapFrom(grid, second.center()));
    ASSERT_EQ(grid->grid().cell(0, 1), "v");
    ASSERT_EQ(grid->row(), 1);
    {
        SCOPED_TRACE("after a click on the second topic");
        expectPictures();
    }
}

// Next reports the first missing item in this order: subject, book, source (after the only ticked
// source is unticked), then range. Each box has flags 0, and the type/score page is never filled.
TEST_F(TFormRangeTest, NextChecksInOrder)
{
    open("2");
    next();
    expectOnlyBox("請選擇科目!", 0);
    tick("TreeView1", "國語");
    next();
    expectOnlyBox("請選擇冊別!", 0);
    tick("TreeView1", "國語三上");
    tick("TreeView2", "基測題目");
    next();
    expectOnlyBox("請選擇出處!", 0);
    tick("TreeView2", "題庫題目");
    next();
    expectOnlyBox("請選擇範圍!", 0);
    EXPECT_EQ(target.fills, 0);
}

TEST_F(TFormRangeTest, NextKeepsTheSubjectAndNeedsTheSharedTestBookWithoutSources)
{
    open("2");
    pickMathBook();
    tick("TreeView3", "02-01　三位數的加法");
    // A book ticked under an unticked subject: the subject of the last subject step still holds.
    SetNodeChecked(node("TreeView1", "數學"), false);
    // Emptying the source tree leaves Next with no source nodes to read.
    tree("TreeView2")->clear();
    next();
    // Without any source node every source flag says "shared tests only", and mathematics has no such book.
    expectOnlyBox("您未安裝題目!", 64);
    EXPECT_EQ(form->SubjCode, "MA");
    EXPECT_TRUE(form->Only99);
    EXPECT_EQ(form->LessonList, "'030102','03010201'");
}

TEST_F(TFormRangeTest, UntickingAChapterAfterTickAll)
{
    open("2");
    pickMathBook();
    QTest::mouseClick(control<QWidget>("LabelSAll"), Qt::LeftButton);
    ASSERT_TRUE(RangeModel::containsKey(form->CheckedLessonKeys, "03010201"));
    tick("TreeView3", "第  2 單元　加法和減法");
    EXPECT_FALSE(IsNodeChecked(node("TreeView3", "02-01　三位數的加法")));
    EXPECT_FALSE(IsNodeChecked(node("TreeView3", "02-02　三位數的減法")));
    EXPECT_FALSE(RangeModel::containsKey(form->CheckedLessonKeys, "030102"));
    EXPECT_FALSE(RangeModel::containsKey(form->CheckedLessonKeys, "03010201"));
    EXPECT_TRUE(RangeModel::containsKey(form->CheckedLessonKeys, "03010101"));
}

// In topic mode, Next asks for a topic until the grid has one ticked.
TEST_F(TFormRangeTest, NextInTopicCompositionNeedsATopic)
{
    open("4");
    pickMathBook();
    next();
    expectOnlyBox("請選擇主題範圍!", 0);
    StringGridView* grid = control<StringGridView>("StringGrid1");
    grid->grid().setCell(0, 1, "v");
    // A quick-paper click in topic mode does nothing: no box and no fill.
    form->ImageNextClick("ImageOut"); // no quick paper in topic composition
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(target.fills, 0);
    next();
    EXPECT_TRUE(messages.shown.isEmpty());
    // The hand-over carries the ticked topic's code and no lesson. Its class terms cover every
    // ticked source's book.
    EXPECT_EQ(target.received.TopicList, "'002'");
    EXPECT_EQ(target.received.LessonList, "");
    EXPECT_EQ(target.received.ClassTermList, "'0301','0391','03B1'"); // every source but TASA
}

// With the shared-test book deleted, Next reports it before the empty range, and again after a
// lesson is ticked, each time with flags 64.
TEST_F(TFormRangeTest, NextWithoutTheSharedTestBook)
{
    {
        db::Connection connection(useOwnDatabaseCopy());
        db::Query q(connection, "DELETE FROM CodeBookNum WHERE SUBJ_CODE = 'CH' AND CLASS_TERM = '9907'");
        q.execSql();
    }
    form.reset();
    makeForm();
    open("2");
    pickChineseBook();
    ASSERT_EQ(captions("TreeView2", true), QStringList{"基測題目"});
    // No lesson is ticked yet, so a box about the range would mean the order of checks had
    // changed.
    next(); // no lesson ticked: the shared-test check comes before the empty range
    expectOnlyBox("您未安裝題目!", 64);
    tick("TreeView3", "第一課　秋天的顏色");
    next();
    expectOnlyBox("您未安裝題目!", 64);
}

// The workbook book is deleted after the lesson is ticked, so none of the ticked keys has a book
// left. The box then comes with flags 0.
TEST_F(TFormRangeTest, NextWhenEveryKeyLostItsBook)
{
    const QString bank = useOwnDatabaseCopy();
    form.reset();
    makeForm();
    open("2");
    pickChineseBook();
    tick("TreeView2", "基測題目");
    tick("TreeView2", "習作");
    tick("TreeView3", "第一課　秋天的顏色");
    {
        db::Connection connection(bank);
        db::Query q(connection, "DELETE FROM CodeBookNum WHERE SUBJ_CODE = 'CH' AND CLASS_TERM = '0351'");
        q.execSql();
    }
    next();
    expectOnlyBox("您未安裝題目!", 0);
}

// The connection stays open while the form runs. The first delete removes the ticked books, and
// the second removes every book of the subject, turning the information box (64) into an error box
// (16).
TEST_F(TFormRangeTest, NextInTopicCompositionWhenTheBooksAreGone)
{
    const QString bank = useOwnDatabaseCopy();
    form.reset();
    makeForm();
    open("4");
    pickMathBook();
    control<StringGridView>("StringGrid1")->grid().setCell(0, 0, "v");
    db::Connection connection(bank);
    // The ticked books lose their rows: no class term is left for the type/score page.
    db::Query q(connection, "DELETE FROM CodeBookNum WHERE SUBJ_CODE = 'MA' AND substr(CLASS_TERM, 4, 1) = '1'");
    q.execSql();
    next();
    expectOnlyBox("您未安裝題目!", 64);
    // Without any book row the subject's level cannot be read.
    q.setSql("DELETE FROM CodeBookNum WHERE SUBJ_CODE = 'MA'");
    q.execSql();
    next();
    expectOnlyBox("讀取系統資料有誤!", 16);
    EXPECT_EQ(target.fills, 0);
}

// After a valid choice, Next shows no box, fills the type/score page once and hands it the whole
// range. The page then shows at the form's size.
TEST_F(TFormRangeTest, NextHandsTheRangeToTheTypeScorePage)
{
    open("2");
    pickChineseBook();
    tick("TreeView2", "題庫題目");
    tick("TreeView3", "第一課　秋天的顏色");
    form->setGeometry(40, 50, 900, 700);
    next();
    EXPECT_TRUE(messages.shown.isEmpty());
    ASSERT_EQ(target.fills, 1);
    RangeBlock expected;
    expected.ComposeMode = "2";
    expected.QuesDocPath = sampleRoot() + "/quesdoc1CH/Single/";
    expected.SchoGrd = "1";
    expected.SubjCode = "CH";
    // The lesson list holds entries beyond the one ticked lesson key, and the comparison expects
    // them exactly as written.
    expected.LessonList = "'03#101','030101','03#101'";
    expected.ClassTermList = "'0301'";
    expected.Have99 = true;
    expected.Only99 = false;
    EXPECT_EQ(target.received, expected);
    EXPECT_TRUE(target.mainTypes);
    EXPECT_FALSE(target.tasa);
    EXPECT_TRUE(target.widget.isVisible());
    EXPECT_EQ(target.widget.geometry().size(), form->geometry().size());
}

// When the type grid's first cell is empty after the fill, Next reports that the range has no data
// and the type/score page stays hidden.
TEST_F(TFormRangeTest, NextStaysWhenTheRangeHasNoType)
{
    open("8");
    pickChineseBook();
    tick("TreeView3", "第一課　秋天的顏色");
    target.firstType.clear();
    next();
    expectOnlyBox("選擇範圍無資料!", 64);
    EXPECT_FALSE(target.widget.isVisible());
}

// With every question deleted there is no subject. The page still opens with the bank source
// ticked, and Next asks for a subject.
TEST_F(TFormRangeTest, BankWithoutSubjectsLeavesAUsablePage)
{
    {
        db::Connection connection(useOwnDatabaseCopy());
        connection.open();
        connection.executeScript("PRAGMA foreign_keys = OFF");
        db::Query q(connection, "DELETE FROM QuesMaster");
        q.execSql();
    }
    form.reset();
    makeForm();
    open("2");
    EXPECT_EQ(tree("TreeView1")->topLevelItemCount(), 0);
    EXPECT_EQ(captions("TreeView2", true), QStringList{"題庫題目"});
    next();
    expectOnlyBox("請選擇科目!", 0);
}

// The back button shows the menu and hides the form without clearing the ticks.
TEST_F(TFormRangeTest, BackButtonShowsTheMenuAndKeepsTheTicks)
{
    open("2");
    pickChineseBook();
    QTest::mouseClick(control<QToolButton>("Image24"), Qt::LeftButton);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_FALSE(form->isVisible());
    form->show();
    EXPECT_TRUE(IsNodeChecked(node("TreeView1", "國語三上")));
}

// The sample installation has no score-sheet tool, so the click reports it and launches nothing.
// Once an executable file of that name exists in the own folder, one hidden program launch is
// recorded.
TEST_F(TFormRangeTest, ScoreSheetToolStartsOrIsReportedMissing)
{
    open("8");
    QTest::mouseClick(control<QWidget>("LabelCell"), Qt::LeftButton);
    expectOnlyBox("【空白配分表】檔案不存在!", 64);
    EXPECT_TRUE(launcher->calls.isEmpty());

    useOwnDatabaseCopy();
    QDir(appDir()).mkpath("Exe");
    QFile tool(appDir() + "/Exe/CellEmptyForm");
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
    tool.write("#!/bin/sh\n");
    tool.close();
    // The file must be executable for the owner to count as the tool.
    tool.setPermissions(tool.permissions() | QFileDevice::ExeOwner);
    QTest::mouseClick(control<QWidget>("LabelCell"), Qt::LeftButton);
    ASSERT_EQ(launcher->calls.size(), 1);
    EXPECT_TRUE(launcher->calls[0].program);
    EXPECT_TRUE(launcher->calls[0].hidden);
    EXPECT_TRUE(launcher->calls[0].target.endsWith("/Exe/CellEmptyForm"));
}

// The help label opens the help document of the current mode, through the launcher.
TEST_F(TFormRangeTest, HelpDocumentOfTheMode)
{
    open("4");
    QTest::mouseClick(control<QWidget>("LabelHelp"), Qt::LeftButton);
    ASSERT_EQ(launcher->calls.size(), 1);
    EXPECT_EQ(QFileInfo(launcher->calls[0].target).fileName(), "主題命題1.docx");
}

// Same hand-over as above but into the real type/score page, whose range must equal the form's
// range block and whose type grid gets a first cell.
TEST_F(TFormRangeTest, NextFillsTheRealTypeScorePage)
{
    TFormQUES2 page;
    TypeScorePageTarget handOver(page);
    form->setTypeScorePage(&handOver);
    open("2");
    pickChineseBook();
    tick("TreeView2", "題庫題目");
    tick("TreeView3", "第一課　秋天的顏色");
    next();
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(page.range(), form->rangeBlock());
    EXPECT_TRUE(page.hasMainQuesType());
    EXPECT_FALSE(page.typeGrid()->grid().cell(1, 1).isEmpty());
    EXPECT_TRUE(page.isVisible());
}

// ----- question booklets

namespace
{

// Opens the document with the Word layer and returns its whole text content.
QString documentText(const QString& path)
{
    WordApplication word;
    return word.Documents().Open(path).Content().Text();
}

} // namespace

// The clock is fixed, so the copied booklet has a known name in the temp folder. The lessons are
// ticked second-first, yet the memo and the document list them in lesson order.
TEST_F(TFormRangeTest, BookletsOfTheTickedLessonsInOrder)
{
    context().setClock([] { return QDateTime(QDate(2026, 12, 10), QTime(9, 0)); });
    open("7");
    pickChineseBook();
    tick("TreeView2", "題庫題目");
    tick("TreeView3", "第二課　爺爺的菜園");
    tick("TreeView3", "第一課　秋天的顏色");
    QTest::mouseClick(control<QToolButton>("imgPrnQuesList"), Qt::LeftButton);
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_FALSE(shown(form.get(), control<QWidget>("PanelOut")));

    // The single launch opens this combined copy.
    const QString copy = context().tempDir() + "/ql1151210.docx";
    ASSERT_EQ(launcher->calls.size(), 1);
    EXPECT_EQ(launcher->calls[0].target, copy);
    const QString booklets = sampleRoot() + "/quesdoc1CH/QuesList/";
    EXPECT_EQ(control<QPlainTextEdit>("MemoQuesList")->toPlainText(),
              booklets + "ql1CH030101.docx\n" + booklets + "ql1CH030102.docx");

    const QString text = documentText(copy);
    const int first = text.indexOf("國語三上　第一課　秋天的顏色　題本");
    const int second = text.indexOf("國語三上　第二課　爺爺的菜園　題本");
    EXPECT_GE(first, 0);
    EXPECT_GT(second, first);
    // Exactly two booklet titles are present, so no lesson was added twice.
    EXPECT_EQ(text.count("題本"), 2);

    // Chinese booklets are set vertically with their own margins.
    WordApplication word;
    WordDocument& document = word.Documents().Open(copy);
    WordPageSetup setup = document.PageSetup();
    // Margins are checked in points, 28.34646 to a centimetre: top 2.5 cm, bottom and left 1.8 cm,
    // header 1.5 cm, footer 1 cm.
    EXPECT_NEAR(setup.TopMargin(), 2.5 * 28.34646, 0.1);
    EXPECT_NEAR(setup.BottomMargin(), 1.8 * 28.34646, 0.1);
    EXPECT_NEAR(setup.LeftMargin(), 1.8 * 28.34646, 0.1);
    EXPECT_NEAR(setup.HeaderDistance(), 1.5 * 28.34646, 0.1);
    EXPECT_NEAR(setup.FooterDistance(), 28.34646, 0.1);
    const auto package = OpcPackage::open(copy);
    ASSERT_TRUE(package);
    // "tbRl" in the document part is the WordprocessingML text direction for vertical setting.
    EXPECT_TRUE(package->part("word/document.xml").contains("tbRl"));
}

// These sources have no booklet for the ticked lesson. The click reports it, launches nothing and
// writes no copy.
TEST_F(TFormRangeTest, NoBookletInTheRange)
{
    context().setClock([] { return QDateTime(QDate(2026, 12, 10), QTime(9, 0)); });
    open("7");
    pickChineseBook();
    tick("TreeView2", "基測題目");
    tick("TreeView2", "習作");
    tick("TreeView3", "第一課　秋天的顏色");
    QTest::mouseClick(control<QToolButton>("imgPrnQuesList"), Qt::LeftButton);
    expectOnlyBox("您所選的範圍內無題本!", 64);
    EXPECT_TRUE(launcher->calls.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(context().tempDir() + "/ql1151210.docx"));
    EXPECT_FALSE(shown(form.get(), control<QWidget>("PanelOut")));
}

// The own installation holds only the database, so the booklet template is missing. The error box
// (16) names its full path, and nothing is launched.
TEST_F(TFormRangeTest, MissingBookletTemplateIsReported)
{
    useOwnDatabaseCopy(); // an installation without the templates
    form.reset();
    makeForm();
    open("7");
    pickChineseBook();
    tick("TreeView2", "題庫題目");
    tick("TreeView3", "第一課　秋天的顏色");
    QTest::mouseClick(control<QToolButton>("imgPrnQuesList"), Qt::LeftButton);
    expectOnlyBox("範例檔案:" + appDir() + "/Exe/ql1b.docx 不存在!", 16);
    EXPECT_FALSE(shown(form.get(), control<QWidget>("PanelOut")));
    EXPECT_TRUE(launcher->calls.isEmpty());
}
