#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/render/PngFile.h"
#include "game/board/BoardScreenshot.h"

namespace {

// The same path as `quorvane screenshot --level tests/data/levels/board_look.json --size 640x360`:
// tiles and fields, houses of three sizes with their markers (met and unmet, energy and water),
// rocks, a switchable rock, an enemy crystal, a mine, a strawberry and a pre-placed arc that has
// powered its pattern. To refresh the stored picture after a deliberate change to the board's
// looks, run that command with --out tests/data/images/board.png and look at it first.
TEST(BoardImage, MatchesTheStoredPicture) {
    BoardScreenshot::Request request;
    request.assetsFolder = QUORVANE_ASSETS;
    request.level = QUORVANE_TEST_DATA "/levels/board_look.json";
    request.width = 640;
    request.height = 360;
    qv::Image picture;
    ASSERT_EQ(BoardScreenshot::Render(request, picture), BoardScreenshot::Result::Ok);

    qv::Engine engine{qv::EngineOptions{.logToStderr = false}};
    qv::Image stored = qv::PngFile::Load(QUORVANE_TEST_DATA "/images/board.png");
    ASSERT_EQ(stored.width, picture.width);
    ASSERT_EQ(stored.height, picture.height);

    // A misplaced, missing or recoloured sprite changes hundreds of pixels by a lot; renderers
    // may differ by a little rounding.
    size_t differing = 0;
    for (size_t i = 0; i < picture.rgba.size(); i += 4) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(picture.rgba[i + c] - stored.rgba[i + c]));
        if (worst > 24) ++differing;
    }
    size_t pixels = picture.rgba.size() / 4;
    EXPECT_LT(differing, pixels / 500) << differing << " of " << pixels << " pixels differ";
    if (differing >= pixels / 500) {
        qv::PngFile::Save(picture, "board-actual.png");
        ADD_FAILURE() << "the rendered picture is in board-actual.png";
    }
}

TEST(BoardImage, ABrokenLevelFileIsBadContent) {
    BoardScreenshot::Request request;
    request.assetsFolder = QUORVANE_ASSETS;
    request.level = QUORVANE_TEST_DATA "/levels/no-such-level.json";
    qv::Image picture;
    EXPECT_EQ(BoardScreenshot::Render(request, picture), BoardScreenshot::Result::BadContent);
}

} // namespace
