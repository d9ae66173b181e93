/*
 * Keeps the joined saving in a pointer; each save button forwards to it, or does nothing while
 * none is joined.
 */
#include "common/CompositionSaving.h"

namespace {
CompositionSaving* joinedSaving = nullptr;
}

void JoinCompositionSaving(CompositionSaving* saving) { joinedSaving = saving; }

void SaveCompositionButton(WorkSteps::Page page, db::Connection& connection)
{
    if (joinedSaving)
        joinedSaving->saveComposition(page, connection);
}
