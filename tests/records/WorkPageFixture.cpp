/*
 * Implements the fixture that joins the four wizard pages on the test's own copy of the sample
 * bank. SetUp builds and wires the pages and registers them in the form registry that Forms()
 * returns. Helpers click trees, grids and buttons as a user would, and the state functions flatten
 * each page into text lines for comparing before and after. save, resetWizard and resume drive a
 * round trip, and TearDown clears the registry before the pages are destroyed.
 */
#include "WorkPageFixture.h"

#include "common/TreeGridHelpers.h"
#include "compose/TFormQUES2b.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/CheckTree.h"
#include "platform/ui/StringGridModel.h"
#include "platform/ui/StringGridView.h"
#include "records/WorkPages.h"
#include "records/WorkResume.h"
#include "shell/FormRegistry.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QTreeWidgetItemIterator>

void WorkPageFixture::SetUp()
{
    // The base fixture is set up, and the database copy chosen, before any page is built.
    SampleBankTest::SetUp();
    useOwnDatabaseCopy();
    range = std::make_unique<TFormRange>();
    typeScore = std::make_unique<TFormQUES2>();
    handPick = std::make_unique<TForm32>();
    review = std::make_unique<TFormQUES3>();
    // The range page reaches the type/score and hand-pick pages through these hand-over targets,
    // which wrap those pages.
    handOver = std::make_unique<TypeScorePageTarget>(*typeScore);
    handPickHandOver = std::make_unique<HandPickPageTarget>(*handPick);
    range->setTypeScorePage(handOver.get());
    range->setHandPickPage(handPickHandOver.get());
    // The null arguments leave those neighbour slots unset in this fixture.
    typeScore->setNeighbourPages(range.get(), handPick.get(), nullptr);
    typeScore->setNextPages(review.get(), nullptr);
    handPick->setNeighbours(range.get(), typeScore.get(), nullptr);
    review->setNeighbours(typeScore.get(), nullptr, nullptr, nullptr);
    entry = std::make_unique<RangePageEntry>(*range);
    // Registering the pages lets code that looks forms up through Forms(), such as the resume
    // path, reach these instances. The records window entry points at the fixture's own widget.
    FormRegistry& forms = Forms();
    forms.range = entry.get();
    forms.handPickPage = handPick.get();
    forms.typeScorePage = typeScore.get();
    forms.reviewPage = review.get();
    forms.recordsWindow = &records;
}

void WorkPageFixture::TearDown()
{
    // The registry is reset first, so no entry points at a page after it is destroyed. The pages
    // then go in the reverse of their making.
    Forms() = FormRegistry {};
    review.reset();
    handPick.reset();
    typeScore.reset();
    range.reset();
    SampleBankTest::TearDown();
}

// The mode is set before InitRangeSelection builds the page for it. The wait for exposure makes
// later clicks land on a drawn widget; the ASSERT returns only from open.
void WorkPageFixture::open(const QString& mode)
{
    range->ComposeMode = mode;
    range->InitRangeSelection();
    range->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(range.get()));
}

// Returns null when no child tree has this object name.
QTreeWidget* WorkPageFixture::tree(const char* name)
{
    return range->findChild<QTreeWidget*>(QString::fromLatin1(name));
}

// Walks every item, nested ones included, and returns the first whose column 0 text equals the
// caption. A missing node records a failure but returns null, leaving the caller to stop.
QTreeWidgetItem* WorkPageFixture::node(const char* treeName, const QString& caption)
{
    for (QTreeWidgetItemIterator it(tree(treeName)); *it; ++it) {
        if ((*it)->text(0) == caption)
            return *it;
    }
    ADD_FAILURE() << "no node " << caption.toStdString() << " in " << treeName;
    return nullptr;
}

// The item is scrolled into view before its check-box rect is taken, because an item off screen
// has no rect to click. An empty rect fails with the caption in the message.
void WorkPageFixture::tick(const char* treeName, const QString& caption)
{
    auto* view = static_cast<CheckTree*>(tree(treeName));
    QTreeWidgetItem* item = node(treeName, caption);
    ASSERT_NE(item, nullptr);
    view->scrollToItem(item);
    const QRect box = view->checkBoxRect(item);
    ASSERT_FALSE(box.isEmpty()) << caption.toStdString();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, box.center());
}

