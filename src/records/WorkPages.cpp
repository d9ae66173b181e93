#include "records/WorkPages.h"

#include "compose/TFormQUES2.h"
#include "range/TFormRange.h"
#include "review/TForm32.h"
#include "review/TFormQUES3.h"
#include "shell/FormRegistry.h"
#include "shell/RangeEntry.h"

WorkPages WorkPages::fromForms()
{
    const FormRegistry& forms = Forms();
    WorkPages pages;
    pages.menu = forms.menu;
    pages.range = forms.range ? qobject_cast<TFormRange*>(&forms.range->page()) : nullptr;
    pages.handPick = qobject_cast<TForm32*>(forms.handPickPage);
    pages.typeScore = qobject_cast<TFormQUES2*>(forms.typeScorePage);
    pages.review = qobject_cast<TFormQUES3*>(forms.reviewPage);
    pages.recordsWindow = forms.recordsWindow;
    return pages;
}
