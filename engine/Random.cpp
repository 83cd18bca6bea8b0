/*
 * Spreads one seed over four state words that NextU32 steps, so one extra draw shifts all later
 * floats and ints.
 */
#include "engine/Random.h"

namespace eng {
namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void Random::Seed(uint64_t seed) {
    // Each call advances seed, so a and b differ and the state can't be all zero, which NextU32
    // would never leave.
    uint64_t a = SplitMix(seed), b = SplitMix(seed);
    s_[0] = static_cast<uint32_t>(a);
    s_[1] = static_cast<uint32_t>(a >> 32);
    s_[2] = static_cast<uint32_t>(b);
    s_[3] = static_cast<uint32_t>(b >> 32);
}

uint32_t Random::NextU32() {
    uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

// 24 bits fit a float exactly; dividing by the largest makes 1 reachable.
float Random::value() { return static_cast<float>(NextU32() >> 8) / static_cast<float>((1u << 24) - 1); }

int Random::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
    // Takes the product's high half: in Range(0, 6) a draw of 0x80000000 gives 3.
    return static_cast<int>(lo + static_cast<int64_t>((static_cast<uint64_t>(NextU32()) * span) >> 32));
}

float Random::Range(float lo, float hi) { return lo + (hi - lo) * value(); }

}  // namespace eng
