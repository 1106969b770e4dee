/*
 * Renders sprites offscreen and reads the pixels back to check the flash overlay, fading, tint and
 * flip. Each test sets up the backend, adds a sprite, changes its material or renderer, renders
 * one frame and only then reads pixels. The probes lie around pixel (80, 45), where the world
 * origin lands. The flash is driven by two material values, _FlashColor and _FlashMix, and is
 * limited by the sprite's own alpha.
 */
#include <gtest/gtest.h>

#include "RenderTestScene.h"

namespace qv {
namespace {

// A 10 x 10 sprite: the left half transparent, the right half blue-ish.
const Sprite* HalfSprite(test::RenderTestScene& scene, Color color) {
    PixelMap map;
    map.name = "half";
    map.width = map.height = 10;
    // Ten pixels at 10 a unit make the sprite one unit wide, which also covers ten screen pixels
    // in these tests.
    map.pixelsPerUnit = 10;
    Image frame(10, 10);
    // Columns 0 to 4 are never written and rely on a new Image being transparent.
    for (int y = 0; y < 10; ++y)
        for (int x = 5; x < 10; ++x) frame.SetPixel(x, y, color);
    map.frames.push_back(frame);
    scene.atlas().AddPixelMaps({map});
    scene.atlas().Bake();
    // The sprite belongs to this scene's atlas and must not be used after the scene is gone.
    return scene.atlas().Find("half");
}

TEST(FlashOverlay, MixesTheSilhouetteTowardsTheFlashColour) {
    const Color base = Color::FromRgba8(40, 100, 200);
    const Color flash = Color::FromRgba8(255, 240, 0);
    struct Case {
        float mix;
        test::Rgb8 expected;
    };
    // Each channel moves from base towards flash by the mix. At 0.5 red is (40 + 255) / 2 = 147.5,
    // green (100 + 240) / 2 = 170 and blue (200 + 0) / 2 = 100.
    const Case cases[] = {
        {0, {40, 100, 200}},
        {0.5f, {148, 170, 100}},
        {1, {255, 240, 0}},
    };
    for (const Case& c : cases) {
        // A new scene for each case, because HalfSprite adds the name "half" and an atlas refuses
        // a name it already has.
        test::RenderTestScene scene;
        auto& backend = scene.UseOffscreen();
        auto* renderer = scene.AddSprite("flashed", HalfSprite(scene, base), {0, 0, 0});
        renderer->material().SetColor("_FlashColor", flash);
        renderer->material().SetFloat("_FlashMix", c.mix);
        scene.render().RenderFrame();
        Image frame = backend.ReadPixels();

        test::Rgb8 covered = test::ToRgb8(frame.GetPixel(82, 45)); // in the opaque half
        EXPECT_NEAR(covered.r, c.expected.r, 3) << "mix " << c.mix;
        EXPECT_NEAR(covered.g, c.expected.g, 3) << "mix " << c.mix;
        EXPECT_NEAR(covered.b, c.expected.b, 3) << "mix " << c.mix;
        test::Rgb8 hole = test::ToRgb8(frame.GetPixel(77, 45)); // in the transparent half
        EXPECT_EQ(hole.r + hole.g + hole.b, 0) << "the flash follows the silhouette, mix " << c.mix;
    }
}

TEST(FlashOverlay, FadingTheSpriteFadesItsFlashToo) {
    test::RenderTestScene scene;
    auto& backend = scene.UseOffscreen();
    auto* renderer = scene.AddSprite("faded", scene.SolidSprite("s", Color(0, 0, 1)), {});
    renderer->material().SetColor("_FlashColor", Color(1, 1, 1));
    renderer->material().SetFloat("_FlashMix", 1);
    // The full flash turns the blue white first, then the alpha of 0.5 blends it over black: 255 *
    // 0.5 = 127.5 in each channel. A flash that ignored the alpha would give 255.
    renderer->SetColor(Color(1, 1, 1, 0.5f));
    scene.render().RenderFrame();
    test::Rgb8 pixel = test::ToRgb8(backend.ReadPixels().GetPixel(80, 45));
    EXPECT_NEAR(pixel.r, 128, 3) << "white at half strength over black";
    EXPECT_NEAR(pixel.g, 128, 3);
    EXPECT_NEAR(pixel.b, 128, 3) << "fully flashed: none of the blue shows";
}

TEST(SpriteDrawing, TintsFlipsAndPlacesAtThePivot) {
    test::RenderTestScene scene;
    auto& backend = scene.UseOffscreen();
    auto* renderer = scene.AddSprite("half", HalfSprite(scene, Color(1, 1, 1)), {0, 0, 0});
    renderer->SetColor(Color(1, 0, 0));
    // The sprite still covers the same ten columns; only its halves change places, so the probes
    // at 77 and 82 swap their answers.
    renderer->flipX = true;
    scene.render().RenderFrame();
    Image frame = backend.ReadPixels();
    // The sprite spans x 75..84; flipped, its opaque half is on the left.
    EXPECT_EQ(test::ToRgb8(frame.GetPixel(77, 45)).r, 255);
    EXPECT_EQ(test::ToRgb8(frame.GetPixel(77, 45)).g, 0) << "tinted red";
    EXPECT_EQ(test::ToRgb8(frame.GetPixel(82, 45)).r, 0);
    EXPECT_EQ(test::ToRgb8(frame.GetPixel(74, 45)).r, 0) << "outside the sprite";
}

} // namespace
} // namespace qv
