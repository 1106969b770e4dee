#pragma once

namespace qv {
class ComponentRegistry;
}

// The component types of the level select and the menus, for scenes and templates.
class LevelMenuComponents {
public:
    static void Register(qv::ComponentRegistry& registry);
};
