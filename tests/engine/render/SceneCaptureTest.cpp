#include <gtest/gtest.h>

#include "RenderTestScene.h"
#include "engine/render/SceneCapture.h"

namespace qv {
namespace {

// Moves its object a tenth of a unit to the right each frame.
class StepRight : public Component {
public:
    void Update() override {
        Vec3 p = transform().position();
        transform().SetPosition({p.x + 0.1f, p.y, p.z});
    }
};

// A capture plays every frame but draws only the one it keeps, the last.
TEST(SceneCapture, PlaysEveryFrameAndDrawsOnlyTheLast) {
    test::RenderTestScene scene;
    OffscreenBackend& backend = scene.UseOffscreen();
    SpriteRenderer* square = scene.AddSprite("square", scene.SolidSprite("red", Color(1, 0, 0)), {});
    square->gameObject().AddComponent<StepRight>();
    SceneCapture::PlayFrames(scene.engine, 30);
    EXPECT_EQ(backend.framesPresented(), 1);
    Image picture = backend.ReadPixels();
    EXPECT_EQ(test::ToRgb8(picture.GetPixel(110, 45)).r, 255) << "drawn where 30 frames took it";
    EXPECT_EQ(test::ToRgb8(picture.GetPixel(80, 45)).r, 0) << "not where it started";

    SceneCapture::PlayFrames(scene.engine, 0);
    EXPECT_EQ(backend.framesPresented(), 2) << "no frames to play: the scene is drawn as it stands";
}

} // namespace
} // namespace qv
