/*
 * Restores a saved work in wizard order: SavedWorkReader supplies the master row,
 * WorkSteps::forResume turns its method and page text into a mode and step, and the pages are
 * refilled from the range page forward up to the step's page, which is then shown maximised.
 */
#include "records/WorkResume.h"

#include "common/SavedWorkPages.h"
#include "platform/ui/MessageService.h"
#include "records/SavedWorkReader.h"
#include "records/WorkPages.h"
#include "records/WorkSteps.h"

#include <QPushButton>
#include <QWidget>

namespace {

void showMaximised(QWidget& page)
{
    page.setWindowState(page.windowState() | Qt::WindowMaximized);
    page.show();
}

} // namespace

void ResumeWork(db::Connection& connection, const QString& key, const WorkPages& pages)
{
    // The range and type/score pages are dereferenced unchecked on every path; hand-pick and
    // review are asserted only on the steps that use them.
    Q_ASSERT(pages.range && pages.typeScore);
    SavedWorkReader reader(connection, key);
    const std::optional<SavedWorkReader::Master> master = reader.master();
    if (!master)
        return;
    const std::optional<WorkSteps::ResumeStep> step = WorkSteps::forResume(master->method, master->lastStep);
    // The refusal comes before the banner or any page is touched.
    if (!step) {
        ShowMsgBox(QStringLiteral("注意"), QStringLiteral("此筆命題紀錄不完整，無法開啟!"), 64);
        return;
    }

    if (pages.showModeBanner)
        pages.showModeBanner(step->mode.toInt());
    if (pages.recordsWindow)
        pages.recordsWindow->hide();
    pages.range->restoreRange(reader, master->subjectList, master->sourceList, master->hasMainTypes, step->mode);
    // Steps 1 to 4 are range-page saves; only step 1 (自動出卷) recounts the range's questions before
    // the page is shown.
    if (step->step <= 4) {
        if (step->step == 1)
            pages.range->CountRangeQuestions();
        showMaximised(pages.range->page());
        return;
    }

    // Step 11 is a manual save from the type/score page, so its picks are restored and control
    // falls through to the type/score restore.
    if (step->step == 7 || step->step == 11) {
        Q_ASSERT(pages.handPick);
        pages.handPick->restorePicks(reader, pages.range->handPickRange());
        if (step->step == 7) {
            showMaximised(pages.handPick->page());
            return;
        }
    }

    TypeScoreWorkPage& typeScore = *pages.typeScore;
    typeScore.restoreTypeScore(reader, master->hasMainTypes, step->mode);
    // The review is refilled from the type/score page's range and rows, so that page has to be
    // restored first.
    if (step->step == 10 || step->step == 12) {
        Q_ASSERT(pages.review);
        pages.review->restoreReview(
            reader, typeScore.range(), typeScore.typeGridRows(), master->hasMainTypes, step->mode);
        showMaximised(pages.review->page());
        return;
    }
    if (auto* test = typeScore.page().findChild<QPushButton*>(QStringLiteral("ButtonTest")))
        test->hide();
    showMaximised(typeScore.page());
}
