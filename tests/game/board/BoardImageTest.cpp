#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/board/BoardScreenshot.h"
#include "tests/support/ImageCompare.h"

namespace {

// The same path as `quorvane screenshot --level tests/data/levels/board_look.json --size 640x360`:
// tiles and fields, houses of three sizes with their markers (met and unmet, energy and water),
// rocks, a switchable rock, an enemy crystal, a mine, a strawberry and a pre-placed arc that has
// powered its pattern. To refresh the stored picture after a deliberate change to the board's
// looks, run that command with --out tests/data/images/board.png, or run this test with
// QUORVANE_UPDATE_IMAGES=1, and look at it first.
TEST(BoardImage, MatchesTheStoredPicture) {
    BoardScreenshot::Request request;
    request.assetsFolder = QUORVANE_ASSETS;
    request.level = QUORVANE_TEST_DATA "/levels/board_look.json";
    request.width = 640;
    request.height = 360;
    qv::Image picture;
    ASSERT_EQ(BoardScreenshot::Render(request, picture), BoardScreenshot::Result::Ok);

    qv::Engine engine{qv::EngineOptions{.logToStderr = false}};
    // A misplaced, missing or recoloured sprite changes hundreds of pixels by a lot; renderers
    // may differ by a little rounding.
    qv::test::ExpectLikeStoredImage(picture, "board.png", qv::test::ImageTolerance::FewerThanOneIn(500, 24));
}

TEST(BoardImage, ABrokenLevelFileIsBadContent) {
    BoardScreenshot::Request request;
    request.assetsFolder = QUORVANE_ASSETS;
    request.level = QUORVANE_TEST_DATA "/levels/no-such-level.json";
    qv::Image picture;
    EXPECT_EQ(BoardScreenshot::Render(request, picture), BoardScreenshot::Result::BadContent);
}

} // namespace
