#include <gtest/gtest.h>

#include <vector>

#include "AnimTestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/anim/TimelinePlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"

namespace qv {
namespace {

// Fast-forward steps straight to the next thing scheduled; animation events, exit times and
// timeline boundaries must be among those things, or they would land late.
class FastForwardTest : public ::testing::Test {
protected:
    Engine engine{{.logToStderr = false, .readEnvironment = false}};
    HeadlessRunner runner{engine, HeadlessRunner::Mode::FastForward};
    test::TestSprites sprites;
};

struct TimeRecorder : Component {
    std::vector<double> times;
    void OnEnable() override { times.push_back(Time::time()); }
    void Record() { times.push_back(Time::time()); }
};

TEST_F(FastForwardTest, AnimationEventsFallDueOnTime) {
    // 4 frames at 10 fps, Tick at frame 1: 0.1 s into each 0.4 s pass. Then, after two passes,
    // an exit-time transition into "rest" whose event comes 0.15 s in.
    auto controller = test::ReadController(sprites, R"({
        "clips": [
          {"name": "spin", "frames": ["a", "b", "c", "d"], "frameRate": 10,
           "events": [{"frame": 1, "function": "Tick"}]},
          {"name": "rest", "frames": ["a", "b", "c", "d"], "frameRate": 20, "loop": false,
           "events": [{"frame": 3, "function": "Tick"}]}
        ],
        "states": [{"name": "spin", "transitions": [{"to": "rest", "exitTime": 2}]}, {"name": "rest"}]
    })");
    GameObject* object = GameObject::Create("spinner");
    auto* recorder = object->AddComponent<TimeRecorder>();
    recorder->times.clear();
    recorder->DefineOperation("Tick", [recorder] { recorder->Record(); });
    object->AddComponent<Animator>()->SetController(controller);

    runner.RunFor(1.5);
    const double expected[] = {0.1, 0.5, 0.8 + 0.15};
    ASSERT_EQ(recorder->times.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(recorder->times[i], expected[i], 1e-4) << i;
}

TEST_F(FastForwardTest, TimelineBoundariesFallDueOnTime) {
    auto timeline = std::make_shared<TimelineAsset>();
    timeline->tracks = {{"Flash", {{0.7, 1.3}}, TimelinePostPlayback::LeaveAsIs}};
    auto* player = GameObject::Create("director")->AddComponent<TimelinePlayer>();
    GameObject* flash = GameObject::Create("flash");
    auto* recorder = flash->AddComponent<TimeRecorder>();
    flash->SetActive(false);
    recorder->times.clear();
    player->SetTimeline(timeline);
    player->Bind("Flash", flash);
    player->Play();

    runner.RunFor(0.69);
    EXPECT_FALSE(flash->activeSelf());
    runner.RunFor(1.0);
    ASSERT_EQ(recorder->times.size(), 1u);
    EXPECT_NEAR(recorder->times[0], 0.7, 1e-4);
    EXPECT_FALSE(flash->activeSelf());
    EXPECT_FALSE(player->isPlaying());
}

} // namespace
} // namespace qv
