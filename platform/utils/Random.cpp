/*
 * Draws integers from an engine owned by each generator. The default seed is shared and read only
 * at construction, so changing it leaves existing generators alone.
 */
#include "platform/utils/Random.h"

namespace Veltrane {

namespace {

unsigned& DefaultSeed() {
    static unsigned seed = 1;
    return seed;
}

} // namespace

RandomInteger::RandomInteger() : engine_(DefaultSeed()) {}

RandomInteger::RandomInteger(unsigned seed) : engine_(seed) {}

// Dropping one of the engine's 32 bits leaves 31, which fit a non-negative int.
int RandomInteger::GetNext() { return static_cast<int>(engine_() >> 1); }

int RandomInteger::GetNext(int lo, int hi) {
    if (hi <= lo)
        return lo;
    return std::uniform_int_distribution<int>(lo, hi)(engine_);
}

unsigned RandomInteger::GetNextSeed() {
    unsigned seed;
    do {
        seed = static_cast<unsigned>(engine_());
    } while (seed == 0);
    return seed;
}

void RandomInteger::SetDefaultSeed(unsigned seed) { DefaultSeed() = seed; }

unsigned RandomInteger::GetDefaultSeed() { return DefaultSeed(); }

} // namespace Veltrane
