#pragma once

#include <string>

#include "engine/audio/AudioSystem.h"

namespace qv {
class ComponentRegistry;
class Engine;
} // namespace qv

// Readies an engine for the game's content: sprites, sounds and music, animations and every
// component type the game's scenes, templates and levels may hold. The window, the simulator,
// the screenshot command and tests all start through here, so they read content alike.
class GameContent {
public:
    // False, with the reasons logged, when any content is broken.
    static bool Prepare(qv::Engine& engine, const std::string& assetsFolder,
                        qv::AudioOutput audio = qv::AudioOutput::Silent);
    static void RegisterGameComponents(qv::ComponentRegistry& registry);
};
