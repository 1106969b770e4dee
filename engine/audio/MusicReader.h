#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/audio/MusicTrack.h"

namespace qv {

// Reads the text note-pattern format of music tracks (docs/audio-format.md). Instruments name
// their synth voice; `voices` finds a voice by name. A broken track is refused: none, and
// `error` names the source, the line and what is wrong ("music/dawn.track:12: unknown note
// 'H4'").
class MusicReader {
public:
    using VoiceLookup = std::function<const SoundRecipe*(const std::string& name)>;

    static std::optional<MusicTrack> ReadFile(const std::string& path, const std::string& name,
                                              const VoiceLookup& voices, std::string& error);
    static std::optional<MusicTrack> ReadText(const std::string& text, const std::string& name,
                                              const std::string& source, const VoiceLookup& voices,
                                              std::string& error);
};

} // namespace qv
