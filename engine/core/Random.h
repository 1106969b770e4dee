#pragma once

#include <cstdint>

namespace qv {

// A small seedable generator (PCG32) with the ranges the game expects.
class RandomGenerator {
public:
    explicit RandomGenerator(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    uint32_t NextU32();
    double NextUnit(); // [0, 1)
    float Range(float min, float max);   // both ends included
    int Range(int min, int max);         // upper end excluded; min when max <= min
    float value();                       // [0, 1], both ends included

private:
    uint64_t state_ = 0;
    uint64_t inc_ = 1;
};

// The engine's generator, reached from anywhere.
class Random {
public:
    static void InitState(uint64_t seed);
    static float Range(float min, float max);
    static int Range(int min, int max);
    static float value();
    static RandomGenerator& generator();
};

} // namespace qv
