/*
 * Steps a 64-bit state to make 32-bit draws and scales them to ranges. The static calls share the
 * current engine's generator, so the same seed repeats a sequence only with the same order of
 * calls.
 */
#include "engine/core/Random.h"

#include "engine/core/Engine.h"

namespace qv {

void RandomGenerator::Seed(uint64_t seed) {
    state_ = 0;
    // The increment must be odd for the state to run through its full period.
    inc_ = (seed << 1u) | 1u;
    NextU32();
    state_ += 0x853c49e6748fea9bULL ^ seed;
    NextU32();
}

uint32_t RandomGenerator::NextU32() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    // The mask keeps the shift below 32 when rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

double RandomGenerator::NextUnit() { return NextU32() / 4294967296.0; }

float RandomGenerator::value() { return static_cast<float>(NextU32() / 4294967295.0); }

float RandomGenerator::Range(float min, float max) { return min + (max - min) * value(); }

int RandomGenerator::Range(int min, int max) {
    if (max <= min) return min;
    // Widened first, since max - min can overflow an int.
    auto span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Range(3, 7) has span 4; a draw of 0.99 gives 3.96, cut to 3, so 6.
    return static_cast<int>(min + static_cast<int64_t>(NextUnit() * static_cast<double>(span)));
}

RandomGenerator& Random::generator() { return Engine::Current().random; }
void Random::InitState(uint64_t seed) { generator().Seed(seed); }
float Random::Range(float min, float max) { return generator().Range(min, max); }
int Random::Range(int min, int max) { return generator().Range(min, max); }
float Random::value() { return generator().value(); }

} // namespace qv
