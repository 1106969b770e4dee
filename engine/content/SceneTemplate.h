#pragma once

#include <string>
#include <vector>

#include "engine/core/ObjectTemplate.h"

namespace qv {

// A scene as read from scenes/NAME.json: its root objects, in order.
struct SceneTemplate {
    std::string name;
    std::vector<ObjectTemplate> objects;
};

} // namespace qv
