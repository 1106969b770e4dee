/*
 * Checks the screen wipe at two levels: the cell list it computes, and the pixels it leaves in a
 * rendered frame. The cell tests call the static CoveredCells and compare summed areas, so they
 * need no scene. The drawing tests build an offscreen scene, set cutoff and fade on the
 * transition's material, render one frame and read pixels back. The material values must be set
 * before RenderFrame, since the checks look at that single frame.
 */
#include <gtest/gtest.h>

#include "RenderTestScene.h"
#include "engine/render/ScreenTransition.h"

namespace qv {
namespace {

// Adds the cells up without clipping them to the screen or merging overlaps, so the share of the
// screen can exceed 1.
float CoveredArea(const std::vector<Rect>& cells) {
    float area = 0;
    for (const Rect& r : cells) area += r.width * r.height;
    return area;
}

TEST(ScreenTransitionCells, CutoffSweepsFromNothingToEverything) {
    const Vec2 screen{160, 90};
    struct Case {
        float cutoff;
        float minShare, maxShare; // share of the screen covered
    };
    // At cutoff 0.5 the cells may cover 5040 to 9360 of the 14400 square pixels. At 1 the lower
    // bound is the full screen.
    const Case cases[] = {{0, 0, 0}, {0.5f, 0.35f, 0.65f}, {1, 1, 1.3f}};
    for (const Case& c : cases) {
        float share = CoveredArea(ScreenTransition::CoveredCells(screen, c.cutoff, 10)) / (160 * 90);
        EXPECT_GE(share, c.minShare) << "cutoff " << c.cutoff;
        EXPECT_LE(share, c.maxShare) << "cutoff " << c.cutoff;
    }
    float last = 0;
    for (float cutoff = 0; cutoff <= 1.0f; cutoff += 0.05f) {
        float area = CoveredArea(ScreenTransition::CoveredCells(screen, cutoff, 10));
        EXPECT_GE(area, last) << "the wipe never goes back, cutoff " << cutoff;
        last = area;
    }
}

TEST(ScreenTransitionDrawing, CoversTopLeftFirstAndTheWholeScreenAtOne) {
    const Color curtain = Color::FromRgba8(200, 30, 90);
    struct Case {
        float cutoff;
        bool topLeftCovered, bottomRightCovered;
    };
    const Case cases[] = {{0, false, false}, {0.5f, true, false}, {1, true, true}};
    for (const Case& c : cases) {
        test::RenderTestScene scene;
        auto& backend = scene.UseOffscreen();
        auto* transition = GameObject::Create("Transition")->AddComponent<ScreenTransition>();
        transition->color = curtain;
        transition->cellPixels = 10;
        transition->material().SetFloat("_Cutoff", c.cutoff);
        // A sprite filling the picture: the transition must draw over it.
        scene.AddSprite("floor", scene.SolidSprite("floor", Color(0, 1, 0)), {})
            ->transform().SetLocalScale({16, 9, 1});
        scene.render().RenderFrame();
        Image frame = backend.ReadPixels();
        // The curtain's red is 200 and the green floor's is 0, so red alone tells them apart.
        auto isCurtain = [&](int x, int y) { return test::ToRgb8(frame.GetPixel(x, y)).r == 200; };
        EXPECT_EQ(isCurtain(2, 2), c.topLeftCovered) << "cutoff " << c.cutoff;
        EXPECT_EQ(isCurtain(157, 87), c.bottomRightCovered) << "cutoff " << c.cutoff;
        if (c.cutoff == 1) {
            // Steps of 7 against cells of 10 sample varying positions within the cells.
            for (int y = 0; y < 90; y += 7)
                for (int x = 0; x < 160; x += 7) ASSERT_TRUE(isCurtain(x, y)) << x << "," << y;
        }
    }
}

TEST(ScreenTransitionDrawing, FadeSetsTheCurtainsOpacity) {
    test::RenderTestScene scene;
    auto& backend = scene.UseOffscreen();
    auto* transition = GameObject::Create("Transition")->AddComponent<ScreenTransition>();
    transition->color = Color(1, 1, 1);
    transition->material().SetFloat("_Cutoff", 1);
    transition->material().SetFloat("_Fade", 0.5f);
    scene.render().RenderFrame();
    // Half of white's 255 is about 128, which holds only over a background with almost no green.
    EXPECT_NEAR(test::ToRgb8(backend.ReadPixels().GetPixel(80, 45)).g, 128, 3);
}

} // namespace
} // namespace qv
