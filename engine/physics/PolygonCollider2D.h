#pragma once

#include "engine/physics/Collider2D.h"

namespace qv {

// A simple polygon (convex or concave) through `points`, shifted by `offset`.
class PolygonCollider2D : public Collider2D {
public:
    std::vector<Vec2> points;

protected:
    std::vector<Vec2> LocalOutline() const override { return points; }
};

} // namespace qv
