#pragma once

#include "common/CompositionSaving.h"

/// The save buttons' saving: refused in the no-install edition; otherwise the composition the program's pages
/// (WorkPages::fromForms) hold is saved as a new saved work through the saving page's own connection, all or
/// nothing, and "儲存完畢!" is shown only when every row was written (a failure shows the database's message
/// instead).
class WorkSaving : public CompositionSaving
{
public:
    void saveComposition(WorkSteps::Page page, db::Connection& connection) override;
};
