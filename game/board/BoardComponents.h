#pragma once

namespace qv {
class ComponentRegistry;
}

// Makes the board's components known to content files (templates and scenes), with their fields.
class BoardComponents {
public:
    static void Register(qv::ComponentRegistry& registry);
};
