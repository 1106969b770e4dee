#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/render/Image.h"

namespace qv {

class Palette;

// One sprite as written in a pixel-map file: its frames, all of one size.
struct PixelMap {
    std::string name;
    int width = 0;
    int height = 0;
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 20;
    std::vector<Image> frames;
};

// Reads the text pixel-map format (docs/sprites.md). A file may hold several sprites. Errors
// are logged as "FILE:LINE: what is wrong" and the whole file is refused.
class PixelMapParser {
public:
    explicit PixelMapParser(const Palette& palette) : palette_(palette) {}

    bool Parse(std::string_view text, const std::string& sourceName, std::vector<PixelMap>& out);
    bool ParseFile(const std::string& path, std::vector<PixelMap>& out);

    // The last error, as logged; empty after a success.
    const std::string& lastError() const { return lastError_; }

private:
    const Palette& palette_;
    std::string lastError_;
};

} // namespace qv
