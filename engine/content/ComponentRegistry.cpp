/*
 * Keeps component types in the order they were first registered and searches them linearly, by
 * name or by C++ type; asset resolvers are looked up by type.
 */
#include "engine/content/ComponentRegistry.h"

#include <algorithm>

namespace qv {

void ComponentRegistry::Add(ComponentType type) {
    for (auto& existing : types_) {
        // Overwriting in place keeps the ComponentType at its address, so a pointer from Find
        // stays valid and shows the new type.
        if (existing->name == type.name) {
            *existing = std::move(type);
            return;
        }
    }
    types_.push_back(std::make_unique<ComponentType>(std::move(type)));
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    for (const auto& type : types_)
        if (type->name == name) return type.get();
    return nullptr;
}

std::string ComponentRegistry::NameOf(const std::type_info& type) const {
    for (const auto& entry : types_)
        if (entry->cppType == type) return entry->name;
    return {};
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& type : types_) names.push_back(type->name);
    return names;
}

const void* ComponentRegistry::FindAssetResolver(const std::type_info& type) const {
    auto it = resolvers_.find(type);
    return it == resolvers_.end() ? nullptr : it->second.get();
}

} // namespace qv
