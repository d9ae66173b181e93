#include "range/TFormRange.h"
#include "ui_TFormRange.h"

#include "common/SavedWork.h"
#include "common/TreeGridHelpers.h"
#include "platform/ui/StringGridModel.h"
#include "range/SubjectTree.h"

// What a save reads of the range page and what a resume brings back to it.

using RangeTrees::allNodes;
using RangeTrees::expandDeep;
using RangeTrees::nodeData;

RangeModel::Tree TFormRange::subjectTree() const { return snapshot(m_ui->TreeView1); }

RangeModel::Tree TFormRange::sourceTree() const { return snapshot(m_ui->TreeView2); }

QStringList TFormRange::tickedLessonRows(const QString& mode) const
{
    QStringList rows;
    if (mode == QLatin1String("4")) {
        // The topic grid has no header row: every row counts.
        const StringGridModel& topics = m_ui->StringGrid1->grid();
        for (int row = 0; row < topics.rowCount(); ++row) {
            if (!topics.cell(0, row).isEmpty())
                rows << topics.cell(2, row);
        }
        return rows;
    }
    for (QTreeWidgetItem* node : allNodes(m_ui->TreeView3)) {
        if (IsNodeChecked(node))
            rows << nodeData(node);
    }
    return rows;
}

void TFormRange::restoreRange(
    SavedWork& saved, const QString& subjectList, const QString& sourceList, bool hasMainTypes, const QString& mode)
{
    QTreeWidget* subjects = m_ui->TreeView1;
    QTreeWidget* sources = m_ui->TreeView2;
    QTreeWidget* lessons = m_ui->TreeView3;
    StringGridView* topics = m_ui->StringGrid1;

    ComposeMode = mode;
    InitRangeSelection();
    for (QTreeWidget* tree : { subjects, sources }) {
        for (QTreeWidgetItem* node : allNodes(tree))
            SetNodeChecked(node, false);
    }
    HasMainQuesType = hasMainTypes;

    // Only nodes of the saved subject are ticked, whatever else the subject list's text holds.
    const QString subject = subjectList.section(QLatin1Char(','), 0, 0);
    QString current;
    for (QTreeWidgetItem* node : allNodes(subjects)) {
        const QString data = nodeData(node);
        if (!node->parent())
            current = data;
        if (current != subject)
            continue;
        if (subjectList.contains(data))
            SetNodeChecked(node, true);
        if (data == subject) {
            expandDeep(node);
            subjects->setCurrentItem(node);
        }
    }
    SubjCode = subject;
    TreeView1Click(true);

    for (QTreeWidgetItem* node : allNodes(sources))
        SetNodeChecked(node, sourceList.contains(nodeData(node) + QLatin1Char(',')));
    // The lessons offered depend on the ticked sources: the lesson tree is built again for the saved ones, as a
    // click on the source tree does, so that lessons of another source than the first come back too.
    if (mode != QLatin1String("4"))
        TreeView1Click(false);

    for (QTreeWidgetItem* node : allNodes(lessons))
        SetNodeChecked(node, false);
    const std::optional<QStringList> savedLessons = saved.lessons();
    if (mode == QLatin1String("4")) {
        topics->show();
        lessons->hide();
        StringGridModel& grid = topics->grid();
        for (const QString& code : savedLessons.value_or(QStringList())) {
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
        for (const QString& key : savedLessons.value_or(QStringList())) {
            for (QTreeWidgetItem* node : nodes) {
                if (nodeData(node) == key) {
                    SetNodeChecked(node, true);
                    node->setExpanded(true);
                    break;
                }
            }
        }
        CheckedLessonKeys = RangeModel::checkedKeys(snapshot(lessons));
    }
    setWindowState(windowState() | Qt::WindowMaximized);
}
