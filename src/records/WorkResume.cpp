#include "records/WorkResume.h"

#include "common/RangeBlock.h"
#include "common/TreeGridHelpers.h"
#include "compose/TFormQUES2.h"
#include "compose/TFormQUES2b.h"
#include "platform/os/AppContext.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/StringGridModel.h"
#include "platform/ui/StringGridView.h"
#include "range/SubjectTree.h"
#include "range/TFormRange.h"
#include "records/SavedWorkReader.h"
#include "records/WorkPages.h"
#include "records/WorkRange.h"
#include "records/WorkSteps.h"
#include "shell/TFormMenu2.h"

#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

std::vector<QTreeWidgetItem*> allNodes(QTreeWidget* tree)
{
    std::vector<QTreeWidgetItem*> nodes;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        nodes.push_back(*it);
    return nodes;
}

void expandDeep(QTreeWidgetItem* node)
{
    node->setExpanded(true);
    for (int i = 0; i < node->childCount(); ++i)
        expandDeep(node->child(i));
}

/// Writes the rows read into a grid just reset to its header and one empty row, as resuming refills a grid.
void refillGrid(StringGridModel& grid, const QList<QStringList>& rowsRead)
{
    const QList<QStringList> rows = WorkRange::refill(rowsRead);
    const StringGridModel::UpdateBatch batch(grid);
    grid.setRowCount(int(rows.size()) + 1);
    for (int i = 0; i < rows.size(); ++i)
        grid.setRowTexts(i + 1, rows[i]);
}

void showMaximised(QWidget& page)
{
    page.setWindowState(page.windowState() | Qt::WindowMaximized);
    page.show();
}

/// The range page's ticks: subject and books, sources, then the lessons (or topics) of the saved work.
void restoreRange(TFormRange& range, SavedWorkReader& reader, const SavedWorkReader::Master& master,
    const QString& mode)
{
    auto* subjects = range.findChild<QTreeWidget*>(QStringLiteral("TreeView1"));
    auto* sources = range.findChild<QTreeWidget*>(QStringLiteral("TreeView2"));
    auto* lessons = range.findChild<QTreeWidget*>(QStringLiteral("TreeView3"));
    auto* topics = range.findChild<StringGridView*>(QStringLiteral("StringGrid1"));

    range.ComposeMode = mode;
    range.InitRangeSelection();
    for (QTreeWidget* tree : { subjects, sources }) {
        for (QTreeWidgetItem* node : allNodes(tree))
            SetNodeChecked(node, false);
    }
    range.HasMainQuesType = master.hasMainTypes;

    // Only nodes of the saved subject are ticked, whatever else the subject list's text holds.
    const QString subject = master.subjectList.section(QLatin1Char(','), 0, 0);
    QString current;
    for (QTreeWidgetItem* node : allNodes(subjects)) {
        const QString data = RangeTrees::nodeData(node);
        if (!node->parent())
            current = data;
        if (current != subject)
            continue;
        if (master.subjectList.contains(data))
            SetNodeChecked(node, true);
        if (data == subject) {
            expandDeep(node);
            subjects->setCurrentItem(node);
        }
    }
    range.SubjCode = subject;
    range.TreeView1Click(true);

    for (QTreeWidgetItem* node : allNodes(sources))
        SetNodeChecked(node, master.sourceList.contains(RangeTrees::nodeData(node) + QLatin1Char(',')));
    // The lessons offered depend on the ticked sources: the lesson tree is built again for the saved ones, as a
    // click on the source tree does, so that lessons of another source than the first come back too.
    if (mode != QLatin1String("4"))
        range.TreeView1Click(false);

    for (QTreeWidgetItem* node : allNodes(lessons))
        SetNodeChecked(node, false);
    const std::optional<QStringList> saved = reader.lessons();
    if (mode == QLatin1String("4")) {
        topics->show();
        lessons->hide();
        StringGridModel& grid = topics->grid();
        for (const QString& code : saved.value_or(QStringList())) {
            for (int row = 0; row < grid.rowCount(); ++row) {
                if (grid.cell(2, row) == code) {
                    grid.setCell(0, row, QStringLiteral("v"));
                    break;
                }
            }
        }
    } else {
        topics->hide();
        lessons->show();
        const std::vector<QTreeWidgetItem*> nodes = allNodes(lessons);
        for (const QString& key : saved.value_or(QStringList())) {
            for (QTreeWidgetItem* node : nodes) {
                if (RangeTrees::nodeData(node) == key) {
                    SetNodeChecked(node, true);
                    node->setExpanded(true);
                    break;
                }
            }
        }
        range.CheckedLessonKeys = RangeModel::checkedKeys(TFormRange::snapshot(lessons));
    }
    range.setWindowState(range.windowState() | Qt::WindowMaximized);
}

/// The type/score page: its grid, selection list, range members and the percentage dialog's first two grids.
void restoreTypeScore(TFormQUES2& page, SavedWorkReader& reader, const SavedWorkReader::Master& master,
    const QString& mode)
{
    page.setHasMainQuesType(master.hasMainTypes);
    if (const std::optional<QList<QStringList>> rows = reader.typeGridRows()) {
        page.InitTypeGrid();
        refillGrid(page.typeGrid()->grid(), *rows);
        page.updateGroupSpans();
    }
    if (const std::optional<QStringList> lines = reader.selectionLines(QLatin1Char('2')))
        page.setSelectionLines(*lines);

    // The range members come back before the grid's current cell is committed, so that the commit acts in the
    // saved composition's mode.
    RangeBlock range = page.range();
    reader.variables(range);
    range.QuesDocPath = QuesDocFolder(AppContext::current().appDir(), range.SchoGrd, range.SubjCode);
    range.ComposeMode = mode;
    page.range() = range;
    page.StringGrid1SelectCell(page.typeGrid()->col(), page.typeGrid()->row());

    if (mode != QLatin1String("3")) {
        TFormQUES2b& weights = *page.weights();
        if (const std::optional<QList<QStringList>> chapters = reader.weightRows(QLatin1Char('1'))) {
            weights.SetupGrids();
            refillGrid(weights.chapterGrid()->grid(), *chapters);
        }
        if (const std::optional<QList<QStringList>> difficulties = reader.weightRows(QLatin1Char('2')))
            refillGrid(weights.difficultyGrid()->grid(), *difficulties);
    }
    page.RangeLessonOfQuestion();
}

} // namespace

void ResumeWork(db::Connection& connection, const QString& key, const WorkPages& pages)
{
    Q_ASSERT(pages.range && pages.typeScore);
    SavedWorkReader reader(connection, key);
    const std::optional<SavedWorkReader::Master> master = reader.master();
    if (!master)
        return;
    const std::optional<WorkSteps::ResumeStep> step = WorkSteps::forResume(master->method, master->lastStep);
    if (!step) {
        ShowMsgBox(QStringLiteral("注意"), QStringLiteral("此筆命題紀錄不完整，無法開啟!"), 64);
        return;
    }

    if (pages.menu)
        pages.menu->SetModeBanner(step->mode.toInt());
    if (pages.recordsWindow)
        pages.recordsWindow->hide();
    restoreRange(*pages.range, reader, *master, step->mode);
    if (step->step <= 4) {
        if (step->step == 1)
            pages.range->CountRangeQuestions();
        showMaximised(*pages.range);
        return;
    }

    restoreTypeScore(*pages.typeScore, reader, *master, step->mode);
    if (auto* test = pages.typeScore->findChild<QPushButton*>(QStringLiteral("ButtonTest")))
        test->hide();
    showMaximised(*pages.typeScore);
}
