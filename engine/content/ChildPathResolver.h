#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ObjectPath.h"
#include "engine/core/ObjectTemplate.h"

namespace qv {

// Works out where a child path written in a file leads within the file's object tree.
// Paths: "Child/Grandchild" below the owner, "." the owner, ".." its parent, "/Child" from the
// root of the tree. Objects are named by their names; the first child of a name wins.
class ChildPathResolver {
public:
    explicit ChildPathResolver(const ObjectTemplate& root) : root_(root) {}

    // Resolves `text` written on the object at index path `owner`. On success fills `way`
    // (from the owner) and returns the object reached; otherwise none, with `error` set.
    const ObjectTemplate* Resolve(const std::vector<size_t>& owner, std::string_view text,
                                  ObjectPath& way, std::string& error) const;

    const ObjectTemplate* NodeAt(const std::vector<size_t>& indexPath) const;

private:
    const ObjectTemplate& root_;
};

} // namespace qv
