#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qv {
class Engine;
}

// Lets the scene manager load level files by scene name: "<name>.json" in each level folder in
// turn, then the game's own scene files (title, loader, the game scene, endings). A level file is
// read and checked before the scene manager ends the current scene, so a refused file costs
// nothing but the log line naming the file and the key.
class LevelSceneSource {
public:
    // Level folders searched in order; the game's own assets/levels is usually the last.
    std::vector<std::filesystem::path> folders;

    // The level file of a scene name, or an empty path when no folder holds one.
    std::filesystem::path FindLevelFile(const std::string& scene) const;
    // Makes this the scene manager's source, falling back to the engine's content library
    // (ready it first, e.g. with GameContent::Prepare).
    void Install(qv::Engine& engine) const;
};
