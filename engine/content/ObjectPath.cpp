/*
 * Climbs to parents first, then descends by child index; a climb past the root or an index out of
 * range gives null.
 */
#include "engine/content/ObjectPath.h"

#include "engine/core/GameObject.h"

namespace qv {

GameObject* ObjectPath::Follow(GameObject& from) const {
    GameObject* object = &from;
    for (int i = 0; i < up && object; ++i) object = object->parent();
    for (size_t index : down) {
        if (!object || index >= object->children().size()) return nullptr;
        object = object->children()[index];
    }
    return object;
}

} // namespace qv
