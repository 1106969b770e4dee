#include <gtest/gtest.h>

#include "game/controls/CameraFit.h"

namespace {

// The board, tray and buttons (9.9 x 6 world units) on windows of three shapes and a tiny one:
// all of the content stays in view, art pixels land on whole screen pixels when they can, and
// the fit never shows more than one art-pixel step beyond what is needed.
TEST(CameraFit, KeepsTheContentWholeOnEveryShapeWithWholeArtPixels) {
    struct Case { float w, h; float size; };
    const Case cases[] = {
        {1280, 720, 3.0f},               // 16:9: six screen pixels per art pixel, height decides
        {1680, 720, 3.0f},               // 21:9: the same height, more ground at the sides
        {1024, 768, 768.0f / 200.0f},    // 4:3: the width decides; five pixels per art pixel
        {100, 60, 3.0f},                 // too small for whole pixels: the exact fit
        {500, 200, 5.0f},                // small and wide: one screen pixel per art pixel
    };
    CameraFit fit;
    fit.content = {-4.9f, -3.0f, 9.9f, 6.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        const float size = fit.OrthographicSizeFor({c.w, c.h});
        EXPECT_NEAR(size, c.size, 1e-3f);
        EXPECT_GE(2 * size + 1e-4f, fit.content.height);
        EXPECT_GE(2 * size * c.w / c.h + 1e-4f, fit.content.width);
    }
}

TEST(CameraFit, WithoutWholePixelsTheFitIsExact) {
    CameraFit fit;
    fit.content = {0, 0, 8, 6};
    fit.wholePixels = false;
    EXPECT_FLOAT_EQ(fit.OrthographicSizeFor({1024, 768}), 3.0f);
    EXPECT_FLOAT_EQ(fit.OrthographicSizeFor({800, 300}), 3.0f);
    EXPECT_FLOAT_EQ(fit.OrthographicSizeFor({300, 300}), 4.0f);
}

} // namespace
