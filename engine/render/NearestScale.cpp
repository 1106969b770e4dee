#include "engine/render/NearestScale.h"

#include <cstring>
#include <vector>

namespace qv {
namespace {

// The source index of each target position from `first` on, for `count` positions.
std::vector<int> SourceIndices(int sourceSize, int targetSize, int first, int count) {
    const int64_t step = (static_cast<int64_t>(sourceSize) << 16) / targetSize;
    std::vector<int> indices(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) indices[static_cast<size_t>(i)] = static_cast<int>((step / 2 + (first + i) * step) >> 16);
    return indices;
}

} // namespace

Image ScaleNearest(const Image& image, PixelRect source, int width, int height, PixelRect window) {
    if (source.width <= 0 || source.height <= 0) source = {0, 0, image.width, image.height};
    if (window.width <= 0 || window.height <= 0) window = {0, 0, width, height};
    Image out(window.width, window.height);
    if (image.empty() || width <= 0 || height <= 0) return out;
    std::vector<int> columns = SourceIndices(source.width, width, window.x, window.width);
    std::vector<int> rows = SourceIndices(source.height, height, window.y, window.height);
    const auto* from = reinterpret_cast<const uint32_t*>(image.rgba.data());
    auto* to = reinterpret_cast<uint32_t*>(out.rgba.data());
    int previousRow = -1;
    for (int y = 0; y < window.height; ++y) {
        uint32_t* line = to + static_cast<size_t>(y) * window.width;
        int row = rows[static_cast<size_t>(y)];
        if (row == previousRow) {
            std::memcpy(line, line - window.width, static_cast<size_t>(window.width) * 4);
            continue;
        }
        const uint32_t* sourceLine = from + static_cast<size_t>(source.y + row) * image.width + source.x;
        for (int x = 0; x < window.width; ++x) line[x] = sourceLine[columns[static_cast<size_t>(x)]];
        previousRow = row;
    }
    return out;
}

} // namespace qv
