/*
 * Runs a save button's save: the program's pages are read, the no-install edition is refused, the
 * saving page's snapshot is captured, and it is written in one transaction with the app context's
 * clock and random source.
 */
#include "records/WorkSaving.h"

#include "common/Database.h"
#include "platform/db/DbError.h"
#include "platform/os/AppContext.h"
#include "platform/ui/MessageService.h"
#include "records/WorkCapture.h"
#include "records/WorkPages.h"
#include "records/WorkStore.h"

void WorkSaving::saveComposition(WorkSteps::Page page, db::Connection& connection)
{
    const WorkPages pages = WorkPages::fromForms();
    if (pages.noInstallEdition) {
        ShowMsgBox(QStringLiteral("注意"), QStringLiteral("免安裝版不提供【儲存命題操作】功能!"), 64);
        return;
    }
    const std::optional<WorkSnapshot> snapshot = CaptureWork(page, pages);
    // No snapshot means the page's mode has no save there, and nothing is shown.
    if (!snapshot)
        return;
    AppContext& context = AppContext::current();
    try {
        WorkStore::SaveComposition(connection, *snapshot, context.now(), context.random());
    } catch (const db::DbError& failure) {
        ShowQueryFailure(failure);
        return;
    }
    ShowMsgBox(QStringLiteral("Quellon命題系統"), QStringLiteral("儲存完畢!"), 64);
}
