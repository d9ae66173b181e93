#include "records/WorkResume.h"

#include "common/RangeBlock.h"
#include "common/TextHelpers.h"
#include "common/TreeGridHelpers.h"
#include "common/TypeGridColumns.h"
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
#include "review/HandPickLists.h"
#include "review/PaperHandOver.h"
#include "review/TForm32.h"
#include "review/TFormQUES3.h"

#include <QComboBox>
#include <QLabel>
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

/// The hand-pick page's range filters read the range page's sources and lesson tree, as its Next hands them on:
/// they are taken from the range just restored rather than from whatever composition the page last held.
void handRangeTo(TForm32& page, TFormRange& range)
{
    page.SourceCodes.clear();
    page.SourceNames.clear();
    for (QTreeWidgetItem* node : allNodes(range.findChild<QTreeWidget*>(QStringLiteral("TreeView2")))) {
        if (IsNodeChecked(node)) {
            page.SourceCodes += RangeTrees::nodeData(node) + QLatin1Char(',');
            page.SourceNames += node->text(0) + QLatin1Char(',');
        }
    }
    page.LessonNodes.clear();
    for (QTreeWidgetItem* node : allNodes(range.findChild<QTreeWidget*>(QStringLiteral("TreeView3")))) {
        page.LessonNodes.push_back({ RangeTrees::nodeData(node), node->text(0),
            node->parent() ? node->parent()->text(0) : QString(), IsNodeChecked(node) });
    }
    page.HasMainQuesType = range.HasMainQuesType;
    page.TasaSourceTicked = range.TasaSourceTicked;
}

/// Selects the first item from index 1 that carries `code`; no such item leaves the combo as it is.
void selectCode(QComboBox* combo, const QString& code)
{
    for (int i = 1; i < combo->count(); ++i) {
        if (combo->itemData(i).toString() == code) {
            combo->setCurrentIndex(i);
            return;
        }
    }
}

