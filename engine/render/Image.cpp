/*
 * Allocates pixel storage, hands out image ids and converts between stored bytes and Color.
 * Coordinates outside the image read as clear and write nothing. SetPixel leaves `revision` alone,
 * so a batch of writes needs one MarkChanged after it for backends to upload the image again.
 */
#include "engine/render/Image.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace qv {
namespace {

uint8_t ToByte(float v) {
    // Rounds to the nearest byte: 0.5 gives 127.5, stored as 128.
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

} // namespace

// The size of `rgba` uses the clamped members, which relies on width and height being declared
// before it.
Image::Image(int w, int h)
    : width(std::max(w, 0)), height(std::max(h, 0)),
      rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0) {}

Image::Image(int w, int h, std::shared_ptr<MappedFile> file, size_t offset)
    : width(std::max(w, 0)), height(std::max(h, 0)),
      rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, PixelAllocator<uint8_t>(std::move(file), offset)) {}

uint64_t Image::NextId() {
    // Atomic, so images created on different threads still get different ids.
    static std::atomic<uint64_t> next{1};
    return next++;
}

Color Image::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return Color::FromRgba8(p[0], p[1], p[2], p[3]);
}

void Image::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

} // namespace qv
