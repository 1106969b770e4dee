#pragma once

#include <string>
#include <vector>

#include "engine/audio/MusicRenderer.h"
#include "engine/audio/MusicTrack.h"
#include "engine/audio/SoundRecipe.h"

namespace qv {

// The sound content of an assets folder: effects in sounds/*.json, instrument voices in
// music/voices/*.json and tracks in music/*.track, each named after its file. Broken files are
// left out with one error line each.
struct AudioContent {
    std::vector<SoundRecipe> sounds;
    std::vector<SoundRecipe> voices;
    std::vector<MusicTrack> tracks;
    std::vector<std::string> errors;

    // Whether every file was good.
    bool Load(const std::string& assetsRoot);
    // Its two halves, which a start reads on two workers: the effects, and the music with its
    // voices.
    bool LoadSounds(const std::string& assetsRoot);
    bool LoadMusic(const std::string& assetsRoot);
};

} // namespace qv
