/*
 * CaptureWork builds a WorkSnapshot of the composition wizard as seen from the page that saves. It
 * takes the compose mode and the saved selection lines from that page, then maps the page and mode
 * to a save step through WorkSteps::forSave. It always fills in the range summary and the ticked
 * lesson rows. The higher the step number, the more pages' grids and lines it adds. The assertions
 * mark which pages must be present for each page and step.
 */
#include "records/WorkCapture.h"

#include "common/SavedWorkPages.h"
#include "common/WorkRange.h"
#include "records/WorkPages.h"

std::optional<WorkSnapshot> CaptureWork(WorkSteps::Page page, const WorkPages& pages)
{
    Q_ASSERT(pages.range);
    const RangeWorkPage& range = *pages.range;
    QString mode;
    QStringList savedLines;
    switch (page) {
    // The hand-pick page gives no mode, and the range page gives no selection lines.
    case WorkSteps::Page::Range:
        mode = range.composeMode();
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
    // When the page and mode map to no save step, nothing is captured.
    if (!step)
        return std::nullopt;

    WorkSnapshot snapshot;
    snapshot.step = *step;
    snapshot.mode = mode;
    snapshot.schoGrd = range.schoolLevel();
    // For example, three saved selection lines give a count of 3, and the range page gives 0.
    snapshot.selectedCount = int(savedLines.size());
    const WorkRange::Summary summary = WorkRange::summarize(range.subjectTree(), range.sourceTree());
    snapshot.subjectList = summary.subjectList;
    snapshot.sourceList = summary.sourceList;
    snapshot.rangeDescription = summary.description;
    snapshot.lessonRows = range.tickedLessonRows(mode);

    // From step 6 on, the snapshot also carries the type and score page's grid rows and lines. It
    // takes the range members from whichever page is saving.
    if (step->step >= 6) {
        TypeScoreWorkPage& typeScore = *pages.typeScore;
        // The range members come from the page that saves.
        if (page == WorkSteps::Page::HandPick)
            snapshot.range = pages.handPick->range();
        else if (page == WorkSteps::Page::Review)
            snapshot.range = pages.review->range();
        else
            snapshot.range = typeScore.range();
        snapshot.typeGridRows = typeScore.typeGridRows();
        snapshot.typeScoreLines = typeScore.selectionLines();
        // Weight grids are captured only for modes "2", "4" and "8".
        snapshot.withWeights = mode == QLatin1String("2") || mode == QLatin1String("4") || mode == QLatin1String("8");
        if (snapshot.withWeights) {
            const WeightGridRows weights = typeScore.weightGridRows();
            snapshot.chapterWeights = weights.chapters;
            snapshot.difficultyWeights = weights.difficulties;
            snapshot.typeWeights = weights.types;
        }
    }
    const int stepNumber = step->step;
    // Steps 10 and 12 add the review page's paper types and lines; steps 7 and 11 add the
    // hand-pick filters and lines.
    if (stepNumber == 10 || stepNumber == 12) {
        snapshot.paperTypeRows = pages.review->paperTypeRows();
        snapshot.reviewLines = pages.review->selectionLines();
    }
    if (stepNumber == 7 || stepNumber == 11) {
        Q_ASSERT(pages.handPick);
        snapshot.handPickFilters = pages.handPick->filterCodes();
        snapshot.handPickLines = pages.handPick->selectionLines();
    }
    return snapshot;
}
