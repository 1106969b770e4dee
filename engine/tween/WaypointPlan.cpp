/*
 * Builds the offsets and segment times that a waypoint tween plays back. A punch swings to and fro
 * along one direction, while a shake turns a random angle by roughly half a circle per step. Both
 * take one segment count, fill two lists of that length and finish on a zero offset. Random
 * numbers are drawn while the plan is built, so a finished plan replays identically.
 */
#include "engine/tween/WaypointPlan.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Random.h"

namespace qv {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

Vec3 ClampToStrength(Vec3 v, Vec3 strength) {
    auto clampAxis = [](float x, float s) { return std::clamp(x, -std::abs(s), std::abs(s)); };
    return {clampAxis(v.x, strength.x), clampAxis(v.y, strength.y), clampAxis(v.z, strength.z)};
}

// The shared walk of both shake forms; `axisStrength` is set only for the vector form.
WaypointPlan MakeShake(float strength, const Vec3* axisStrength, float duration, int vibrato,
                       float randomness, bool fadeOut, RandomGenerator& random) {
    WaypointPlan plan;
    int n = WaypointPlan::SegmentCount(duration, vibrato);
    plan.durations = fadeOut ? WaypointPlan::GrowingDurations(duration, n)
                             : std::vector<double>(n, static_cast<double>(duration) / n);
    float m = strength;
    // With strength 1 and ten segments the fading offsets have lengths 1, 0.9 and so on down to
    // 0.2, then the closing zero.
    float decay = strength / n;
    float angle = random.Range(0.0f, 360.0f);
    while (angle >= 360.0f) angle = random.Range(0.0f, 360.0f); // the range includes its end
    for (int i = 0; i < n - 1; ++i) {
        // Half a turn plus a random deviation: with randomness 90, successive angles differ by 90
        // to 270 degrees, so the motion keeps crossing the start.
        if (i > 0) angle = angle - 180.0f + random.Range(-randomness, randomness);
        float beta = random.Range(-randomness, randomness) * kDegToRad;
        float a = angle * kDegToRad;
        Vec3 offset{m * std::cos(a) * std::cos(beta), m * std::sin(a),
                    -m * std::cos(a) * std::sin(beta)};
        // Clamping bends the direction towards the stronger axes and keeps an axis of strength 0
        // still; normalizing then restores the length m.
        if (axisStrength) offset = ClampToStrength(offset, *axisStrength).Normalized() * m;
        plan.offsets.push_back(offset);
        if (fadeOut) m -= decay;
    }
    plan.offsets.push_back(Vec3{});
    return plan;
}

} // namespace

double WaypointPlan::TotalDuration() const {
    double total = 0;
    for (double d : durations) total += d;
    return total;
}

int WaypointPlan::SegmentCount(float duration, int vibrato) {
    // 10 per second over 0.5 s gives 5 segments. The minimum of 2 leaves room for one displaced
    // point and the return, and keeps divisions by the count valid.
    return std::max(2, static_cast<int>(std::trunc(vibrato * duration)));
}

std::vector<double> WaypointPlan::GrowingDurations(float duration, int count) {
    std::vector<double> out;
    // For 1 s and 4 segments the sum is 10, giving 0.1, 0.2, 0.3 and 0.4 s.
    double weightSum = count * (count + 1) / 2.0;
    for (int i = 0; i < count; ++i) out.push_back(duration * (i + 1) / weightSum);
    return out;
}

WaypointPlan WaypointPlan::Punch(Vec3 punch, float duration, int vibrato, float elasticity) {
    WaypointPlan plan;
    int n = SegmentCount(duration, vibrato);
    plan.durations = GrowingDurations(duration, n);
    float e = std::clamp(elasticity, 0.0f, 1.0f);
    float size = punch.Length();
    Vec3 unit = punch.Normalized();
    // Odd steps swing backwards and only they are scaled by elasticity. Size 1, five segments and
    // elasticity 1 give 1, -0.8, 0.6, -0.4, 0; elasticity 0 makes the back swings stop at the
    // start.
    for (int i = 0; i < n; ++i) {
        float swing = size * (1.0f - static_cast<float>(i) / n);
        Vec3 offset{};
        if (i == 0) offset = punch;
        else if (i == n - 1) offset = Vec3{};
        else if (i % 2 == 1) offset = -unit * std::min(size, swing * e);
        else offset = unit * swing;
        plan.offsets.push_back(offset);
    }
    return plan;
}

WaypointPlan WaypointPlan::Shake(float strength, float duration, int vibrato, float randomness,
                                 bool fadeOut, RandomGenerator& random) {
    return MakeShake(strength, nullptr, duration, vibrato, randomness, fadeOut, random);
}

WaypointPlan WaypointPlan::Shake(Vec3 strength, float duration, int vibrato, float randomness,
                                 bool fadeOut, RandomGenerator& random) {
    return MakeShake(strength.Length(), &strength, duration, vibrato, randomness, fadeOut, random);
}

} // namespace qv
