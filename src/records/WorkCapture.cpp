#include "records/WorkCapture.h"

#include "common/TreeGridHelpers.h"
#include "compose/TFormQUES2.h"
#include "compose/TFormQUES2b.h"
#include "platform/ui/StringGridModel.h"
#include "platform/ui/StringGridView.h"
#include "range/SubjectTree.h"
#include "range/TFormRange.h"
#include "records/WorkPages.h"
#include "records/WorkRange.h"
#include "review/TForm32.h"
#include "review/TFormQUES3.h"

#include <QComboBox>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

QList<QStringList> dataRows(const StringGridModel& grid)
{
    QList<QStringList> rows;
    for (int row = 1; row < grid.rowCount(); ++row)
        rows.append(grid.rowTexts(row));
    return rows;
}

/// The lesson keys of the ticked lesson nodes, or in topic composition the codes of the ticked topic rows.
QStringList lessonRows(const TFormRange& range, const QString& mode)
{
    QStringList rows;
    if (mode == QLatin1String("4")) {
        // The topic grid has no header row: every row counts.
        const StringGridModel& topics = range.findChild<StringGridView*>(QStringLiteral("StringGrid1"))->grid();
        for (int row = 0; row < topics.rowCount(); ++row) {
            if (!topics.cell(0, row).isEmpty())
                rows << topics.cell(2, row);
        }
        return rows;
    }
    for (QTreeWidgetItemIterator it(range.findChild<QTreeWidget*>(QStringLiteral("TreeView3"))); *it; ++it) {
        if (IsNodeChecked(*it))
            rows << RangeTrees::nodeData(*it);
    }
    return rows;
}

/// The code the selected item of a hand-pick filter carries; empty for the prompt (item 0) or an item without one.
QString filterCode(const TForm32& page, const char* comboName)
{
    const auto* combo = page.findChild<QComboBox*>(QString::fromLatin1(comboName));
    return combo && combo->currentIndex() > 0 ? combo->currentData().toString() : QString();
}

} // namespace

std::optional<WorkSnapshot> CaptureWork(WorkSteps::Page page, const WorkPages& pages)
{
    Q_ASSERT(pages.range);
    const TFormRange& range = *pages.range;
    QString mode;
    QStringList savedLines;
    switch (page) {
    case WorkSteps::Page::Range:
        mode = range.ComposeMode;
        break;
    case WorkSteps::Page::TypeScore:
        Q_ASSERT(pages.typeScore);
        mode = pages.typeScore->range().ComposeMode;
        savedLines = pages.typeScore->selectionLines();
        break;
    case WorkSteps::Page::HandPick:
        Q_ASSERT(pages.handPick);
        savedLines = pages.handPick->selectionLines();
        break;
    case WorkSteps::Page::Review:
        Q_ASSERT(pages.review);
        mode = pages.review->range().ComposeMode;
        savedLines = pages.review->selectionLines();
        break;
    }
    const std::optional<WorkSteps::SaveStep> step = WorkSteps::forSave(page, mode);
    if (!step)
        return std::nullopt;

    WorkSnapshot snapshot;
    snapshot.step = *step;
    snapshot.mode = mode;
    snapshot.schoGrd = range.SchoGrd;
    snapshot.selectedCount = int(savedLines.size());
    const WorkRange::Summary summary
        = WorkRange::summarize(TFormRange::snapshot(range.findChild<QTreeWidget*>(QStringLiteral("TreeView1"))),
            TFormRange::snapshot(range.findChild<QTreeWidget*>(QStringLiteral("TreeView2"))));
    snapshot.subjectList = summary.subjectList;
    snapshot.sourceList = summary.sourceList;
    snapshot.rangeDescription = summary.description;
    snapshot.lessonRows = lessonRows(range, mode);

    if (step->step >= 6) {
        TFormQUES2& typeScore = *pages.typeScore;
        // The range members come from the page that saves.
        if (page == WorkSteps::Page::HandPick)
            snapshot.range = pages.handPick->range();
        else if (page == WorkSteps::Page::Review)
            snapshot.range = pages.review->range();
        else
            snapshot.range = typeScore.range();
        snapshot.typeGridRows = dataRows(typeScore.typeGrid()->grid());
        snapshot.typeScoreLines = typeScore.selectionLines();
        snapshot.withWeights = mode == QLatin1String("2") || mode == QLatin1String("4") || mode == QLatin1String("8");
        if (snapshot.withWeights) {
            const TFormQUES2b& weights = *typeScore.weights();
            snapshot.chapterWeights = dataRows(weights.chapterGrid()->grid());
            snapshot.difficultyWeights = dataRows(weights.difficultyGrid()->grid());
            snapshot.typeWeights = dataRows(weights.typeGrid()->grid());
        }
    }
    const int stepNumber = step->step;
    if (stepNumber == 10 || stepNumber == 12) {
        snapshot.paperTypeRows = dataRows(pages.review->paperTypeTable());
        snapshot.reviewLines = pages.review->selectionLines();
    }
    if (stepNumber == 7 || stepNumber == 11) {
        Q_ASSERT(pages.handPick);
        const TForm32& handPick = *pages.handPick;
        snapshot.handPickFilters = { filterCode(handPick, "ComboBoxQuesType"), filterCode(handPick, "ComboBoxDifc"),
            filterCode(handPick, "ComboBoxClassTerm") };
        snapshot.handPickLines = handPick.selectionLines();
    }
    return snapshot;
}
