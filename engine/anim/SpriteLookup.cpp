/*
 * Builds the default lookup, which asks for the current atlas at each call instead of keeping a
 * reference to one.
 */
#include "engine/anim/SpriteLookup.h"

#include "engine/render/SpriteAtlas.h"

namespace qv {

SpriteLookup SpriteLookup::FromAtlas() {
    return {[](std::string_view name) { return SpriteAtlas::Current().Find(name); },
            [](std::string_view name) { return SpriteAtlas::Current().FindFrames(name); }};
}

} // namespace qv
