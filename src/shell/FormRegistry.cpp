#include "shell/FormRegistry.h"

#include "compose/TFormQUES2.h"
#include "range/TFormRange.h"
#include "records/WorkPages.h"
#include "records/WorkSaving.h"
#include "review/TForm32.h"
#include "review/TFormQUES3.h"
#include "shell/RangeEntry.h"
#include "shell/TFormMenu2.h"

namespace {

/// The pages registered, as saving and resuming work on them.
WorkPages registeredWorkPages()
{
    const FormRegistry& forms = Forms();
    WorkPages pages;
    if (TFormMenu2* menu = forms.menu) {
        pages.noInstallEdition = menu->NoInstallEdition;
        pages.showModeBanner = [menu](int mode) { menu->SetModeBanner(mode); };
    }
    pages.range = forms.range ? qobject_cast<TFormRange*>(&forms.range->page()) : nullptr;
    pages.handPick = qobject_cast<TForm32*>(forms.handPickPage);
    pages.typeScore = qobject_cast<TFormQUES2*>(forms.typeScorePage);
    pages.review = qobject_cast<TFormQUES3*>(forms.reviewPage);
    pages.recordsWindow = forms.recordsWindow;
    return pages;
}

} // namespace

FormRegistry& Forms()
{
    static FormRegistry forms;
    // From the registry's first use on, the save buttons and resuming work on the pages registered in it.
    static WorkSaving saving;
    [[maybe_unused]] static const bool joined = [] {
        WorkPages::setFormsSource(registeredWorkPages);
        JoinCompositionSaving(&saving);
        return true;
    }();
    return forms;
}
