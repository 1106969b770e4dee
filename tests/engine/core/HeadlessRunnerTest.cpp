/*
 * Checks that running the engine without a display gives the same outcome in small fixed steps as
 * in long jumps to the next scheduled moment. One scripted component supplies timed work, Play
 * runs it in either mode and copies out the result, and the further tests look at single steps and
 * at running until a condition holds. The scenario's delays are chosen to interleave, so changing
 * one of them shifts the expected order and times.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"

using namespace qv;

namespace {

// A small scripted scenario: a routine moves a counter in timed steps, an invoke spawns
// an object, a delayed destroy removes it, and an Update integrates a timer by deltaTime.
class Scenario : public Component {
public:
    // Pairs of an event number and its time: 0 to 3 are the routine's steps, 100 is the spawn.
    std::vector<std::pair<int, double>> events;
    float timer = 0;

    void Start() override {
        // The operation is defined before Invoke asks for it by name.
        DefineOperation("Spawn", [this] {
            GameObject* spawned = GameObject::Create("spawned");
            Object::Destroy(spawned, 0.7f);
            events.emplace_back(100, Time::time());
        });
        Invoke("Spawn", 1.1f);
        StartRoutine(Steps());
    }
    void Update() override { timer += Time::deltaTime(); }

    Routine Steps() {
        for (int i = 0; i < 4; ++i) {
            co_await Wait{0.35};
            events.emplace_back(i, Time::time());
        }
    }
};

struct Outcome {
    std::vector<int> order;
    bool spawnedGone;
    double time;
    int64_t frames;
    float timer;
};

Outcome Play(HeadlessRunner::Mode mode) {
    Engine engine{EngineOptions{.logToStderr = false}};
    HeadlessRunner runner(engine, mode);
    auto* s = GameObject::Create("s")->AddComponent<Scenario>();
    runner.RunFor(3.0);
    // The order starts empty and is filled from the events below. All of it is copied out because
    // the component goes away with the engine when this function returns.
    Outcome out{{}, GameObject::Find("spawned") == nullptr, engine.time.time,
                engine.time.frameCount, s->timer};
    for (auto& e : s->events) out.order.push_back(e.first);
    return out;
}

TEST(HeadlessRunnerTest, FixedStepsAndFastForwardEndInTheSameState) {
    Outcome fixed = Play(HeadlessRunner::Mode::FixedStep);
    Outcome fast = Play(HeadlessRunner::Mode::FastForward);
    // The routine wakes about 0.35, 0.7, 1.05 and 1.4 s after Start and the spawn comes at 1.1 s,
    // so 100 falls between 2 and 3.
    EXPECT_EQ(fixed.order, (std::vector<int>{0, 1, 2, 100, 3}));
    EXPECT_EQ(fast.order, fixed.order);
    // Also true if nothing had ever spawned; the 100 in the order rules that out. The object is
    // due to go at 1.1 + 0.7 = 1.8 s, well before 3 s.
    EXPECT_TRUE(fixed.spawnedGone);
    EXPECT_TRUE(fast.spawnedGone);
    EXPECT_NEAR(fast.time, 3.0, 1e-6);
    EXPECT_NEAR(fixed.time, 3.0, 1.0 / 60);
    EXPECT_NEAR(fast.timer, fixed.timer, 0.05f);
    EXPECT_LT(fast.frames, fixed.frames / 4) << "fast-forward skips the idle frames";
}

TEST(HeadlessRunnerTest, FastForwardLandsOnTheNextWakeUpAndCapsIdleSteps) {
    Engine engine{EngineOptions{.logToStderr = false}};
    HeadlessRunner runner(engine, HeadlessRunner::Mode::FastForward);
    EXPECT_FLOAT_EQ(runner.NextStep(), HeadlessRunner::kMaxStep);
    auto* s = GameObject::Create("s")->AddComponent<Scenario>();
    runner.Step(); // Start runs: the routine waits 0.35 s, the invoke 1.1 s
    double wake = engine.time.time + 0.35;
    // The wake-up is 0.35 s away, more than one step may cover. After a step of 0.25 s the
    // remaining 0.1 s fits.
    EXPECT_FLOAT_EQ(runner.NextStep(), HeadlessRunner::kMaxStep) << "capped";
    runner.Step();
    EXPECT_NEAR(runner.NextStep(), 0.1, 1e-6) << "the rest of the way to the wake-up";
    runner.Step();
    EXPECT_NEAR(engine.time.time, wake, 1e-6);
    // Only the routine's first step is due; the invoke is still 0.75 s off.
    ASSERT_EQ(s->events.size(), 1u);
    EXPECT_NEAR(s->events[0].second, wake, 1e-6);
}

TEST(HeadlessRunnerTest, RunUntilStopsAtTheConditionOrTheCap) {
    Engine engine{EngineOptions{.logToStderr = false}};
    HeadlessRunner runner(engine, HeadlessRunner::Mode::FastForward);
    auto* s = GameObject::Create("s")->AddComponent<Scenario>();
    EXPECT_TRUE(runner.RunUntil([&] { return s->events.size() >= 2; }, 10));
    // The sum comes to 0.95: a first step of up to 0.25 s, then two waits of 0.35 s. The tolerance
    // accepts 0.65 to 1.25.
    EXPECT_NEAR(engine.time.time, 0.25 + 0.35 * 2 - 0.25 + 0.25, 0.3);
    EXPECT_FALSE(runner.RunUntil([] { return false; }, 1.0));
}

} // namespace
