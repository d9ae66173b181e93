#pragma once

#include "records/WorkSnapshot.h"
#include "records/WorkSteps.h"

#include <optional>

struct WorkPages;

/// Reads from the pages what a save from `page` keeps: the range from the range page's trees, and as far as the
/// step goes the type/score page with the percentage dialog's grids. Nothing when the saving page's mode has no
/// save there. Changes nothing on the pages.
std::optional<WorkSnapshot> CaptureWork(WorkSteps::Page page, const WorkPages& pages);
