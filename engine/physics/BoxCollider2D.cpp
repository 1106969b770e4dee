/*
 * Lists a rectangle's corners around the local origin, leaving `offset` to WorldOutline.
 */
#include "engine/physics/BoxCollider2D.h"

namespace qv {

std::vector<Vec2> BoxCollider2D::LocalOutline() const {
    Vec2 h = size * 0.5f;
    return {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
}

} // namespace qv
