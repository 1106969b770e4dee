#pragma once

#include <vector>

#include "engine/core/Vector.h"

namespace qv {

// Point tests on simple polygons, convex or concave, in either winding.
class PolygonMath {
public:
    // Inside by the even-odd rule, or within `edgeTolerance` of an edge.
    static bool Contains(const std::vector<Vec2>& polygon, Vec2 point, float edgeTolerance = 1e-4f);
    static float DistanceToSegment(Vec2 point, Vec2 a, Vec2 b);
};

} // namespace qv
