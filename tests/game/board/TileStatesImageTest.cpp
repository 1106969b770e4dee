#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/PngFile.h"
#include "game/board/BoardScreenshot.h"

// What a tile holds must read without colour (colour-blind players, grey-scale screens). The
// board of tests/data/levels/tile_states.json is drawn as the screenshot command draws it, turned
// to grey, and each tile's picture is compared by its pattern of light and dark alone: every
// tile's grey levels are rescaled to the same mean and spread first, so two tiles that differ
// only in hue, or only in how bright they are overall, count as alike.
//
// The board, cells (x, y) from the bottom left:
//   y 3:  energy field   energy (arc)   energy (mine)   plain         mine, off
//   y 2:  house, energy   arc tower      mine, on        water (arc)   water field
//   y 1:  plain           rocks          water (arc)     arc on water  house, water
//   y 0:  house, unmet    plain          rocks           energy field  plain

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// The screenshot's camera shows 6 world units in 720 pixels; a tile is 1.2 units, 24 art pixels.
constexpr float kPixelsPerUnit = kHeight / 6.0f;
constexpr int kArtPixels = 24;
// Tiles of one state differ by no more than this (their ground is drawn alike)...
constexpr float kAlike = 0.05f;
// ...and tiles of two states by at least this. A house met with energy and one met with water
// came to 0.09 while only the colour of what gathers under them told them apart; a house's
// need marks and the shape of that rim are what lift the pair above it.
constexpr float kClearlyUnlike = 0.1f;

struct Cell {
    int x, y;
};

// The tile's picture in grey, one value per art pixel (sampled at its centre), rescaled to mean
// 0 and spread 1.
std::vector<float> GreyPattern(const qv::Image& picture, Cell cell) {
    const float tile = 1.2f * kPixelsPerUnit;
    const float left = kWidth / 2.0f + (1.2f * cell.x - 2.9f) * kPixelsPerUnit;
    const float top = kHeight / 2.0f - (1.2f * cell.y - 2.5f + 1.2f) * kPixelsPerUnit;
    std::vector<float> grey;
    for (int row = 0; row < kArtPixels; ++row) {
        for (int col = 0; col < kArtPixels; ++col) {
            const int px = static_cast<int>(left + (col + 0.5f) * tile / kArtPixels);
            const int py = static_cast<int>(top + (row + 0.5f) * tile / kArtPixels);
            const uint8_t* p = &picture.rgba[(static_cast<size_t>(py) * picture.width + px) * 4];
            grey.push_back(0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]);
        }
    }
    float mean = 0;
    for (float g : grey) mean += g;
    mean /= static_cast<float>(grey.size());
    float spread = 0;
    for (float g : grey) spread += (g - mean) * (g - mean);
    spread = std::sqrt(spread / static_cast<float>(grey.size()));
    for (float& g : grey) g = spread > 0 ? (g - mean) / spread : 0;
    return grey;
}

// How unlike two tiles look in grey: the mean distance of their rescaled patterns.
float Unlike(const qv::Image& picture, Cell a, Cell b) {
    const std::vector<float> pa = GreyPattern(picture, a);
    const std::vector<float> pb = GreyPattern(picture, b);
    float sum = 0;
    for (size_t i = 0; i < pa.size(); ++i) sum += std::abs(pa[i] - pb[i]);
    return sum / static_cast<float>(pa.size());
}

// The picture in grey, written beside the test's other pictures to look at.
void WriteGrey(const qv::Image& picture, const std::string& name) {
    qv::Image grey = picture;
    for (size_t i = 0; i < grey.rgba.size(); i += 4) {
        const auto g = static_cast<uint8_t>(0.299f * grey.rgba[i] + 0.587f * grey.rgba[i + 1] + 0.114f * grey.rgba[i + 2]);
        grey.rgba[i] = grey.rgba[i + 1] = grey.rgba[i + 2] = g;
    }
    qv::PngFile::Save(grey, (std::filesystem::temp_directory_path() / name).string());
}

TEST(TileStatesImage, EveryStateReadsByItsShapeInGrey) {
    BoardScreenshot::Request request;
    request.assetsFolder = QUORVANE_ASSETS;
    request.level = QUORVANE_TEST_DATA "/levels/tile_states.json";
    request.width = kWidth;
    request.height = kHeight;
    qv::Image picture;
    ASSERT_EQ(BoardScreenshot::Render(request, picture), BoardScreenshot::Result::Ok);
    qv::Engine engine{qv::EngineOptions{.logToStderr = false}};
    WriteGrey(picture, "tile_states_grey.png");

    struct Pair {
        const char* what;
        Cell a, b;
    };
    const Pair alike[] = {
        {"two energy fields", {0, 3}, {3, 0}},
        {"two plain tiles", {3, 3}, {1, 0}},
        {"two rock tiles", {1, 1}, {2, 0}},
        {"energy from a field and from a tower", {0, 3}, {1, 3}},
        {"water from a field and from a tower", {4, 2}, {3, 2}},
    };
    for (const Pair& p : alike) EXPECT_LT(Unlike(picture, p.a, p.b), kAlike) << p.what << " look unlike";

    // Tiles in different states must be clearly apart.
    const Pair unlike[] = {
        {"energy and water", {0, 3}, {4, 2}},
        {"energy and plain ground", {0, 3}, {3, 3}},
        {"water and plain ground", {4, 2}, {3, 3}},
        {"rocks and plain ground", {1, 1}, {0, 1}},
        {"rocks and energy", {1, 1}, {3, 0}},
        {"rocks and water", {1, 1}, {2, 1}},
        {"a house unmet and one met with energy", {0, 0}, {0, 2}},
        {"a house unmet and one met with water", {0, 0}, {4, 1}},
        {"a house met with energy and one met with water", {0, 2}, {4, 1}},
        {"a mine off and a mine on", {4, 3}, {2, 2}},
    };
    for (const Pair& p : unlike) {
        EXPECT_GT(Unlike(picture, p.a, p.b), kClearlyUnlike) << p.what << " look alike in grey";
    }
}

} // namespace
