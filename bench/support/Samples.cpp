/*
 * Keeps each run's wall and processor times in two parallel vectors, which add and addTo keep the
 * same length. Every statistic gives 0 when there are no runs. median sorts its own copy, so the
 * stored order stays the run order.
 */
#include "support/Samples.h"

#include <algorithm>
#include <numeric>

void Samples::add(double wallMs, double cpuMs)
{
    m_wall.push_back(wallMs);
    m_cpu.push_back(cpuMs);
}

void Samples::addTo(int run, const Stopwatch& part)
{
    // Growing pads with zeros, so addTo(2, part) on empty samples leaves runs 0 and 1 at 0.
    if (count() <= run) {
        m_wall.resize(size_t(run) + 1);
        m_cpu.resize(size_t(run) + 1);
    }
    m_wall[size_t(run)] += part.wallMs();
    m_cpu[size_t(run)] += part.cpuMs();
}

double Samples::slowestWall() const { return m_wall.empty() ? 0 : *std::max_element(m_wall.begin(), m_wall.end()); }

double Samples::best(const std::vector<double>& values)
{
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

double Samples::median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double Samples::mean(const std::vector<double>& values)
{
    return values.empty() ? 0 : std::accumulate(values.begin(), values.end(), 0.0) / double(values.size());
}
