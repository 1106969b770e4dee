#pragma once

#include <string>

#include "engine/audio/AudioContent.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/BackgroundTask.h"
#include "engine/render/SpriteAtlas.h"
#include "game/i18n/LanguageManager.h"

namespace qv {
class ComponentRegistry;
class Engine;
} // namespace qv

// Readies an engine for the game's content: sprites, sounds and music, animations and every
// component type the game's scenes, templates and levels may hold. The window, the simulator,
// the screenshot command and tests all start through here, so they read content alike.
class GameContent {
public:
    // The content's files read into plain values: the sprite bake, the sound effects, the music
    // and the translations. Reading touches no engine and no SDL state, so a start may begin it
    // on a worker before it makes its window; Prepare waits for each part when it adds it.
    struct Reading {
        std::string assetsFolder;
        qv::SpriteFolderRead sprites;
        qv::BackgroundTask<qv::AudioContent> audio;
        qv::BackgroundTask<LanguageManager::Translations> translations;
    };
    // Sets the sounds with the music, and the translations, being read on workers of their own
    // and reads the sprite folder on this thread meanwhile.
    static Reading StartReading(const std::string& assetsFolder);

    // False, with the reasons logged, when any content is broken.
    static bool Prepare(qv::Engine& engine, const std::string& assetsFolder,
                        qv::AudioOutput audio = qv::AudioOutput::Silent);
    // The same with the files read already: what was read is added in the same order, with the
    // same log lines, as the one above.
    static bool Prepare(qv::Engine& engine, Reading reading, qv::AudioOutput audio = qv::AudioOutput::Silent);
    // Where the effects are heard, renders them on a worker from now on, so that the first click
    // or placement waits for no synthesis (all of them take under a tenth of a second of one
    // core, over long before a player's first click). A start calls it once its first frame is
    // on screen: a thread begun earlier waits for every library the start is still opening.
    static void RenderEffectsAhead(qv::Engine& engine);
    static void RegisterGameComponents(qv::ComponentRegistry& registry);
};
