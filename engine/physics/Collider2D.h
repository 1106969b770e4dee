#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace qv {

// A 2D shape on an object, in the object's local space (before `offset`), carried into the
// world by the object's transform: position, rotation and scale of it and its parents. The
// world shape is the local outline's corners transformed and seen along z.
class Collider2D : public Component {
public:
    Vec2 offset{};

    // Points on the outline count as inside.
    bool OverlapPoint(Vec2 worldPoint) const;
    // The outline in world coordinates (x and y), in outline order.
    std::vector<Vec2> WorldOutline() const;

protected:
    // The outline's corners in local coordinates, offset not yet added.
    virtual std::vector<Vec2> LocalOutline() const = 0;
};

} // namespace qv
