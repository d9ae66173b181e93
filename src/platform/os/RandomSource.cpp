/*
 * Wraps a 64-bit Mersenne Twister seeded from two entropy draws; seed() restarts the sequence, so
 * equal seeds give equal draws.
 */
#include "platform/os/RandomSource.h"

RandomSource::RandomSource()
{
    std::random_device entropy;
    m_engine.seed((std::uint64_t(entropy()) << 32) ^ entropy());
}

void RandomSource::seed(std::uint64_t value)
{
    m_engine.seed(value);
}

double RandomSource::nextDouble()
{
    return std::uniform_real_distribution<double>(0.0, 1.0)(m_engine);
}

int RandomSource::nextInt(int low, int high)
{
    // low must not exceed high.
    return std::uniform_int_distribution<int>(low, high)(m_engine);
}
