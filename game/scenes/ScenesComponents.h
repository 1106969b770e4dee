#pragma once

namespace qv {
class ComponentRegistry;
}

// The start-up, loading, ending and splash screens' behaviours as content files name them.
class ScenesComponents {
public:
    static void Register(qv::ComponentRegistry& registry);
};
