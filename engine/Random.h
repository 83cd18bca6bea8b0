#pragma once
// The engine's shared random generator (xoshiro128**): the same seed gives
// the same sequence on every machine, so a seeded test is repeatable.

#include <cstdint>

namespace eng {

class Random {
public:
    explicit Random(uint64_t seed = 0x9E3779B97F4A7C15ull) { Seed(seed); }
    void Seed(uint64_t seed);

    uint32_t NextU32();
    // A float in [0, 1].
    float value();
    // An int in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);

private:
    uint32_t s_[4];
};

}  // namespace eng
