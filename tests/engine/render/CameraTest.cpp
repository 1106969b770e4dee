/*
 * Checks how a camera fits its picture into a screen, converts between world units and pixels, and
 * is chosen as the main camera. Letterbox gives the picture's rectangle, the conversions map the
 * world into that rectangle, and the rendering test reads pixels back to see that drawing keeps to
 * it. The letterbox test is plain arithmetic; the others each build their own RenderTestScene and
 * start from the camera it supplies.
 */
#include <gtest/gtest.h>

#include "RenderTestScene.h"

namespace qv {
namespace {

TEST(CameraLetterbox, KeepsTheAspectCentredInAnyScreen) {
    struct Case {
        Vec2 screen;
        Rect expected;
    };
    const Case cases[] = {
        {{1280, 720}, {0, 0, 1280, 720}},     // exact fit
        {{1920, 720}, {320, 0, 1280, 720}},   // too wide: bars left and right
        {{1280, 1024}, {0, 152, 1280, 720}},  // too tall: bars top and bottom
        {{800, 600}, {0, 75, 800, 450}},
        {{641, 360}, {0, 0, 640, 360}},       // an odd pixel goes to the bar
    };
    for (const Case& c : cases) {
        // The picture is the largest 16:9 rectangle that fits. For 800 x 600 the width decides:
        // 800 * 9 / 16 = 450, and the 150 left over are split into 75 above and below. The
        // comparison is exact, so the edges have to land on whole pixels, as with 641, where half
        // a spare pixel still gives x = 0.
        Rect got = Camera::Letterbox(c.screen, 16.0f / 9.0f);
        EXPECT_EQ(got, c.expected) << c.screen.x << "x" << c.screen.y;
    }
}

TEST(CameraConversion, WorldAndScreenRoundTripInsideTheLetterbox) {
    test::RenderTestScene scene;
    scene.camera->transform().SetPosition({2, -1, -10});
    scene.camera->orthographicSize = 3;
    // One screen that fits exactly, one with bars at the sides and one with bars above and below.
    const Vec2 screens[] = {{1280, 720}, {1920, 720}, {1000, 1000}};
    // All four points are in view: at size 3 this camera sees x from about -3.33 to 7.33 and y
    // from -4 to 2.
    const Vec3 points[] = {{2, -1, 0}, {0, 0, 0}, {-3.25f, 1.5f, 0}, {7.3f, -3.9f, 0}};
    for (Vec2 screen : screens) {
        for (Vec3 p : points) {
            // A round trip can't reveal an error that both directions share; the test with known
            // pixels below pins down the absolute values.
            Vec3 back = scene.camera->ScreenToWorldPoint(scene.camera->WorldToScreenPoint(p, screen), screen);
            EXPECT_NEAR(back.x, p.x, 1e-4) << screen.x;
            EXPECT_NEAR(back.y, p.y, 1e-4) << screen.x;
        }
    }
}

TEST(CameraConversion, MapsKnownWorldPointsToPixels) {
    test::RenderTestScene scene;
    scene.camera->transform().SetPosition({2, -1, -10});
    scene.camera->orthographicSize = 3; // 6 units high: 120 px a unit at 720
    const Vec2 wide{1920, 720};          // picture 1280 wide from x = 320
    struct Case {
        Vec3 world;
        Vec2 screen;
    };
    // The picture's centre is at x = 320 + 640 = 960. One unit right and one down from there adds
    // 120 to both pixel coordinates, giving (1080, 480). Half the width is 3 * 16 / 9 = 16 / 3
    // units, or 640 px, which leads back to the left edge at 320.
    const Case cases[] = {
        {{2, -1, 0}, {960, 360}},                          // the camera's centre
        {{2 - 16.0f / 3, 2, 0}, {320, 0}},                 // top-left of the picture
        {{3, -2, 0}, {1080, 480}},                         // right and down, y flips
    };
    for (const Case& c : cases) {
        Vec2 got = scene.camera->WorldToScreenPoint(c.world, wide);
        EXPECT_NEAR(got.x, c.screen.x, 1e-3);
        EXPECT_NEAR(got.y, c.screen.y, 1e-3);
    }
    // The scale comes from the picture's height, 720 / (2 * 3), so the bars at the sides don't
    // change it.
    EXPECT_FLOAT_EQ(scene.camera->PixelsPerUnit(wide), 120);
}

TEST(CameraRendering, LetterboxBarsStayBackgroundAndSpritesStayInside) {
    test::RenderTestScene scene;
    auto& backend = scene.UseOffscreen(200, 90); // 160 x 90 picture from x = 20
    scene.camera->backgroundColor = Color::FromRgba8(0, 0, 255);
    // A sprite far wider than the picture: it must not spill into the bars.
    scene.AddSprite("wide", scene.SolidSprite("red", Color(1, 0, 0)), {})
        ->transform().SetLocalScale({30, 1, 1});
    scene.render().RenderFrame();
    Image frame = backend.ReadPixels();
    // The picture covers x 20..179, so the probes at 21 and 178 sit one pixel inside its edges,
    // while 5 and 195 sit in the bars.
    auto at = [&](int x, int y) { return test::ToRgb8(frame.GetPixel(x, y)); };
    EXPECT_EQ(at(5, 45).b, 255) << "left bar";
    EXPECT_EQ(at(195, 45).b, 255) << "right bar";
    EXPECT_EQ(at(21, 45).r, 255) << "inside the picture";
    EXPECT_EQ(at(178, 45).r, 255) << "inside the picture";
    EXPECT_EQ(scene.engine.screen.width, 200) << "the backend's size reaches Screen";
}

TEST(CameraMain, FollowsCamerasAsTheyComeAndGo) {
    test::RenderTestScene scene; // its camera is tagged MainCamera
    GameObject* later = GameObject::Create("Later");
    later->tag = "MainCamera";
    auto* laterCamera = later->AddComponent<Camera>();
    GameObject* holder = GameObject::Create("Holder");
    // Switched off before the camera is added below it, so that camera can't be chosen until
    // holder is activated.
    holder->SetActive(false);
    GameObject* inside = GameObject::Create("Inside", holder);
    auto* insideCamera = inside->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), scene.camera) << "the first tagged camera";
    scene.camera->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), laterCamera) << "a camera on an inactive object is passed over";
    GameObject::Destroy(later);
    // Destroy is carried out by the step, so the step has to run before the next query.
    scene.engine.Step(0.02f);
    holder->SetActive(true);
    // This camera has no MainCamera tag. It is chosen as a fallback, with one tagged camera
    // inactive and the other destroyed.
    EXPECT_EQ(Camera::main(), insideCamera) << "a destroyed camera is gone; one that wakes is found";
}

TEST(CameraMain, PrefersTheTaggedEnabledCamera) {
    test::RenderTestScene scene; // its camera is tagged MainCamera
    GameObject* other = GameObject::Create("Other");
    other->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), scene.camera);
    // Being enabled outweighs the tag: the untagged camera takes over once the tagged one is
    // disabled.
    scene.camera->SetEnabled(false);
    EXPECT_EQ(Camera::main(), other->GetComponent<Camera>());
}

} // namespace
} // namespace qv
