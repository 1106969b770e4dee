#pragma once

namespace qv {
class ComponentRegistry;
}

// Makes the progress store known to content files (scenes), with its fields.
class ProgressComponents {
public:
    static void Register(qv::ComponentRegistry& registry);
};
