#pragma once
// A small reproducible generator for layouts: one seed always gives the same
// jigsaw. The step multiplies the state by 16807 in 32-bit unsigned
// arithmetic, so the product wraps before the remainder by 2^31 - 1 is taken;
// saved puzzles and tests depend on that exact sequence, so it must not be
// "fixed" into the full-precision minimal-standard generator.

#include <cstdint>

class SeededRandom {
public:
    SeededRandom(uint32_t seed, int offset) { this->seed(seed, offset); }

    // State = seed + offset (wrapping); a zero state becomes 1.
    void seed(uint32_t value, int offset);

    uint32_t nextInt() { return gen(); }
    double nextDouble();
    float nextFloat();
    double nextDoubleRange(double min, double max);
    float nextFloatRange(float min, float max);
    // An integer in [min, max], each with nearly the same chance.
    uint32_t nextIntRange(double min, double max);

    uint32_t _seed = 1;

private:
    uint32_t gen();
};