/// The hand-pick page: its range, the picked questions with their summary counts, and the three filters.
void restoreHandPick(TForm32& page, TFormRange& range, SavedWorkReader& reader)
{
    RangeBlock& block = page.range();
    reader.variables(block);
    block.QuesDocPath = QuesDocFolder(AppContext::current().appDir(), block.SchoGrd, block.SubjCode);
    block.ComposeMode = QStringLiteral("3");
    handRangeTo(page, range);
    page.PrepareSelection();

    HandPickLists& lists = page.lists();
    if (const std::optional<QStringList> lines = reader.selectionLines(QLatin1Char('4')))
        lists.selection() = *lines;
    page.findChild<QLabel*>(QStringLiteral("LabelQCount"))->setText(QString::number(lists.selection().size()));

    if (const auto filters = reader.filters()) {
        const std::pair<const char*, const char*> combos[]
            = { { "001", "ComboBoxQuesType" }, { "002", "ComboBoxDifc" }, { "003", "ComboBoxClassTerm" } };
        for (const auto& [row, code] : *filters) {
            for (const auto& [savedRow, comboName] : combos) {
                if (row == QLatin1String(savedRow))
                    selectCode(page.findChild<QComboBox*>(QString::fromLatin1(comboName)), code);
            }
        }
    }
    page.LoadQuestionList();

    // The picked questions as a pick from the list shows them, counted in their type's summary row; a question
    // no longer in the bank, or of a type the range no longer offers, is left out of both.
    StringGridView* pickedView = page.findChild<StringGridView*>(QStringLiteral("StringGrid2"));
    StringGridModel& picked = pickedView->grid();
    StringGridModel& summary = page.findChild<StringGridView*>(QStringLiteral("StringGrid1C"))->grid();
    ClearGrid(picked);
    const StringGridModel::UpdateBatch batch(picked);
    for (const QString& line : lists.selection()) {
        const auto parts = reader.question(GetCsvField(line, 2));
        if (!parts || parts->empty())
            continue;
        const SavedWorkReader::QuestionPart& q = parts->front();
        int row = picked.rowCount() - 1;
        if (!picked.cell(lists.SelColType, row).isEmpty()) {
            picked.setRowCount(picked.rowCount() + 1);
            ++row;
        }
        picked.setCell(lists.SelColType, row, q.typeDesc.left(8));
        picked.setCell(lists.SelColDifficulty, row, HandPickLists::difficultyLabel(q.difficulty));
        picked.setCell(lists.SelColQuestion, row, q.text);
        picked.setCell(lists.SelColDoc, row,
            page.range().QuesDocPath + q.classTerm + q.lessonNum + QLatin1Char('/') + q.quesNo + QStringLiteral(".docx"));
        picked.setCell(lists.SelColQuesNo, row, q.quesNo);
        pickedView->setRow(row);

        for (int sum = 1; sum < summary.rowCount(); ++sum) {
            if (summary.cell(lists.SumColTypeCode, sum) != q.type)
                continue;
            const auto add = [&](int col, int delta) {
                summary.setCell(col, sum, QString::number(summary.cell(col, sum).toInt() + delta));
            };
            add(lists.SumColQuesCount, 1);
            add(lists.SumColAnsCount, q.answers);
            if (q.difficulty == QLatin1String("A"))
                add(lists.SumColEasy, 1);
            else if (q.difficulty == QLatin1String("B"))
                add(lists.SumColMedium, 1);
            else if (q.difficulty == QLatin1String("C"))
                add(lists.SumColHard, 1);
            break;
        }
    }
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

/// The review page: the paper's type table, its selection list and range, then the lists of its first type.
void restoreReview(TFormQUES3& page, TFormQUES2& typeScore, SavedWorkReader& reader, bool hasMainTypes,
    const QString& mode)
{
    if (const std::optional<QList<QStringList>> rows = reader.paperTypeRows()) {
        page.ClearQuestionLists();
        refillGrid(page.paperTypeTable(), *rows);
    }
    if (const std::optional<QStringList> lines = reader.selectionLines(QLatin1Char('3')))
        page.setSelectionLines(*lines);

    RangeBlock& block = page.range();
    const RangeBlock& from = typeScore.range();
    block.SchoGrd = from.SchoGrd;
    block.SubjCode = from.SubjCode;
    block.LessonList = from.LessonList;
    block.TopicList = from.TopicList;
    block.ClassTermList = from.ClassTermList;
    block.Have99 = from.Have99;
    block.Only99 = from.Only99;
    block.ComposeMode = mode;
    block.QuesDocPath = from.QuesDocPath;
    page.setHasMainQuesType(hasMainTypes);

    // The type selector lists the type grid's types, as the type/score page's Next fills it.
    QComboBox* selector = page.typeSelector();
    selector->clear();
    const StringGridModel& types = typeScore.typeGrid()->grid();
    for (int row = 1; row < types.rowCount(); ++row) {
        const QStringList cells = types.rowTexts(row);
        selector->addItem(PaperHandOver::selectorText(cells, hasMainTypes), cells.value(TypeGrid::ColTypeCode));
    }
    selector->setCurrentIndex(0);
    page.resetCounters();
    // The first type is loaded as if its row had been clicked.
    if (page.typeTable()->row() != 1)
        page.typeTable()->setRow(1);
    else
        page.StringGrid1Click();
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

    if (pages.showModeBanner)
        pages.showModeBanner(step->mode.toInt());
    if (pages.recordsWindow)
        pages.recordsWindow->hide();
    restoreRange(*pages.range, reader, *master, step->mode);
    if (step->step <= 4) {
        if (step->step == 1)
            pages.range->CountRangeQuestions();
        showMaximised(*pages.range);
        return;
    }

    if (step->step == 7 || step->step == 11) {
        Q_ASSERT(pages.handPick);
        restoreHandPick(*pages.handPick, *pages.range, reader);
        if (step->step == 7) {
            showMaximised(*pages.handPick);
            return;
        }
    }

    restoreTypeScore(*pages.typeScore, reader, *master, step->mode);
    if (step->step == 10 || step->step == 12) {
        Q_ASSERT(pages.review);
        restoreReview(*pages.review, *pages.typeScore, reader, master->hasMainTypes, step->mode);
        showMaximised(*pages.review);
        return;
    }
    if (auto* test = pages.typeScore->findChild<QPushButton*>(QStringLiteral("ButtonTest")))
        test->hide();
    showMaximised(*pages.typeScore);
}
