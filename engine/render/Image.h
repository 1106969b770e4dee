#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Color.h"
#include "engine/render/PixelMemory.h"

namespace qv {

// An RGBA image in memory, 8 bits a channel, rows from the top, straight (not premultiplied)
// alpha. Backends upload it as a texture and keep the upload until `revision` changes.
struct Image {
    Image() = default;
    Image(int w, int h);
    // An image whose pixels are the bytes of `file` from `offset` to its end, used where they are
    // mapped (they must be exactly w * h * 4 bytes).
    Image(int w, int h, std::shared_ptr<MappedFile> file, size_t offset);

    int width = 0;
    int height = 0;
    PixelBytes rgba;        // width * height * 4 bytes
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
