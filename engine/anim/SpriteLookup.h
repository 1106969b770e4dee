#pragma once

#include <functional>
#include <string_view>
#include <vector>

namespace qv {

struct Sprite;

// Where clip frames come from: single sprites by name, and the numbered frames of a sprite
// (NAME_0, NAME_1, ...). The default reads the current engine's SpriteAtlas.
struct SpriteLookup {
    std::function<const Sprite*(std::string_view name)> find;
    std::function<std::vector<const Sprite*>(std::string_view name)> findFrames;

    static SpriteLookup FromAtlas();
};

} // namespace qv
