#pragma once

#include <cstdint>
#include <random>

/// The one random source of the program: seeded once from entropy, reseeded by tests for repeatable draws.
class RandomSource
{
public:
    RandomSource();

    void seed(std::uint64_t value);
    /// A uniform number in [0, 1).
    double nextDouble();
    /// A uniform integer in [low, high].
    int nextInt(int low, int high);

private:
    std::mt19937_64 m_engine;
};