// Finds the name in column 1 and clicks the centre of that cell. The cell rect is in the grid's
// own coordinates, so it is mapped into the viewport that receives the click.
void WorkPageFixture::tickTopic(const QString& name)
{
    auto* grid = range->findChild<StringGridView*>(QStringLiteral("StringGrid1"));
    for (int row = 0; row < grid->grid().rowCount(); ++row) {
        if (grid->grid().cell(1, row) == name) {
            const QRect cell = grid->cellRect(1, row);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->viewport()->mapFrom(grid, cell.center()));
            return;
        }
    }
    ADD_FAILURE() << "no topic " << name.toStdString();
}

void WorkPageFixture::next()
{
    QTest::mouseClick(range->findChild<QToolButton*>(QStringLiteral("ImageNext")), Qt::LeftButton);
}

// The mode and subject lead, then one line per node of all three trees with its user-role data,
// caption and the word ticked or nothing. Next come the topic rows joined by bars. isVisibleTo is
// measured against the page, so the last line holds even while the page is hidden.
QStringList WorkPageFixture::rangeState()
{
    QStringList state { QStringLiteral("mode ") + range->ComposeMode, QStringLiteral("subject ") + range->SubjCode };
    for (const char* name : { "TreeView1", "TreeView2", "TreeView3" }) {
        for (QTreeWidgetItemIterator it(tree(name)); *it; ++it) {
            state << QStringLiteral("%1 %2 %3 %4")
                         .arg(QLatin1String(name), (*it)->data(0, Qt::UserRole).toString(), (*it)->text(0),
                             IsNodeChecked(*it) ? QStringLiteral("ticked") : QString());
        }
    }
    auto* topics = range->findChild<StringGridView*>(QStringLiteral("StringGrid1"));
    for (int row = 0; row < topics->grid().rowCount(); ++row)
        state << QStringLiteral("topic ") + topics->grid().rowTexts(row).join(u'|');
    state << QStringLiteral("lessons shown %1, topics shown %2")
                 .arg(tree("TreeView3")->isVisibleTo(range.get()))
                 .arg(topics->isVisibleTo(range.get()));
    return state;
}

namespace {
// Writes one line per row, row 0 included, as the name, a space, then the cells joined by bars.
void addGrid(QStringList& state, const QString& name, const StringGridModel& grid)
{
    for (int row = 0; row < grid.rowCount(); ++row)
        state << name + QLatin1Char(' ') + grid.rowTexts(row).join(u'|');
}

// Joins the range block's texts with bars in a fixed order. The two flags show as Have99 and
// Only99 or as empty fields, so a change to any part alters the line.
QString rangeText(const RangeBlock& block)
{
    return QStringList { block.ComposeMode, block.QuesDocPath, block.SchoGrd, block.SubjCode, block.LessonList,
        block.TopicList, block.ClassTermList, block.Have99 ? "Have99" : "", block.Only99 ? "Only99" : "" }
        .join(u'|');
}
} // namespace

// The line order is the type grid, both weight grids, the three total edits, the selection lines,
// the range block and the main-type flag; the tests rely on the first line being the type grid's
// row 0.
QStringList WorkPageFixture::typeScoreState()
{
    QStringList state;
    addGrid(state, QStringLiteral("type"), typeScore->typeGrid()->grid());
    addGrid(state, QStringLiteral("chapter"), typeScore->weights()->chapterGrid()->grid());
    addGrid(state, QStringLiteral("difficulty"), typeScore->weights()->difficultyGrid()->grid());
    for (const char* total : { "EditScore", "EditQuesNum", "EditAnsNum" })
        state << QString::fromLatin1(total) + u' ' + typeScore->findChild<QLineEdit*>(QString::fromLatin1(total))->text();
    state << typeScore->selectionLines();
    state << rangeText(typeScore->range());
    state << QStringLiteral("main types %1").arg(typeScore->hasMainQuesType());
    return state;
}

