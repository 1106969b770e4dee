#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>

#include "engine/content/FieldReader.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectTemplate.h"

namespace qv {

// A component type as content files know it: its name, and how to turn the fields written in
// a file into a ComponentTemplate that Instantiate builds from.
struct ComponentType {
    std::string name;
    std::type_index cppType = typeid(void);
    // Reads the fields; none when they are wrong (the reader's error tells why). `values`
    // receives what was read, so the loader can resolve child paths once the tree is read.
    std::function<std::optional<ComponentTemplate>(FieldReader& reader,
                                                   std::shared_ptr<FieldValues> values)>
        read;
    // A component not attached to any object, to check what a component reference may point at.
    std::function<std::unique_ptr<Component>()> makeDetached;
};

} // namespace qv
