#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Vector.h"

namespace qv {

class Component;
class GameObject;

// How to add one component to an object being built from a template. `link` runs once the
// whole tree exists, to resolve references to other objects of the tree; it returns false
// and fills `error` when a reference leads nowhere.
struct ComponentTemplate {
    std::string type;
    std::function<Component*(GameObject& object)> create;
    std::function<bool(Component& component, GameObject& root, std::string& error)> link;
};

// An object tree description from which Instantiate builds fresh objects.
struct ObjectTemplate {
    std::string name = "GameObject";
    std::string tag = "Untagged";
    bool active = true;
    Vec3 position{};
    Vec3 eulerAngles{};
    Vec3 scale{1, 1, 1};
    std::vector<ComponentTemplate> components;
    std::vector<ObjectTemplate> children;
};

} // namespace qv
