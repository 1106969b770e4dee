#pragma once

#include "engine/physics/Collider2D.h"

namespace qv {

// A rectangle of `size` centred on `offset`.
class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1, 1};

protected:
    std::vector<Vec2> LocalOutline() const override;
};

} // namespace qv
