#pragma once

#include <QtGlobal>

/// The process's memory, as the benchmarks print it.
namespace Memory {

/// The peak of the process's resident memory so far, in MiB.
double peakMiB();

/// Starts the peak that `peakSinceResetKiB` reads afresh from the memory in use now (Linux).
void resetPeak();
/// The peak of the resident memory since the last `resetPeak`, in KiB; -1 when the system does not say.
qint64 peakSinceResetKiB();
/// The resident memory now, in KiB; -1 when the system does not say.
qint64 residentKiB();

} // namespace Memory
