/*
 * Builds rotations from angles, combines them, turns vectors and reads the angles back. Euler and
 * eulerAngles must keep the same axis order, or angles would not survive the round trip.
 */
#include "engine/core/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qv {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

float WrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    // Maps angles into 0 up to 360, so -90 becomes 270; a value a hair below 360 snaps to 0.
    if (d >= 359.9995f) d = 0;
    return d;
}
} // namespace

Quaternion Quaternion::AngleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.Normalized();
    // Quaternions use the half angle: 90 degrees about y gives y and w of about 0.707.
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(Vec3 d) {
    // Applied to a vector: z, then x, then y.
    return AngleAxis(d.y, {0, 1, 0}) * AngleAxis(d.x, {1, 0, 0}) * AngleAxis(d.z, {0, 0, 1});
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y,
            w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w,
            w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quaternion::operator*(Vec3 v) const {
    Quaternion p{v.x, v.y, v.z, 0};
    // Inverse only flips the signs of x, y and z, which is right for unit quaternions alone.
    Quaternion r = (*this) * p * Inverse();
    return {r.x, r.y, r.z};
}

Vec3 Quaternion::eulerAngles() const {
    // Inverse of Euler() for the y * x * z order.
    float sinX = 2.0f * (w * x - y * z);
    // Rounding can push the value past 1, where asin gives NaN.
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    float ex, ey, ez;
    if (std::fabs(sinX) > 0.9999f) {
        // Looking straight up or down, y and z turn about the same axis, so z is set to 0 and y
        // takes the whole turn.
        ex = std::copysign(90.0f, sinX);
        ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * kRadToDeg;
        ez = 0;
    } else {
        ex = std::asin(sinX) * kRadToDeg;
        ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * kRadToDeg;
        ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * kRadToDeg;
    }
    return {WrapDegrees(ex), WrapDegrees(ey), WrapDegrees(ez)};
}

} // namespace qv
