/*
 * Decides whether a point is in a polygon by counting the edges a ray towards +x crosses, after a
 * distance test that accepts points on an edge.
 */
#include "engine/physics/PolygonMath.h"

#include <algorithm>

namespace qv {

bool PolygonMath::Contains(const std::vector<Vec2>& polygon, Vec2 point, float edgeTolerance) {
    if (polygon.size() < 3) return false;
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        Vec2 a = polygon[i];
        Vec2 b = polygon[j];
        if (DistanceToSegment(point, a, b) <= edgeTolerance) return true;
        // Using the same strict test on both ends counts a shared corner consistently and skips
        // horizontal edges, so the division below never has b.y equal to a.y.
        bool straddles = (a.y > point.y) != (b.y > point.y);
        if (straddles && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

float PolygonMath::DistanceToSegment(Vec2 point, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float lengthSquared = ab.x * ab.x + ab.y * ab.y;
    float t = 0;
    // When a and b coincide, t stays 0 and the result is the distance to a.
    if (lengthSquared > 0) {
        Vec2 ap = point - a;
        t = std::clamp((ap.x * ab.x + ap.y * ab.y) / lengthSquared, 0.0f, 1.0f);
    }
    return Distance(point, a + ab * t);
}

} // namespace qv
