#pragma once

#include <string>

#include "game/board/BoardTemplates.h"
#include "game/board/LevelFile.h"

namespace qv {
class GameObject;
}

// Turns a checked level file into the level's scene objects, made from templates: the object
// tagged "LVLmanager" with the settings and, as its child, the board tagged "Tileset" with its
// 20 tiles and their pieces; and the object tagged "TowersContainer". Either the whole level is
// made or nothing of it is left.
class LevelBuilder {
public:
    static constexpr float kOriginX = -2.3f;
    static constexpr float kOriginY = -1.9f;
    static constexpr float kCell = 1.2f;

    // The root "LVLmanager" object, or none (with `error` set) when a template could not be made.
    static qv::GameObject* Build(const LevelFile& level, const BoardTemplates& templates,
                                 std::string& error);
    // Reads, checks and builds a level file in the active scene; false, with the reason logged
    // as an error, when the file is refused.
    static bool Load(const std::string& path, const BoardTemplates& templates);
    // The same with the game's template files from the current engine's content library.
    static bool Load(const std::string& path);
};
