#pragma once

#include "support/Stopwatch.h"

#include <type_traits>
#include <utility>
#include <vector>

/// The wall and processor times of the runs of one step, in milliseconds, in the order the runs came.
class Samples
{
public:
    /// Adds a run: the time since `run` started.
    void add(const Stopwatch& run) { add(run.wallMs(), run.cpuMs()); }
    void add(double wallMs, double cpuMs);
    /// Adds the time since `part` started to run number `run` (from 0), for a run timed in parts; runs before it
    /// that were not timed count 0.
    void addTo(int run, const Stopwatch& part);

    int count() const { return int(m_wall.size()); }
    const std::vector<double>& wall() const { return m_wall; }
    const std::vector<double>& cpu() const { return m_cpu; }

    double firstWall() const { return m_wall.empty() ? 0 : m_wall.front(); }
    double bestWall() const { return best(m_wall); }
    double bestCpu() const { return best(m_cpu); }
    /// The middle run, or the upper of the two middle ones.
    double medianWall() const { return median(m_wall); }
    double medianCpu() const { return median(m_cpu); }
    double meanWall() const { return mean(m_wall); }
    double meanCpu() const { return mean(m_cpu); }
    double slowestWall() const;

private:
    static double best(const std::vector<double>& values);
    static double median(std::vector<double> values);
    static double mean(const std::vector<double>& values);

    std::vector<double> m_wall;
    std::vector<double> m_cpu;
};

/// Runs `step` `runs` times and times each run; `prepare`, when given, runs untimed before each (a fresh Word
/// stand-in, a list put back as it was). Both get the run's number, from 0. A step that returns a bool stops the
/// runs when it returns false: the samples then end with that run.
template <typename Step, typename Prepare> Samples timeRuns(int runs, Step&& step, Prepare&& prepare)
{
    Samples samples;
    for (int run = 0; run < runs; ++run) {
        prepare(run);
        const Stopwatch timer;
        if constexpr (std::is_void_v<std::invoke_result_t<Step&, int>>) {
            step(run);
            samples.add(timer);
        } else {
            const bool goOn = step(run);
            samples.add(timer);
            if (!goOn)
                break;
        }
    }
    return samples;
}

template <typename Step> Samples timeRuns(int runs, Step&& step)
{
    return timeRuns(runs, std::forward<Step>(step), [](int) {});
}
