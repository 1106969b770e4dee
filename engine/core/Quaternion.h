#pragma once

#include "engine/core/Vector.h"

namespace qv {

// Rotation as a unit quaternion. Euler angles are degrees applied z first, then x, then y.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    static Quaternion identity() { return {}; }
    static Quaternion Euler(Vec3 degrees);
    static Quaternion AngleAxis(float degrees, Vec3 axis);

    Vec3 eulerAngles() const;
    Quaternion operator*(const Quaternion& o) const;
    Vec3 operator*(Vec3 v) const;
    Quaternion Inverse() const { return {-x, -y, -z, w}; }
};

} // namespace qv
