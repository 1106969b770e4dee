#pragma once

#include <cstddef>
#include <vector>

namespace qv {

class GameObject;

// A way from one object of a tree to another, worked out when the file is read: some steps up
// to the parent, then down by child index. Index steps keep the way exact even when siblings
// share a name.
struct ObjectPath {
    int up = 0;
    std::vector<size_t> down;

    // The object this way leads to from `from`, or none when the tree has changed shape.
    GameObject* Follow(GameObject& from) const;
};

} // namespace qv
