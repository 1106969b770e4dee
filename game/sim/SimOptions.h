#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Application.h"

// What one simulator run plays and how: the options of `quorvane sim`.
struct SimOptions {
    // Exactly one of the two: a level file, or a scene of the catalogue.
    std::string levelFile;
    std::string scene;
    std::string actions;
    bool trace = false;
    bool log = false;
    bool progress = false;
    bool fixedStep = false;
    // `place` drags with the pointer from the tower button, as a hand does, instead of going
    // through the move command: for tests of the drag itself.
    bool pointer = false;
    uint64_t seed = 1;
    qv::RuntimePlatform platform = qv::RuntimePlatform::Desktop;
    // Empty: a fresh temporary folder, removed when the run ends.
    std::string dataDir;
    // Empty: the assets' catalogue.json.
    std::string catalogue;
    // Searched for level files before the assets' levels folder.
    std::vector<std::string> levelDirs;
    std::string assets;
    // Above 0: every frame is also drawn offscreen at this size, for Simulator::Picture.
    int pictureWidth = 0;
    int pictureHeight = 0;
};
