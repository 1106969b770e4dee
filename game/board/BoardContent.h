#pragma once

#include <string>

namespace qv {
class Engine;
}

// Makes an engine ready to build levels from the game's files: bakes the sprites and reads the
// sorting layers (the render module's content), registers the render, animation, audio and
// board components, loads the sound list, and points the template and animation libraries at
// the assets folder. Call it once per engine, before a level loads.
class BoardContent {
public:
    // False, with the faults logged, when some of that content is broken.
    static bool Prepare(qv::Engine& engine, const std::string& assetsFolder);
};
