/*
 * Loads scenes by name and checks what reaches the log, the components and the sprite shown over
 * time. Both tests build the fixture first, so the content folders are set before LoadSceneNow
 * looks for a scene.
 */
#include <gtest/gtest.h>

#include "engine/content/ContentLibrary.h"
#include "engine/core/HeadlessRunner.h"
#include "RenderTestScene.h"
#include "engine/render/RenderContent.h"
#include "engine/render/SpriteFrameCycler.h"

namespace qv {
namespace {

struct ContentScene : test::RenderTestScene {
    ContentScene() {
        EXPECT_TRUE(RenderContent::Prepare(engine, QUORVANE_ASSETS));
        engine.System<ContentLibrary>().SetFolders({QUORVANE_TEST_DATA "/render", QUORVANE_ASSETS});
    }
};

TEST(RenderContentScenes, AnUnknownSpriteNameIsALoadErrorNamingIt) {
    ContentScene scene;
    EXPECT_EQ(scene.engine.scenes.LoadSceneNow("unknown-sprite"), nullptr);
    bool named = false;
    // One log line must hold both names; the sprite in one line and the file in another would not
    // pass.
    for (const std::string& line : scene.log->Texts())
        named |= line.find("no_such_sprite") != std::string::npos &&
                 line.find("unknown-sprite.json") != std::string::npos;
    EXPECT_TRUE(named) << "the error names the sprite and the file";
}

TEST(RenderContentScenes, FieldsReachTheComponentsAndTheCyclerStepsFrames) {
    ContentScene scene;
    ASSERT_NE(scene.engine.scenes.LoadSceneNow("cycling"), nullptr);
    auto* renderer = GameObject::Find("Worm")->GetComponent<SpriteRenderer>();
    EXPECT_EQ(renderer->material().GetFloat("_FlashMix"), 0.25f);
    auto frames = scene.atlas().FindFrames("sand_worm");
    ASSERT_EQ(frames.size(), 3u);
    HeadlessRunner runner(scene.engine);
    // Time adds up over the three runs: about 0.01 s is step 0, 0.16 s is step 1, and 0.36 s is
    // step 3, which modulo 3 frames is 0.
    runner.StepFrame(0.01f);
    EXPECT_EQ(renderer->sprite(), frames[0]);
    runner.RunFor(0.15); // 10 frames a second: the second frame by now
    EXPECT_EQ(renderer->sprite(), frames[1]);
    runner.RunFor(0.2); // wraps around after the third
    EXPECT_EQ(renderer->sprite(), frames[0]);
}

} // namespace
} // namespace qv
