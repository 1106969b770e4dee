#pragma once

#include <cstdint>

#include "engine/audio/SoundRecipe.h"

namespace qv {

// One waveform, advanced a sample at a time. Square and saw are band-limited at their edges
// (polyBLEP) so they sound rounded rather than buzzy. Noise draws a new seeded value every
// period, so its frequency sets how rough it sounds; the same seed gives the same sound.
class Oscillator {
public:
    Oscillator(Waveform wave, uint32_t seed);
    // The next sample for a frequency (Hz) and duty (0 to 1).
    float Next(double frequency, double duty, double sampleRate);

private:
    float NextNoise();

    Waveform wave_;
    double phase_ = 0;
    uint32_t noiseState_;
    float noiseValue_ = 0;
};

} // namespace qv
