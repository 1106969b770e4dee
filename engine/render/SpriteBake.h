#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/PixelMap.h"

namespace qv {

// The sprites of a folder decoded once, at build time, into one binary file (tools/bake_sprites),
// so a start reads pixels instead of parsing every text pixel map. The file records a fingerprint
// of the folder's sources (every file's path and bytes): when any source has changed since, the
// bake does not apply and the sprites are read from the text as before.
class SpriteBake {
public:
    // The sources of a sprite folder that the sprites come from: palette.pal and every *.px file
    // beneath it, sorted by path.
    static std::vector<std::string> SourceFiles(const std::string& folder);
    // A fingerprint of those files' paths (relative to the folder) and contents; 0 when one
    // cannot be read.
    static uint64_t Fingerprint(const std::string& folder, const std::vector<std::string>& files);

    // Writes `maps` with the fingerprint; false, with `error` set, when the file cannot be written.
    static bool Write(const std::string& path, uint64_t fingerprint, const std::vector<PixelMap>& maps,
                      std::string& error);
    // The maps of a bake made from sources with this fingerprint. False when there is no such
    // file, it was made from other sources, or it is damaged; `maps` is then left empty.
    static bool Read(const std::string& path, uint64_t fingerprint, std::vector<PixelMap>& maps);

    // Where the build puts the bake of the game's sprites: beside the program.
    static std::string DefaultPath();
};

} // namespace qv
