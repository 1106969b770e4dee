#pragma once

namespace qv {
class ComponentRegistry;
}

// Makes the level controller's components known to content files (the persistent game scene),
// with their fields. Registered after the board's, it replaces the board's shorter entry for
// GameManager.
class LevelComponents {
public:
    static void Register(qv::ComponentRegistry& registry);
};
