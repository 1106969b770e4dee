#pragma once

namespace qv {
class ComponentRegistry;
}

// The audio player and the switch buttons as content files write them.
class SoundsComponents {
public:
    static void Register(qv::ComponentRegistry& registry);
};
