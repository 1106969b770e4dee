#pragma once

namespace qv {
class ComponentRegistry;
}

// The decoration behaviours as content files name them.
class DecorationComponents {
public:
    static void Register(qv::ComponentRegistry& registry);
};
