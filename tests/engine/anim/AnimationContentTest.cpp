/*
 * Checks animation content read from files in the test data folder: templates that carry an
 * Animator and a TimelinePlayer, the library's caching and name lists, and the messages for files
 * that cannot be used. The fixture registers the component types and points the content library at
 * the folder before a test instantiates anything, while sprite names resolve to stand-alone test
 * sprites.
 */
#include <gtest/gtest.h>

#include "AnimTestSupport.h"
#include "engine/anim/AnimationContent.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/anim/TimelinePlayer.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderContent.h"
#include "engine/render/SpriteRenderer.h"

namespace qv {
namespace {

class AnimationContentTest : public ::testing::Test {
protected:
    AnimationContentTest() {
        // The engine's log takes ownership of the sink; the fixture keeps a plain pointer to read
        // the captured lines.
        log = static_cast<CaptureSink*>(engine.log.AddSink(std::make_unique<CaptureSink>()));
        auto& registry = engine.System<ComponentRegistry>();
        // The door template needs types from both sets, SpriteRenderer from render and Animator
        // and TimelinePlayer from animation, so both are registered before it is built.
        RenderContent::RegisterComponents(registry);
        AnimationContent::RegisterComponents(registry);
        engine.System<ContentLibrary>().SetFolders({QUORVANE_TEST_DATA "/anim"});
        animations.SetSprites(sprites.Lookup());
    }

    Engine engine{{.logToStderr = false, .readEnvironment = false}};
    CaptureSink* log = nullptr;
    test::TestSprites sprites;
    AnimationLibrary& animations = engine.System<AnimationLibrary>();
};

TEST_F(AnimationContentTest, TemplateBuildsAnimatorAndTimelineFromTheirFiles) {
    GameObject* door = engine.System<ContentLibrary>().Instantiate("door");
    ASSERT_NE(door, nullptr) << ::testing::PrintToString(log->Texts());
    auto* animator = door->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(animator->controller(), nullptr);
    EXPECT_EQ(animator->controller()->name(), "door-gold");
    EXPECT_FLOAT_EQ(animator->speed, 2.0f);
    EXPECT_EQ(door->GetComponent<SpriteRenderer>()->sprite()->name, "gold_shut") << "override clip";

    animator->SetTrigger("open");
    engine.Step(0.05f); // at speed 2: 0.1 s of the clip
    EXPECT_TRUE(animator->IsInState("opening"));
    EXPECT_EQ(door->GetComponent<SpriteRenderer>()->sprite()->name, "strip_0") << "frames of a sprite strip";

    auto* intro = door->FindChild("Intro")->GetComponent<TimelinePlayer>();
    ASSERT_NE(intro, nullptr);
    GameObject* light = door->FindChild("Light");
    EXPECT_EQ(intro->GetBinding("Light"), light);
    EXPECT_TRUE(intro->isPlaying()) << "play on awake";
    EXPECT_DOUBLE_EQ(intro->duration(), 2.0);
    // The steps so far add up to about 0.55 s here and 1.55 s after the next one, both within the
    // 2 s timeline, so the light goes off during the timeline and not because it ended.
    engine.Step(0.5f);
    EXPECT_TRUE(light->activeSelf());
    engine.Step(1.0f);
    EXPECT_FALSE(light->activeSelf());
}

TEST_F(AnimationContentTest, LibraryKeepsWhatItReadAndListsNames) {
    auto first = animations.FindController("door");
    ASSERT_NE(first, nullptr);
    // Compares pointers: a second request must hand back the same controller, not an equal one
    // read again.
    EXPECT_EQ(animations.FindController("door"), first);
    auto gold = animations.FindController("door-gold");
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(&gold->machine(), &first->machine()) << "an override shares its base's machine";
    // The loop controllers are listed though nothing has asked for them, and though loading loop-a
    // fails in the next test: listing names does not depend on a file being usable.
    EXPECT_EQ(animations.ControllerNames(), (std::vector<std::string>{"door", "door-gold", "loop-a", "loop-b"}));
    EXPECT_EQ(animations.TimelineNames(), (std::vector<std::string>{"intro"}));
}

TEST_F(AnimationContentTest, MissingAndCircularFilesAreLoggedAsNone) {
    EXPECT_EQ(animations.FindController("nowhere"), nullptr);
    EXPECT_TRUE(log->Contains("animators/nowhere.json: no such animator controller"));
    EXPECT_EQ(animations.FindController("loop-a"), nullptr);
    EXPECT_TRUE(log->Contains("overrides itself"));
    EXPECT_EQ(animations.FindTimeline("nowhere"), nullptr);
    EXPECT_TRUE(log->Contains("timelines/nowhere.json: no such timeline"));
    // One unknown controller name makes the whole template fail, so the caller gets null rather
    // than an object with an empty Animator.
    EXPECT_EQ(engine.System<ContentLibrary>().Instantiate("bad-controller"), nullptr);
    EXPECT_TRUE(log->Contains("there is no animator controller named 'nowhere'"));
}

} // namespace
} // namespace qv
