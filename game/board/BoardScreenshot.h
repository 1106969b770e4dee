#pragma once

#include <cstdint>
#include <string>

#include "engine/render/Image.h"

// A level file drawn offscreen, with no display: the board as a player sees it once the level
// has set itself up (tiles, fields, houses and their markers, rocks, mines, pre-placed towers).
// What `quorvane screenshot --level` and the board's image test use.
class BoardScreenshot {
public:
    struct Request {
        std::string assetsFolder;
        std::string level; // the level file
        int frames = 60;   // frames of 1/60 s after the level loads; the last one is the picture
        int width = 1280;
        int height = 720;
        uint64_t seed = 1;
        std::string dataDir; // settings and caches; empty for none (see CaptureRequest)
    };
    enum class Result { Ok, BadContent, NoRenderer };

    // Makes its own engine, so nothing else may be running one meanwhile.
    static Result Render(const Request& request, qv::Image& picture);
};
