#include "engine/render/NearestScale.h"

#include <cstring>
#include <vector>

namespace qv {
namespace {

// The source index of each target position from `first` on, for `count` positions.
std::vector<int> SourceIndices(int sourceSize, int targetSize, int first, int count) {
    const int64_t step = (static_cast<int64_t>(sourceSize) << 16) / targetSize;
    std::vector<int> indices(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        indices[static_cast<size_t>(i)] = static_cast<int>((step / 2 + (first + i) * step) >> 16);
    return indices;
}

uint32_t Pixel(const uint8_t* rgba, PixelOrder order) {
    if (order == PixelOrder::Argb32)
        return uint32_t(rgba[3]) << 24 | uint32_t(rgba[0]) << 16 | uint32_t(rgba[1]) << 8 | rgba[2];
    uint32_t word;
    std::memcpy(&word, rgba, 4);
    return word;
}

// The alpha byte of a pixel held as the Image's bytes in a 32-bit word.
uint32_t ReadAlpha(uint32_t word) {
    uint8_t bytes[4];
    std::memcpy(bytes, &word, 4);
    return bytes[3];
}

// The source pixels a window of the scaled picture takes: its rows, and its columns counted from
// the first one taken, `usedColumns` wide.
struct Sampling {
    PixelRect source, window;
    std::vector<int> columns, rows;
    int firstColumn = 0, usedColumns = 0;

    Sampling(const Image& image, PixelRect from, int width, int height, PixelRect to)
        : source(from.width > 0 && from.height > 0 ? from : PixelRect{0, 0, image.width, image.height}),
          window(to.width > 0 && to.height > 0 ? to : PixelRect{0, 0, width, height}),
          columns(SourceIndices(source.width, width, window.x, window.width)),
          rows(SourceIndices(source.height, height, window.y, window.height)) {
        firstColumn = columns.front();
        usedColumns = columns.back() - firstColumn + 1;
        for (int& column : columns) column -= firstColumn;
    }
    // The first pixel of the source row that scaled row `y` of the window takes.
    const uint8_t* SourceRow(const Image& image, int y) const {
        return &image.rgba[(static_cast<size_t>(source.y + rows[static_cast<size_t>(y)]) * image.width + source.x +
                            firstColumn) * 4];
    }
};

} // namespace

bool ScaleNearestInto(const Image& image, PixelRect source, int width, int height, PixelRect window,
                      uint32_t* out, int pitch, PixelOrder order) {
    if (image.empty() || width <= 0 || height <= 0) return false;
    const Sampling sampling(image, source, width, height, window);
    const std::vector<int>& columns = sampling.columns;
    window = sampling.window;
    // Each source row the window reaches is converted once into `converted`, and the scaled row
    // gathered from it; every written pixel's bits are ANDed together, so the alpha byte of the
    // result says whether all of them were opaque.
    const int usedColumns = sampling.usedColumns;
    std::vector<uint32_t> converted(static_cast<size_t>(usedColumns));
    uint32_t all = 0xFFFFFFFFu;
    int previousRow = -1;
    for (int y = 0; y < window.height; ++y) {
        uint32_t* line = out + static_cast<size_t>(y) * pitch;
        const int row = sampling.rows[static_cast<size_t>(y)];
        if (row == previousRow) {
            std::memcpy(line, line - pitch, static_cast<size_t>(window.width) * 4);
            continue;
        }
        const uint8_t* sourceLine = sampling.SourceRow(image, y);
        for (int x = 0; x < usedColumns; ++x) converted[static_cast<size_t>(x)] = Pixel(sourceLine + x * 4, order);
        for (int x = 0; x < window.width; ++x) {
            const uint32_t pixel = converted[static_cast<size_t>(columns[static_cast<size_t>(x)])];
            all &= pixel;
            line[x] = pixel;
        }
        previousRow = row;
    }
    const uint32_t alpha = order == PixelOrder::Argb32 ? all >> 24 : ReadAlpha(all);
    return alpha == 0xFF;
}

void ScaleNearestOnto(const Image& image, PixelRect source, int width, int height, PixelRect window,
                      uint32_t* out, int pitch, PixelOrder order) {
    if (image.empty() || width <= 0 || height <= 0) return;
    const Sampling sampling(image, source, width, height, window);
    const std::vector<int>& columns = sampling.columns;
    window = sampling.window;
    const int usedColumns = sampling.usedColumns;
    std::vector<uint32_t> converted(static_cast<size_t>(usedColumns));
    std::vector<uint8_t> opaque(static_cast<size_t>(usedColumns));
    int previousRow = -1;
    for (int y = 0; y < window.height; ++y) {
        const int row = sampling.rows[static_cast<size_t>(y)];
        if (row != previousRow) {
            const uint8_t* sourceLine = sampling.SourceRow(image, y);
            for (int x = 0; x < usedColumns; ++x) {
                converted[static_cast<size_t>(x)] = Pixel(sourceLine + x * 4, order);
                opaque[static_cast<size_t>(x)] = sourceLine[x * 4 + 3] == 0xFF;
            }
            previousRow = row;
        }
        uint32_t* line = out + static_cast<size_t>(y) * pitch;
        for (int x = 0; x < window.width; ++x) {
            const auto column = static_cast<size_t>(columns[static_cast<size_t>(x)]);
            if (opaque[column]) line[x] = converted[column];
        }
    }
}

Image ScaleNearest(const Image& image, PixelRect source, int width, int height, PixelRect window) {
    if (window.width <= 0 || window.height <= 0) window = {0, 0, width, height};
    Image out(window.width, window.height);
    ScaleNearestInto(image, source, width, height, window, reinterpret_cast<uint32_t*>(out.rgba.data()),
                     window.width, PixelOrder::Rgba);
    return out;
}

} // namespace qv
