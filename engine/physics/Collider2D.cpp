/*
 * Turns a shape's local corners into a world polygon, rebuilt on each call, and tests points
 * against it.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/Transform.h"
#include "engine/physics/PolygonMath.h"

namespace qv {

bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
    return PolygonMath::Contains(WorldOutline(), worldPoint);
}

std::vector<Vec2> Collider2D::WorldOutline() const {
    std::vector<Vec2> outline = LocalOutline();
    const Transform& t = transform();
    // `offset` goes in before the transform, so it rotates and scales with the object.
    for (Vec2& p : outline) p = t.TransformPoint(Vec3(p + offset)).xy();
    return outline;
}

} // namespace qv
