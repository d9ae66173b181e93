/*
 * Implements ReviewFixture. SetUp builds the type/score page, the paper preview and the review
 * page, and wires them together with the menu widget and the recording layout. open fills the
 * review page's type table and selection the way the type/score page's Next would, then shows the
 * page. The control helpers look up children of the page by object name, so they assume open has
 * run. TearDown destroys the review page before the preview and type/score page it points at.
 */
#include "ReviewFixture.h"

#include "common/PaperTypeTable.h"
#include "common/TextHelpers.h"
#include "compose/TFormQUES2.h"
#include "platform/opc/OpcPackage.h"
#include "platform/preview/DocumentView.h"
#include "platform/preview/PreviewCache.h"
#include "platform/preview/PreviewLayout.h"
#include "platform/ui/StringGridModel.h"
#include "platform/ui/StringGridView.h"
#include "review/ReviewLists.h"
#include "review/TFormQUES3.h"
#include "review/TFormQUES3Prev.h"
#include "support/FileTree.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace P = PaperTypeTable;

// Grade 1 mathematics: five lessons across class terms 0301 and 0302, both lists quoted and comma
// separated, with the sample's document folder for that grade and subject.
RangeBlock MathRange(const QString& mode)
{
    RangeBlock range;
    range.ComposeMode = mode;
    range.SchoGrd = QStringLiteral("1");
    range.SubjCode = QStringLiteral("MA");
    range.LessonList = QStringLiteral("'03010101','03010102','03010201','03010202','03020102'");
    range.ClassTermList = QStringLiteral("'0301','0302'");
    range.QuesDocPath = QuesDocFolder(sampleRoot(), range.SchoGrd, range.SubjCode);
    return range;
}

void ReviewFixture::SetUp()
{
    SampleBankTest::SetUp();
    typeScore = std::make_unique<TFormQUES2>();
    preview = std::make_unique<TFormQUES3Prev>();
    page = std::make_unique<TFormQUES3>();
    // The page receives raw pointers to its neighbours, so they must outlive it.
    page->setNeighbours(typeScore.get(), &menu, preview.get(), &layout);
}

void ReviewFixture::TearDown()
{
    // The page goes first, since it points at preview and typeScore.
    page.reset();
    preview.reset();
    typeScore.reset();
    SampleBankTest::TearDown();
}

void ReviewFixture::open(const QStringList& types, const QStringList& selection, const RangeBlock& range, bool mainTypes)
{
    // The pages that fill this one show it from hidden.
    page->hide();
    typeScore->range() = range;
    typeScore->setHasMainQuesType(mainTypes);
    page->range() = range;
    page->setHasMainQuesType(mainTypes);
    // Lists and counters are cleared so that a test opening the page more than once starts from
    // nothing each time.
    page->ClearQuestionLists();
    page->resetCounters();
    StringGridModel& grid = table();
    QComboBox* selector = page->typeSelector();
    selector->clear();
    // Row 0 is the header, so types fill rows 1 to n.
    grid.setRowCount(int(types.size()) + 1);
    for (int i = 0; i < types.size(); ++i) {
        const QStringList type = types[i].split(QLatin1Char(','));
        QStringList cells(P::ColumnCount);
        cells[P::ColTypeCode] = type.value(0);
        cells[P::ColTypeDesc] = type.value(1);
        // A missing main type name or main type code falls back to the type's own name.
        cells[P::ColMainTypeDesc] = type.value(2, type.value(1));
        cells[P::ColMainTypeCode] = type.value(3, type.value(1));
        int questions[4] = {};
        int answers[4] = {};
        // Counts the selection per difficulty. The field 4 letter A to D picks the level and field
        // 5 adds to its answers; for example, two type 11 lines at A with 01 give 2 questions and
        // 2 answers at level A.
        for (const QString& line : selection) {
            if (GetCsvField(line, 1) != type.value(0))
                continue;
            const int level = QStringLiteral("ABCD").indexOf(GetCsvField(line, 4));
            ++questions[level];
            answers[level] += GetCsvField(line, 5).toInt();
        }
        const int q[] = { P::ColPickQuesA, P::ColPickQuesB, P::ColPickQuesC, P::ColPickQuesD };
        const int a[] = { P::ColPickAnsA, P::ColPickAnsB, P::ColPickAnsC, P::ColPickAnsD };
        int totalQuestions = 0;
        int totalAnswers = 0;
        for (int level = 0; level < 4; ++level) {
            cells[q[level]] = QString::number(questions[level]);
            cells[a[level]] = QString::number(answers[level]);
            totalQuestions += questions[level];
            totalAnswers += answers[level];
        }
        cells[P::ColQuesCount] = QString::number(totalQuestions);
        cells[P::ColAnsCount] = QString::number(totalAnswers);
        grid.setRowTexts(i + 1, cells);
        // Each selector item carries its type code as data.
        selector->addItem(page->lists().typeItemText(i + 1, mainTypes), type.value(0));
    }
    page->setSelectionLines(selection);
    // Moving to row 1 runs the page's row handling. When row 1 is already current the handler is
    // called directly, so either way the page loads type 1.
    if (page->typeTable()->row() != 1)
        page->typeTable()->setRow(1);
    else
        page->StringGrid1Click();
    page->show();
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
}

