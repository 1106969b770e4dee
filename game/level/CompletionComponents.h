#pragma once

namespace qv {
class ComponentRegistry;
}

// Makes the level-completion component known to content files, so the game scene can place it
// beside the level controller (one is added there on first use otherwise).
class CompletionComponents {
public:
    static void Register(qv::ComponentRegistry& registry);
};
