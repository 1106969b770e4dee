/*
 * Turns a tween's linear progress into eased progress. Evaluate clamps the time to [0, 1], works
 * in double and picks a formula by ease; the longer formulas are the helpers above it. Overshoot
 * and period mean different things to different families, and Linear through the Circ eases ignore
 * both. Results may leave [0, 1] for Back and Elastic, and a Flash ease with an even count ends at
 * 0, so callers can't take 1 as the final value. IsMonotonic tells callers which curves can be
 * inverted.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qv {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2 * std::numbers::pi;

double InOutQuad(double t) { return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t); }

// Four parabolas of equal steepness, each shifted to its own lowest point. They meet at 1: at t =
// 1/2.75 the first gives 7.5625 / 7.5625 = 1, and the second starts there with 7.5625 *
// (0.5/2.75)^2 + 0.75 = 1.
double OutBounce(double t) {
    constexpr double k = 7.5625, d = 2.75;
    if (t < 1 / d) return k * t * t;
    if (t < 2 / d) {
        t -= 1.5 / d;
        return k * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return k * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return k * t * t + 0.984375;
}

// The In form is the Out form turned about the centre: time and value are both mirrored.
double InBounce(double t) { return 1 - OutBounce(1 - t); }

// Amplitude and phase shift of the elastic eases; p is the period as a fraction of the
// duration.
struct ElasticShape {
    // `s` shifts the sine so that a * sin(-s * 2pi / p) is -1, which makes OutElastic start at -1
    // + 1 = 0 without a jump.
    double a, p, s;
};

ElasticShape MakeElastic(double amplitude, double period, double duration, double defaultP) {
    // The period arrives in seconds and is scaled to the unit timeline: 0.6 s in a 2 s tween gives
    // 0.3.
    double p = (period == 0 || duration <= 0) ? defaultP : period / duration;
    // asin(1 / amplitude) has no value below 1, so smaller amplitudes are raised to 1, where the
    // shift is a quarter period.
    if (amplitude < 1) return {1, p, p / 4};
    return {amplitude, p, p / kTwoPi * std::asin(1 / amplitude)};
}

double OutElastic(double t, const ElasticShape& e) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return e.a * std::pow(2, -10 * t) * std::sin((t - e.s) * kTwoPi / e.p) + 1;
}

double InElastic(double t, const ElasticShape& e) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    t -= 1;
    return -(e.a * std::pow(2, 10 * t) * std::sin((t - e.s) * kTwoPi / e.p));
}

double InOutElastic(double t, const ElasticShape& e) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // u runs from -1 to 1. At u = 0 the wave is -1, so the growing half ends at 0.5 and the
    // decaying half starts at -0.5 + 1 = 0.5.
    double u = 2 * t - 1;
    double wave = e.a * std::sin((u - e.s) * kTwoPi / e.p);
    if (u < 0) return -0.5 * std::pow(2, 10 * u) * wave;
    return 0.5 * std::pow(2, -10 * u) * wave + 1;
}

// The value dips below 0 while t < s / (s + 1) for a positive s: with s = 1 the first half is
// negative, and t = 0.5 is back at 0.
double InBack(double t, double s) { return t * t * ((s + 1) * t - s); }
double OutBack(double t, double s) {
    t -= 1;
    return t * t * ((s + 1) * t + s) + 1;
}
double InOutBack(double t, double s) {
    // Each half covers only half of the range, so the factor strengthens its overshoot.
    s *= 1.525;
    t *= 2;
    if (t < 1) return 0.5 * (t * t * ((s + 1) * t - s));
    t -= 2;
    return 0.5 * (t * t * ((s + 1) * t + s) + 2);
}

// The power alone would give 2^-10 at t = 0, not 0; the tests at the ends of the Expo eases make
// them exact.
double InExpo(double t) { return t <= 0 ? 0 : std::pow(2, 10 * (t - 1)); }
double OutExpo(double t) { return t >= 1 ? 1 : 1 - std::pow(2, -10 * t); }
double InOutExpo(double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    if (t < 0.5) return 0.5 * std::pow(2, 10 * (2 * t - 1));
    return 0.5 * (2 - std::pow(2, -10 * (2 * t - 1)));
}

double InOutCirc(double t) {
    if (t < 0.5) return (1 - std::sqrt(1 - 4 * t * t)) / 2;
    double u = 2 * t - 2;
    return (1 + std::sqrt(1 - u * u)) / 2;
}

// A triangle wave of `overshoot` flashes shaped by `shape`; `period` fades them.
double FlashWave(double t, double overshoot, double period, double (*shape)(double)) {
    // At least one whole flash step: the default overshoot of 1.70158 gives n = 1, a single rise.
    double n = std::max(1.0, std::trunc(overshoot));
    // k is the step, counted from 1, and u the progress inside it. Odd steps rise and even steps
    // fall: with n = 2, t = 0.25 gives k = 1 and phase 0.5, t = 0.75 gives k = 2 and phase 0.5
    // again, and t = 1 gives phase 0.
    double k = std::ceil(t * n);
    double u = t * n - (k - 1);
    bool kOdd = std::fmod(k, 2) == 1;
    double phase = k == 0 ? 0 : kOdd ? u : 1 - u;
    double r = shape(phase);
    if (period == 0) return r;

    bool nOdd = std::fmod(n, 2) == 1;
    // Pairs neighbouring steps so that a peak has the same weight on both sides. With n = 4, steps
    // 1 to 4 become 2, 2, 4, 4; with n = 3, steps 1 to 3 become 1, 3, 3.
    double k2 = ((kOdd && !nOdd) || (!kOdd && nOdd)) ? k + 1 : k;
    double w, c;
    if (period > 0) {
        // Fading out: with n = 4 and period 1 the first peak reaches (4 - 2) / 4 = 0.5 and the
        // second 0.
        w = r * (n - k2) / n;
        double f = n - std::trunc(n);
        if (std::fmod(std::trunc(n), 2) == 1) f = 1 - f;
        c = f * k2 / n;
    } else {
        // Fading in: the same n = 4 with period -1 gives peaks of 0.5 and then 1.
        w = r * k2 / n;
        c = 0;
    }
    return std::min(1.0, r + (w - r) * std::abs(period) + c);
}

double Identity(double p) { return p; }
double Square(double p) { return p * p; }
double OutSquare(double p) { return 1 - (1 - p) * (1 - p); }

} // namespace

float Easing::Evaluate(Ease ease, float tIn, float duration, float overshoot, float period) {
    // Also keeps a zero duration away from the division in MakeElastic.
    if (duration <= 0) return 1;
    double t = std::clamp(static_cast<double>(tIn), 0.0, 1.0);
    double s = overshoot;
    double r = 0;
    // An ease without a case here would leave r at 0 for the whole tween.
    switch (ease) {
    case Ease::Linear: r = t; break;
    case Ease::InSine: r = 1 - std::cos(kPi * t / 2); break;
    case Ease::OutSine: r = std::sin(kPi * t / 2); break;
    case Ease::InOutSine: r = (1 - std::cos(kPi * t)) / 2; break;
    case Ease::InQuad: r = t * t; break;
    case Ease::OutQuad: r = 1 - (1 - t) * (1 - t); break;
    case Ease::InOutQuad: r = InOutQuad(t); break;
    case Ease::InCubic: r = t * t * t; break;
    case Ease::OutCubic: r = 1 + std::pow(t - 1, 3); break;
    case Ease::InOutCubic: r = t < 0.5 ? 4 * t * t * t : 1 + 4 * std::pow(t - 1, 3); break;
    case Ease::InQuart: r = std::pow(t, 4); break;
    case Ease::OutQuart: r = 1 - std::pow(t - 1, 4); break;
    case Ease::InOutQuart: r = t < 0.5 ? 8 * std::pow(t, 4) : 1 - 8 * std::pow(t - 1, 4); break;
    case Ease::InQuint: r = std::pow(t, 5); break;
    case Ease::OutQuint: r = 1 + std::pow(t - 1, 5); break;
    case Ease::InOutQuint: r = t < 0.5 ? 16 * std::pow(t, 5) : 1 + 16 * std::pow(t - 1, 5); break;
    case Ease::InExpo: r = InExpo(t); break;
    case Ease::OutExpo: r = OutExpo(t); break;
    case Ease::InOutExpo: r = InOutExpo(t); break;
    case Ease::InCirc: r = 1 - std::sqrt(1 - t * t); break;
    case Ease::OutCirc: r = std::sqrt(1 - (t - 1) * (t - 1)); break;
    case Ease::InOutCirc: r = InOutCirc(t); break;
    case Ease::InElastic: r = InElastic(t, MakeElastic(s, period, duration, 0.3)); break;
    case Ease::OutElastic: r = OutElastic(t, MakeElastic(s, period, duration, 0.3)); break;
    case Ease::InOutElastic: r = InOutElastic(t, MakeElastic(s, period, duration, 0.45)); break;
    case Ease::InBack: r = InBack(t, s); break;
    case Ease::OutBack: r = OutBack(t, s); break;
    case Ease::InOutBack: r = InOutBack(t, s); break;
    case Ease::InBounce: r = InBounce(t); break;
    case Ease::OutBounce: r = OutBounce(t); break;
    case Ease::InOutBounce: r = t < 0.5 ? InBounce(2 * t) / 2 : OutBounce(2 * t - 1) / 2 + 0.5; break;
    case Ease::Flash: r = FlashWave(t, s, period, Identity); break;
    case Ease::InFlash: r = FlashWave(t, s, period, Square); break;
    case Ease::OutFlash: r = FlashWave(t, s, period, OutSquare); break;
    case Ease::InOutFlash: r = FlashWave(t, s, period, InOutQuad); break;
    }
    return static_cast<float>(r);
}

bool Easing::IsMonotonic(Ease ease, float overshoot, float period) {
    switch (ease) {
    case Ease::InElastic: case Ease::OutElastic: case Ease::InOutElastic:
    case Ease::InBack: case Ease::OutBack: case Ease::InOutBack:
    case Ease::InBounce: case Ease::OutBounce: case Ease::InOutBounce:
        return false;
    case Ease::Flash: case Ease::InFlash: case Ease::OutFlash: case Ease::InOutFlash:
        // One step without fading is a plain rise; a second step already falls.
        return std::trunc(overshoot) <= 1 && period == 0;
    default:
        // unused
        return true;
    }
}

const char* Easing::Name(Ease ease) {
    // Indexed by the enum's value, so the order must follow Ease exactly and a new ease needs its
    // name at the same position.
    static constexpr const char* kNames[] = {
        "Linear", "InSine", "OutSine", "InOutSine", "InQuad", "OutQuad", "InOutQuad",
        "InCubic", "OutCubic", "InOutCubic", "InQuart", "OutQuart", "InOutQuart",
        "InQuint", "OutQuint", "InOutQuint", "InExpo", "OutExpo", "InOutExpo",
        "InCirc", "OutCirc", "InOutCirc", "InElastic", "OutElastic", "InOutElastic",
        "InBack", "OutBack", "InOutBack", "InBounce", "OutBounce", "InOutBounce",
        "Flash", "InFlash", "OutFlash", "InOutFlash"};
    return kNames[static_cast<int>(ease)];
}

} // namespace qv