QStringList WorkPageFixture::handPickState()
{
    QStringList state { rangeText(handPick->range()) };
    state << handPick->selectionLines();
    for (const char* name : { "StringGrid1", "StringGrid2", "StringGrid1C" })
        addGrid(state, QString::fromLatin1(name), handPick->findChild<StringGridView*>(QString::fromLatin1(name))->grid());
    for (const char* name : { "ComboBoxQuesType", "ComboBoxDifc", "ComboBoxClassTerm", "ComboBoxSource" })
        state << QString::fromLatin1(name) + u' ' + handPick->findChild<QComboBox*>(QString::fromLatin1(name))->currentText();
    state << QStringLiteral("count ") + handPick->findChild<QLabel*>(QStringLiteral("LabelQCount"))->text();
    return state;
}

// The other-questions grid is sorted before it is added, so only its contents count, not their
// order. Every QLabel whose object name starts with Label is added with its text, in findChildren
// order.
QStringList WorkPageFixture::reviewState()
{
    QStringList state { rangeText(review->range()) };
    state << review->selectionLines();
    addGrid(state, QStringLiteral("types"), review->paperTypeTable());
    addGrid(state, QStringLiteral("chosen"), review->findChild<StringGridView*>(QStringLiteral("StringGrid2"))->grid());
    // The other questions of the type come back in the bank's order, whatever order the teacher's moves left.
    QStringList others;
    addGrid(others, QStringLiteral("other"), review->findChild<StringGridView*>(QStringLiteral("StringGrid3"))->grid());
    others.sort();
    state << others;
    QComboBox* selector = review->typeSelector();
    for (int i = 0; i < selector->count(); ++i)
        state << QStringLiteral("selector ") + selector->itemText(i) + u' ' + selector->itemData(i).toString();
    state << QStringLiteral("selected ") + selector->currentText();
    for (QLabel* label : review->findChildren<QLabel*>()) {
        if (label->objectName().startsWith(QLatin1String("Label")))
            state << label->objectName() + u' ' + label->text();
    }
    state << QStringLiteral("main types %1").arg(review->hasMainQuesType());
    return state;
}

// The message count is taken before the click, so exactly one new message, the save confirmation,
// must follow. Its caption, text and flags are read only when that count holds, so no missing
// entry is read.
QString WorkPageFixture::save(QWidget& page, const char* button)
{
    const int before = int(messages.shown.size());
    QTest::mouseClick(page.findChild<QToolButton*>(QString::fromLatin1(button)), Qt::LeftButton);
    EXPECT_EQ(messages.shown.size(), before + 1);
    if (messages.shown.size() == before + 1) {
        EXPECT_EQ(messages.shown.last().caption, QStringLiteral("Quellon命題系統"));
        EXPECT_EQ(messages.shown.last().text, QStringLiteral("儲存完畢!"));
        EXPECT_EQ(messages.shown.last().flags, 64);
    }
    // Saves within one second have keys in no particular order: the last one made is the last row.
    db::Query last(range->connection(), QStringLiteral("SELECT UNIQ_KEY FROM RecMaster ORDER BY rowid DESC LIMIT 1"));
    last.open();
    return last.fieldStringAt(0);
}

// Hides every page, then empties each page's lists, grids, range block and main-type flag, so a
// resume has to restore everything itself. The range page is rebuilt in mode 2, and its flag is
// cleared after InitRangeSelection, which is called just before.
void WorkPageFixture::resetWizard()
{
    review->hide();
    typeScore->hide();
    handPick->hide();
    range->hide();
    review->ClearQuestionLists();
    review->setSelectionLines({});
    review->typeSelector()->clear();
    review->resetCounters();
    review->range() = RangeBlock {};
    review->setHasMainQuesType(false);
    handPick->range() = RangeBlock {};
    handPick->LessonNodes.clear();
    handPick->SourceCodes.clear();
    handPick->SourceNames.clear();
    handPick->lists().clear();
    typeScore->InitTypeGrid();
    typeScore->weights()->SetupGrids();
    typeScore->range() = RangeBlock {};
    typeScore->setHasMainQuesType(false);
    range->ComposeMode = QStringLiteral("2");
    range->InitRangeSelection();
    range->HasMainQuesType = false;
}

// The records widget is shown first because tests check whether a resume hides it. The pages are
// taken from the registry filled in SetUp.
void WorkPageFixture::resume(const QString& key)
{
    records.show();
    ResumeWork(range->connection(), key, WorkPages::fromForms());
}
