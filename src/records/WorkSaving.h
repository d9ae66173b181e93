#pragma once

#include "records/WorkSteps.h"

namespace db {
class Connection;
}

/// The save button of a wizard page ("儲存命題操作"): refused in the no-install edition; otherwise the page's
/// composition is saved as a new saved work through the page's own connection, all or nothing, and
/// "儲存完畢!" is shown only when every row was written (a failure shows the database's message instead).
void SaveCompositionButton(WorkSteps::Page page, db::Connection& connection);
