/*
 * Steps one 32-bit state per draw and scales it to the range asked for.
 */
#include "geometry/SeededRandom.h"

#include <cmath>

void SeededRandom::seed(uint32_t value, int offset) {
    _seed = value + static_cast<uint32_t>(offset);
    // Zero times 16807 stays zero, so the sequence would never leave it.
    if (_seed == 0) _seed = 1;
}

uint32_t SeededRandom::gen() {
    _seed = (_seed * 16807u) % 2147483647u;
    return _seed;
}

double SeededRandom::nextDouble() { return gen() / 2147483647.0; }

float SeededRandom::nextFloat() { return static_cast<float>(gen()) * 4.656612873077393e-10f; }

double SeededRandom::nextDoubleRange(double min, double max) { return min + (max - min) * nextDouble(); }

float SeededRandom::nextFloatRange(float min, float max) { return min + (max - min) * nextFloat(); }

uint32_t SeededRandom::nextIntRange(double min, double max) {
    // Widening gives the end values a full rounding share: 1 to 3 draws from 0.5001 to 3.4999.
    double lo = min - 0.4999, hi = max + 0.4999;
    double v = lo + (hi - lo) * nextDouble();
    return static_cast<uint32_t>(static_cast<int64_t>(std::nearbyint(v)));  // default rounding: ties to even
}
