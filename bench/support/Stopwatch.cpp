/*
 * Pairs a QElapsedTimer for wall time with the process's processor clock; each reading is the
 * difference from the moment restart stored.
 */
#include "support/Stopwatch.h"

#include <ctime>

namespace {

qint64 processorNsecs()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

} // namespace

void Stopwatch::restart()
{
    m_cpuStart = processorNsecs();
    m_wall.start();
}

double Stopwatch::cpuMs() const { return double(processorNsecs() - m_cpuStart) / 1e6; }