StringGridModel& ReviewFixture::table()
{
    return page->paperTypeTable();
}

QString ReviewFixture::cell(int col, int row)
{
    return table().cell(col, row);
}

QString ReviewFixture::text(const char* name)
{
    // A missing control fails the test but still returns empty text, as does a control that is
    // neither a label nor an edit.
    QObject* control = page->findChild<QObject*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    if (auto* label = qobject_cast<QLabel*>(control))
        return label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->text();
    return {};
}

StringGridModel& ReviewFixture::list(const char* name)
{
    return page->findChild<StringGridView*>(QString::fromLatin1(name))->grid();
}

void ReviewFixture::clickMark(const char* name, int row)
{
    auto* view = page->findChild<StringGridView*>(QString::fromLatin1(name));
    ASSERT_NE(view, nullptr);
    // Scrolls to the row first so the mark cell has a non-empty rect to click.
    view->scrollTo(view->grid().index(row, 0));
    const QRect rect = view->visualRect(view->grid().index(row, QuestionList::ColMark));
    ASSERT_FALSE(rect.isEmpty()) << name << " row " << row;
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
}

void ReviewFixture::click(const char* button)
{
    auto* picture = page->findChild<QToolButton*>(QString::fromLatin1(button));
    ASSERT_NE(picture, nullptr) << button;
    QTest::mouseClick(picture, Qt::LeftButton);
}

QStringList ReviewFixture::boxes() const
{
    QStringList out;
    for (const MessageRequest& box : messages.shown)
        out << box.caption + QLatin1Char('|') + box.text + QLatin1Char('|') + QString::number(box.flags);
    return out;
}

RangeBlock ReviewFixture::withOwnQuestionFolder(RangeBlock range)
{
    const QString sample = range.QuesDocPath;
    // The copy lives under the test's own root, so the sample folder is never written.
    range.QuesDocPath = m_root.filePath(QStringLiteral("quesdoc1MA/Single/"));
    EXPECT_TRUE(QDir().mkpath(range.QuesDocPath));
    EXPECT_TRUE(copyTree(sample, range.QuesDocPath));
    // Clears the shared preview cache so nothing laid out earlier is reused.
    PreviewCache::shared().clear();
    return range;
}

void ReviewFixture::writeQuestionDocument(const QString& fixture, const QString& path, const QString& quesNo)
{
    // Loads the fixture, then renames the Q1, A1 and R1 names in its main part; for quesNo
    // 1MA0000002, w:name="Q1" becomes w:name="Q1MA0000002".
    const std::unique_ptr<OpcPackage> package = OpcPackage::open(QStringLiteral(TEST_DATA_DIR "/") + fixture);
    ASSERT_TRUE(package) << fixture.toStdString();
    const QString main = package->mainPartName();
    QByteArray xml = package->part(main);
    for (const char* part : { "Q", "A", "R" })
        xml.replace(QByteArray("w:name=\"") + part + "1\"", QByteArray("w:name=\"") + part + quesNo.toUtf8() + '"');
    package->setPart(main, xml);
    // Removes any file already at `path` (a copied folder holds one) before saving the rewritten
    // package.
    QFile::remove(path);
    ASSERT_TRUE(package->save(path)) << path.toStdString();
}

QString ReviewFixture::shownText(const DocumentView& view)
{
    QString text;
    // A view with no document yields empty text.
    if (view.document()) {
        for (const PreviewTextLine& line : view.document()->textLines())
            text += line.text;
    }
    return text;
}
