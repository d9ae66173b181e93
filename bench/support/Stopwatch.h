#pragma once

#include <QElapsedTimer>

/// Wall time and the process's processor time (every thread's) since it started: on a shared machine the processor
/// time shows what the work itself costs, which waiting for busy cores does not inflate.
class Stopwatch
{
public:
    Stopwatch() { restart(); }

    void restart();
    double wallMs() const { return double(m_wall.nsecsElapsed()) / 1e6; }
    double cpuMs() const;

private:
    QElapsedTimer m_wall;
    qint64 m_cpuStart = 0;
};
