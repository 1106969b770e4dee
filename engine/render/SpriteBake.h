#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/PixelMap.h"
#include "engine/render/Sprite.h"

namespace qv {

// An atlas as packed: its page and, for each pixel map, where each of its frames sits there.
struct PackedAtlas {
    struct Map {
        PixelMap map;                  // its frames carry their sizes only, not their pixels
        std::vector<PixelRect> frames; // one place in the page for each frame
    };
    std::vector<Map> maps;
    std::shared_ptr<Image> page;
};

// The sprites of a folder decoded and packed into their atlas page once, at build time
// (tools/bake_sprites), into one binary file: a start reads the page as it is instead of parsing
// every text pixel map and packing them again.
//
// The file records what it was made from: every source's path (relative to the folder), size
// and modification time, and a fingerprint of their contents. A start compares the stamps
// with the folder as it is (a few file-system questions); a source whose size or time differs
// from its stamp, or one changed too soon before the bake for its time to tell, has its contents
// compared through the fingerprint instead. When any source differs the bake does not apply and
// the sprites are read from the text as before.
class SpriteBake {
public:
    // The sources of a sprite folder that the sprites come from: palette.pal and every *.px file
    // beneath it, sorted by path.
    static std::vector<std::string> SourceFiles(const std::string& folder);
    // A fingerprint of those files' paths (relative to the folder) and contents; 0 when one
    // cannot be read.
    static uint64_t Fingerprint(const std::string& folder, const std::vector<std::string>& files);

    // Writes `atlas` with the stamps and fingerprint of `folder`'s sources as they are now;
    // false, with `error` set, when a source or the file cannot be read or written.
    static bool Write(const std::string& path, const std::string& folder, const PackedAtlas& atlas,
                      std::string& error);
    // The atlas of a bake made from `folder`'s current sources. False when there is no such
    // file, it was made from other sources, or it is damaged; `atlas` is then left empty.
    static bool Read(const std::string& path, const std::string& folder, PackedAtlas& atlas);

    // Where the build puts the bake of the game's sprites: beside the program.
    static std::string DefaultPath();
    // Where a start looks for the bake of `folder`: beside the program, then in the folder
    // itself (where an installed game keeps it, beside its installed sources).
    static std::vector<std::string> SearchPaths(const std::string& folder);
};

} // namespace qv
