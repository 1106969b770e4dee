/*
 * Plays a 3 s timeline whose tracks switch two bound objects on and off, and checks their active
 * flags against the clip times. The fixture binds the objects, the tests call Play, Stop or
 * SetTime, and engine steps move the time on. Play and SetTime apply the new position at once,
 * without waiting for a step. What happens to an object after the timeline stops depends on its
 * track's post-playback setting.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/TimelinePlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace qv {
namespace {

// Title is on in [0, 1) and [2, 3) and left as it is afterwards; Glow is on in [0.5, 1.5) and
// reverted. The engine is a member, so it exists before the constructor body creates objects.
class TimelinePlayerTest : public ::testing::Test {
protected:
    TimelinePlayerTest() {
        auto asset = std::make_shared<TimelineAsset>();
        asset->name = "intro";
        // No duration is given, so it follows from the last clip end, 3.0.
        asset->tracks = {
            {"Title", {{0.0, 1.0}, {2.0, 3.0}}, TimelinePostPlayback::LeaveAsIs},
            {"Glow", {{0.5, 1.5}}, TimelinePostPlayback::Revert},
        };
        timeline = asset;
        director = GameObject::Create("director")->AddComponent<TimelinePlayer>();
        title = GameObject::Create("title");
        glow = GameObject::Create("glow");
        director->SetTimeline(timeline);
        director->Bind("Title", title);
        director->Bind("Glow", glow);
    }
    // Binary floating point holds 0.25 exactly, so the steps bring no rounding of their own to the
    // clip edges.
    void Frame(float dt = 0.25f) { engine.Step(dt); }

    Engine engine{{.logToStderr = false, .readEnvironment = false}};
    // Shared with the player and not const, so a test can change wrap after SetTimeline and the
    // player sees it.
    std::shared_ptr<TimelineAsset> timeline;
    TimelinePlayer* director = nullptr;
    GameObject* title = nullptr;
    GameObject* glow = nullptr;
};

TEST_F(TimelinePlayerTest, ObjectsAreActiveInsideTheirClipsStartInclusiveEndExclusive) {
    EXPECT_DOUBLE_EQ(director->duration(), 3.0);
    EXPECT_FALSE(director->isPlaying());
    EXPECT_TRUE(title->activeSelf()) << "nothing changes before playing";
    director->Play();
    EXPECT_TRUE(director->isPlaying());
    struct Step {
        double time;
        bool title;
        bool glow;
    };
    // Each row is checked before the step that leaves it, so row 0 shows what Play itself did:
    // Glow was active and is now off. The twelfth step goes from 2.75 to 3.0 and ends playback.
    const Step expected[] = {
        {0.00, true, false}, {0.25, true, false}, {0.50, true, true},   {0.75, true, true},
        {1.00, false, true}, {1.25, false, true}, {1.50, false, false}, {1.75, false, false},
        {2.00, true, false}, {2.25, true, false}, {2.50, true, false},  {2.75, true, false},
    };
    for (const Step& step : expected) {
        EXPECT_NEAR(director->time(), step.time, 1e-6);
        EXPECT_EQ(title->activeSelf(), step.title) << "title at " << step.time;
        EXPECT_EQ(glow->activeSelf(), step.glow) << "glow at " << step.time;
        Frame();
    }
    EXPECT_FALSE(director->isPlaying()) << "reached the end at 3 s";
    EXPECT_FALSE(title->activeSelf()) << "its clip ends at the end";
}

TEST_F(TimelinePlayerTest, StopAppliesEachTracksPostPlaybackAndRaisesStopped) {
    glow->SetActive(true); // Revert brings this back
    int stops = 0;
    director->stopped.Add([&] { ++stops; });
    director->Play();
    EXPECT_FALSE(glow->activeSelf());
    Frame(0.5f);
    Frame(0.75f); // 1.25 s: title off, glow on
    ASSERT_FALSE(title->activeSelf());
    // Switched off by hand, so that Stop has to restore the state from before Play; leaving the
    // object alone would not pass.
    glow->SetActive(false);
    director->Stop();
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(director->isPlaying());
    EXPECT_DOUBLE_EQ(director->time(), 0.0);
    EXPECT_FALSE(title->activeSelf()) << "left as it was";
    EXPECT_TRUE(glow->activeSelf()) << "reverted to before play";
    // Time is back at 0, inside Title's first clip, so evaluating the timeline now would switch
    // Title on.
    Frame();
    EXPECT_FALSE(title->activeSelf()) << "a stopped timeline changes nothing";
    director->Stop();
    EXPECT_EQ(stops, 1);
}

TEST_F(TimelinePlayerTest, EndingByItselfRaisesStoppedOnce) {
    int stops = 0;
    director->stopped.Add([&] { ++stops; });
    director->Play();
    // Twelve steps reach the end at 3 s; the other eight must not raise the event again.
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(stops, 1);
}

TEST_F(TimelinePlayerTest, LoopingTimelineWrapsAndHoldingOneStaysAtTheEnd) {
    timeline->wrap = TimelineWrap::Loop;
    director->Play();
    // 13 steps of 0.25 make 3.25 s, which wraps to 0.25, inside Title's first clip.
    for (int i = 0; i < 13; ++i) Frame(); // 3.25 s
    EXPECT_TRUE(director->isPlaying());
    EXPECT_NEAR(director->time(), 0.25, 1e-6);
    EXPECT_TRUE(title->activeSelf());

    timeline->wrap = TimelineWrap::Hold;
    // Five more seconds run past the end. Hold clamps the time to 3.0 and keeps the timeline
    // playing, where other wraps stop or start over.
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_TRUE(director->isPlaying());
    EXPECT_DOUBLE_EQ(director->time(), 3.0);
}

TEST_F(TimelinePlayerTest, SetTimeEvaluatesAtOnceAndDestroyedBindingsAreSkipped) {
    // 0.75 lies in both [0, 1) and [0.5, 1.5).
    director->SetTime(0.75);
    EXPECT_TRUE(title->activeSelf());
    EXPECT_TRUE(glow->activeSelf());
    Object::DestroyImmediate(glow);
    director->Play();
    Frame(1.0f);
    // The glow pointer dangles by now, so the binding is asked instead; it reports a destroyed
    // object as null.
    EXPECT_EQ(director->GetBinding("Glow"), nullptr);
    EXPECT_FALSE(title->activeSelf());
}

TEST_F(TimelinePlayerTest, DisabledPlayerDoesNotAdvance) {
    director->Play();
    director->SetEnabled(false);
    Frame(1.0f);
    EXPECT_DOUBLE_EQ(director->time(), 0.0);
    director->SetEnabled(true);
    // Disabling pauses without stopping: no second Play is needed, and the second spent disabled
    // is not made up for.
    Frame(1.0f);
    EXPECT_DOUBLE_EQ(director->time(), 1.0);
}

TEST_F(TimelinePlayerTest, PlayOnAwakeStartsBeforeTheFirstUpdate) {
    GameObject* holder = GameObject::Create("auto");
    auto* player = holder->AddComponent<TimelinePlayer>();
    // Set after the component was added and still obeyed, because the flag takes effect no earlier
    // than the first step.
    player->playOnAwake = true;
    player->SetTimeline(timeline);
    player->Bind("Title", title);
    // Switched off first, so that an active Title proves the timeline ran. Track "Glow" has no
    // binding on this player, which does not keep Title from working.
    title->SetActive(false);
    Frame(0.25f);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_TRUE(title->activeSelf());
}

} // namespace
} // namespace qv
