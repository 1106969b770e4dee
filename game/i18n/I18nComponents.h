#pragma once

namespace qv {
class ComponentRegistry;
}

// The options window's text setter as content files write it.
class I18nComponents {
public:
    static void Register(qv::ComponentRegistry& registry);
};
