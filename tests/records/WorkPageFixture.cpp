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

#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QTreeWidgetItemIterator>

void WorkPageFixture::SetUp()
{
    SampleBankTest::SetUp();
    useOwnDatabaseCopy();
    range = std::make_unique<TFormRange>();
    typeScore = std::make_unique<TFormQUES2>();
    handOver = std::make_unique<TypeScorePageTarget>(*typeScore);
    range->setTypeScorePage(handOver.get());
    typeScore->setNeighbourPages(range.get(), nullptr, nullptr);
    entry = std::make_unique<RangePageEntry>(*range);
    FormRegistry& forms = Forms();
    forms.range = entry.get();
    forms.typeScorePage = typeScore.get();
    forms.recordsWindow = &records;
}

void WorkPageFixture::TearDown()
{
    Forms() = FormRegistry {};
    typeScore.reset();
    range.reset();
    SampleBankTest::TearDown();
}

void WorkPageFixture::open(const QString& mode)
{
    range->ComposeMode = mode;
    range->InitRangeSelection();
    range->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(range.get()));
}

QTreeWidget* WorkPageFixture::tree(const char* name)
{
    return range->findChild<QTreeWidget*>(QString::fromLatin1(name));
}

QTreeWidgetItem* WorkPageFixture::node(const char* treeName, const QString& caption)
{
    for (QTreeWidgetItemIterator it(tree(treeName)); *it; ++it) {
        if ((*it)->text(0) == caption)
            return *it;
    }
    ADD_FAILURE() << "no node " << caption.toStdString() << " in " << treeName;
    return nullptr;
}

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
void addGrid(QStringList& state, const QString& name, const StringGridModel& grid)
{
    for (int row = 0; row < grid.rowCount(); ++row)
        state << name + QLatin1Char(' ') + grid.rowTexts(row).join(u'|');
}
} // namespace

QStringList WorkPageFixture::typeScoreState()
{
    QStringList state;
    addGrid(state, QStringLiteral("type"), typeScore->typeGrid()->grid());
    addGrid(state, QStringLiteral("chapter"), typeScore->weights()->chapterGrid()->grid());
    addGrid(state, QStringLiteral("difficulty"), typeScore->weights()->difficultyGrid()->grid());
    for (const char* total : { "EditScore", "EditQuesNum", "EditAnsNum" })
        state << QString::fromLatin1(total) + u' ' + typeScore->findChild<QLineEdit*>(QString::fromLatin1(total))->text();
    state << typeScore->selectionLines();
    const RangeBlock& block = typeScore->range();
    state << QStringList { block.ComposeMode, block.QuesDocPath, block.SchoGrd, block.SubjCode, block.LessonList,
        block.TopicList, block.ClassTermList, block.Have99 ? "Have99" : "", block.Only99 ? "Only99" : "" }
                 .join(u'|');
    state << QStringLiteral("main types %1").arg(typeScore->hasMainQuesType());
    return state;
}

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

void WorkPageFixture::resetWizard()
{
    typeScore->hide();
    range->hide();
    typeScore->InitTypeGrid();
    typeScore->weights()->SetupGrids();
    typeScore->range() = RangeBlock {};
    typeScore->setHasMainQuesType(false);
    range->ComposeMode = QStringLiteral("2");
    range->InitRangeSelection();
    range->HasMainQuesType = false;
}

void WorkPageFixture::resume(const QString& key)
{
    records.show();
    ResumeWork(range->connection(), key, WorkPages::fromForms());
}
