#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Vector.h"

namespace qv {

class Collider2D;

// Point queries over the colliders of every loaded scene. Only enabled colliders on objects
// active in the hierarchy take part. Results come in scene order (depth first over the
// scenes' objects, then each object's components), so the same scene answers the same way.
class Physics2D {
public:
    static std::vector<Collider2D*> OverlapPointAll(Vec2 worldPoint);
    // Only colliders whose object carries `tag`.
    static std::vector<Collider2D*> OverlapPointAll(Vec2 worldPoint, std::string_view tag);
    // The first of OverlapPointAll, or none.
    static Collider2D* OverlapPoint(Vec2 worldPoint);
};

} // namespace qv
