#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/render/PngFile.h"
#include "engine/render/SceneCapture.h"

namespace qv {
namespace {

// The same path as `quorvane screenshot --scene demo --frames 30 --size 640x360`.
// To refresh the stored picture after a deliberate change to the demo, run that command with
// --out tests/data/images/demo.png and look at the result before committing it.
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
    Image stored = PngFile::Load(QUORVANE_TEST_DATA "/images/demo.png");
    ASSERT_EQ(stored.width, picture.width);
    ASSERT_EQ(stored.height, picture.height);

    // Renderers may differ by a little rounding; a misplaced or missing sprite changes
    // thousands of pixels by a lot.
    size_t differing = 0;
    for (size_t i = 0; i < picture.rgba.size(); i += 4) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(picture.rgba[i + c] - stored.rgba[i + c]));
        if (worst > 24) ++differing;
    }
    size_t pixels = picture.rgba.size() / 4;
    EXPECT_LT(differing, pixels / 500) << differing << " of " << pixels << " pixels differ";
    if (differing >= pixels / 500) {
        PngFile::Save(picture, "demo-actual.png");
        ADD_FAILURE() << "the rendered picture is in demo-actual.png";
    }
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
