#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"

namespace qv {

// An RGBA image in memory, 8 bits a channel, rows from the top, straight (not premultiplied)
// alpha. Backends upload it as a texture and keep the upload until `revision` changes.
struct Image {
    Image() = default;
    Image(int w, int h);

    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // width * height * 4 bytes
    uint64_t id = NextId();    // identifies the image to the backends' texture caches
    uint64_t revision = 0;     // bump after changing the pixels

    bool empty() const { return width <= 0 || height <= 0; }
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    void MarkChanged() { ++revision; }

private:
    static uint64_t NextId();
};

} // namespace qv
