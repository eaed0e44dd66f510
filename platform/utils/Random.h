#pragma once
// Veltrane::RandomInteger: a deterministic generator (std::mt19937) for reproducible placement.
#include <random>

namespace Veltrane {

class RandomInteger {
public:
    // Seeded with the class default seed.
    RandomInteger();
    explicit RandomInteger(unsigned seed);

    // The next value in 0..INT_MAX.
    int GetNext();
    // The next value in lo..hi (inclusive); lo when hi < lo.
    int GetNext(int lo, int hi);
    // The next value as a seed for another generator; never 0, so that 0 can mean "no seed".
    unsigned GetNextSeed();

    static void SetDefaultSeed(unsigned seed);
    static unsigned GetDefaultSeed();

private:
    std::mt19937 engine_;
};

} // namespace Veltrane
