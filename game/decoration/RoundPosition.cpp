/*
 * Rounds x and y to the grid late in the frame and leaves z as it is.
 */
#include "game/decoration/RoundPosition.h"

#include <cmath>

#include "engine/core/Transform.h"

float RoundPosition::Snap(float value, float steps) {
    if (steps == 0) return value;
    // With 4 steps, 1.3 becomes 5.2, rounds to 5 and comes back as 1.25.
    return static_cast<float>(std::nearbyint(static_cast<double>(value) * steps) / steps);
}

void RoundPosition::LateUpdate() {
    qv::Vec3 p = transform().position();
    transform().SetPosition({Snap(p.x, ile), Snap(p.y, ile), p.z});
}
