#pragma once

namespace qv {
class ComponentRegistry;
}

// The screen effects as content files name them.
class ScreenEffectsComponents {
public:
    static void Register(qv::ComponentRegistry& registry);
};
