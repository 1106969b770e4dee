#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/SceneCapture.h"
#include "tests/support/ImageCompare.h"

namespace qv {
namespace {

// The same path as `quorvane screenshot --scene demo --frames 30 --size 640x360`.
// To refresh the stored picture after a deliberate change to the demo, run that command with
// --out tests/data/images/demo.png, or run this test with QUORVANE_UPDATE_IMAGES=1, and look at
// the result before committing it.
TEST(DemoImage, MatchesTheStoredPicture) {
    CaptureRequest request;
    request.assetsFolder = QUORVANE_ASSETS;
    request.scene = "demo";
    request.frames = 30;
    request.width = 640;
    request.height = 360;
    Image picture;
    ASSERT_EQ(SceneCapture::Render(request, picture), SceneCapture::Result::Ok);

    Engine engine{EngineOptions{.logToStderr = false}};
    // Renderers may differ by a little rounding; a misplaced or missing sprite changes
    // thousands of pixels by a lot.
    test::ExpectLikeStoredImage(picture, "demo.png", test::ImageTolerance::FewerThanOneIn(500, 24));
}

TEST(DemoImage, UnknownSceneIsBadContent) {
    CaptureRequest request;
    request.assetsFolder = QUORVANE_ASSETS;
    request.scene = "no-such-scene";
    Image picture;
    EXPECT_EQ(SceneCapture::Render(request, picture), SceneCapture::Result::BadContent);
}

} // namespace
} // namespace qv
