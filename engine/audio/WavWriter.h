#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace qv {

// 16-bit PCM WAV files (RIFF, little-endian) of a clip, at the clip's rate and channels.
class WavWriter {
public:
    static std::vector<uint8_t> Encode(const AudioClip& clip);
    // False with `error` set when the file cannot be written.
    static bool Write(const std::string& path, const AudioClip& clip, std::string& error);
};

} // namespace qv
