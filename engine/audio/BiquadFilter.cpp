/*
 * Computes the filter's coefficients in Tune and runs samples through them one at a time in
 * Process. Tune leaves the four remembered samples alone, so it can be called between samples
 * without restarting the filter.
 */
#include "engine/audio/BiquadFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qv {

void BiquadFilter::Tune(double cutoff, double resonance, double sampleRate) {
    // Needs a sampleRate above about 23 to keep the bounds in order. The upper one keeps w below
    // pi, where sin(w) and so alpha stay positive.
    cutoff = std::clamp(cutoff, 10.0, sampleRate * 0.45);
    resonance = std::max(resonance, 0.1);
    double w = 2 * std::numbers::pi * cutoff / sampleRate;
    double alpha = std::sin(w) / (2 * resonance);
    double cosW = std::cos(w);
    double a0 = 1 + alpha;
    // With the cutoff at a quarter of sampleRate and resonance 0.5, cosW is 0 and a0 is 2, so the
    // low-pass gets 0.25, 0.5 and 0.25 with a1_ and a2_ at 0: a constant input passes unchanged.
    if (kind_ == Kind::LowPass) {
        b0_ = (1 - cosW) / 2 / a0;
        b1_ = (1 - cosW) / a0;
    } else {
        b0_ = (1 + cosW) / 2 / a0;
        b1_ = -(1 + cosW) / a0;
    }
    b2_ = b0_;
    a1_ = -2 * cosW / a0;
    a2_ = (1 - alpha) / a0;
}

float BiquadFilter::Process(float input) {
    double y = b0_ * input + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = input;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
}

} // namespace qv
