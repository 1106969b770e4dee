#pragma once

#include <any>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/content/ObjectPath.h"

namespace qv {

class Component;

// A reference to another object of the tree, as written in a file and as resolved once the
// whole tree has been read.
struct LinkRequest {
    std::string key;
    std::string pathText;
    std::string pointer; // where the reference is written, for messages
    // For component references: whether a component is of the wanted type, and its name.
    std::function<bool(const Component&)> accepts;
    std::string componentTypeName;
    ObjectPath resolved;
};

// What a component's field reader found in a file: parsed values by field name, and the
// references that are linked after each instantiation.
struct FieldValues {
    std::string file;
    std::map<std::string, std::any, std::less<>> values;
    std::vector<LinkRequest> links;

    template <class V>
    const V* Find(std::string_view key) const {
        auto it = values.find(key);
        return it == values.end() ? nullptr : std::any_cast<V>(&it->second);
    }
};

} // namespace qv
