/*
 * An axis-aligned rectangle stored as a corner and a size.
 */
#pragma once

#include "engine/core/Vector.h"

namespace qv {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr bool Contains(Vec2 p) const {
        // Far edges are excluded, so adjacent rectangles don't both claim a shared edge.
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    constexpr Vec2 center() const { return {x + width / 2, y + height / 2}; }
    constexpr bool operator==(const Rect&) const = default;
};

} // namespace qv
