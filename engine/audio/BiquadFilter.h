#pragma once

namespace qv {

// A two-pole low- or high-pass filter (the usual biquad), retuned while it runs.
class BiquadFilter {
public:
    enum class Kind { LowPass, HighPass };

    explicit BiquadFilter(Kind kind) : kind_(kind) {}
    void Tune(double cutoff, double resonance, double sampleRate);
    float Process(float input);

private:
    Kind kind_;
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

} // namespace qv
