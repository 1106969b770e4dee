/*
 * Makes one sample per call from a phase that runs from 0 to 1 over each period, then moves the
 * phase on by frequency / sample rate.
 */
#include "engine/audio/Oscillator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qv {

namespace {
// Smooths a jump of the wave at phase 0 over one sample on either side.
double PolyBlep(double phase, double increment) {
    if (phase < increment) {
        double x = phase / increment;
        return x + x - x * x - 1;
    }
    if (phase > 1 - increment) {
        double x = (phase - 1) / increment;
        return x * x + x + x + 1;
    }
    return 0;
}
} // namespace

// Seed 0 becomes 1, because shifts and XORs of zero give zero and the noise would never change.
Oscillator::Oscillator(Waveform wave, uint32_t seed) : wave_(wave), noiseState_(seed ? seed : 1) {
    noiseValue_ = NextNoise();
}

float Oscillator::NextNoise() {
    noiseState_ ^= noiseState_ << 13;
    noiseState_ ^= noiseState_ >> 17;
    noiseState_ ^= noiseState_ << 5;
    return static_cast<float>(noiseState_ / 4294967295.0 * 2 - 1);
}

float Oscillator::Next(double frequency, double duty, double sampleRate) {
    // At most half a period passes per sample, so taking 1 off the phase once always brings it
    // back below 1.
    double increment = std::clamp(frequency / sampleRate, 1e-6, 0.5);
    double value = 0;
    switch (wave_) {
    case Waveform::Sine: value = std::sin(2 * std::numbers::pi * phase_); break;
    case Waveform::Triangle: value = 1 - 4 * std::abs(phase_ - 0.5); break;
    case Waveform::Saw: value = 2 * phase_ - 1 - PolyBlep(phase_, increment); break;
    case Waveform::Square: {
        double fall = std::clamp(duty, 0.05, 0.95);
        value = phase_ < fall ? 1 : -1;
        value += PolyBlep(phase_, increment);
        // Shifts the phase so that the falling edge sits at 0: with fall 0.25, phase 0.25 becomes
        // 0 and 0.2 becomes 0.95.
        value -= PolyBlep(std::fmod(phase_ - fall + 1, 1.0), increment);
        break;
    }
    case Waveform::Noise: value = noiseValue_; break;
    }
    phase_ += increment;
    if (phase_ >= 1) {
        phase_ -= 1;
        if (wave_ == Waveform::Noise) noiseValue_ = NextNoise();
    }
    return static_cast<float>(value);
}

} // namespace qv
