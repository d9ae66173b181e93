/*
 * Passes the strengthening-practice lookup's two calls straight to the wrapped range page's flag
 * and output routine.
 */
#include "shell/RangeIntensifyEntry.h"

#include "range/TFormRange.h"

void RangeIntensifyEntry::setFromIntensify(bool value) { m_page.FromIntensify = value; }

void RangeIntensifyEntry::IntensifyOutput(const StringGridModel& practiceGrid) { m_page.IntensifyOutput(practiceGrid); }
