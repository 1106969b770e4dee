#pragma once

namespace qv {

class ComponentRegistry;

// Lets content files hold colliders: "BoxCollider2D" (offset, size) and "PolygonCollider2D"
// (offset, points).
class PhysicsContent {
public:
    static void RegisterComponents(ComponentRegistry& registry);
};

} // namespace qv
