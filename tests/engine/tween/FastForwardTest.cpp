/*
 * Plays the same tweens in fixed steps and in fast forward and requires the same events, order and
 * end state. Show builds the scene and logs each callback with its game time, Play runs it in an
 * engine of its own, and Outcome carries the results out for comparison. Fast forward skips idle
 * frames, so it depends on NextWakeTime naming the moments at which something is due; the later
 * tests check those moments directly, including under time scales and an eased timeline.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "TweenFixture.h"

using namespace qv;

namespace {

// A little scene of tweens, built at time 0: a delayed move, a yoyo sequence with callbacks
// and a punch, a tween on an object destroyed part way, and a tween made from a completion
// callback.
struct Show {
    // Callback names with the game time at which each fired, in firing order.
    std::vector<std::pair<std::string, double>> events;
    float value = 0;
    float lateValue = 0;
    // Created along with the Show, so an Engine must already exist by then. The callbacks capture
    // this, so the Show must stay in place while its tweens run.
    GameObject* actor = GameObject::Create("actor");

    std::function<void()> Note(std::string name) {
        return [this, name] { events.emplace_back(name, Time::time()); };
    }

    void Build() {
        // Starts at 0.37 and ends at 0.37 + 0.8 = 1.17. The tween made in its completion callback
        // counts from there and ends at 1.17 + 0.45 = 1.62.
        Tweens::MoveLocal(actor->transform(), {3, 1, 0}, 0.8f).SetDelay(0.37f).SetEase(Ease::OutBack)
            .OnStart(Note("move start"))
            .OnComplete([this] {
                Note("move done")();
                Tweens::To([this] { return lateValue; }, [this](float v) { lateValue = v; }, 9, 0.45f)
                    .OnComplete(Note("late done"));
            });
        // One pass lasts 0.3 + 0.21 + 0.5 = 1.01 s, with "mid" at 0.51 and "early" at 0.1. The
        // second pass runs backwards, so it crosses them in the opposite order.
        Tweens::NewSequence()
            .Append(Tweens::To([this] { return value; }, [this](float v) { value = v; }, 2, 0.3f))
            .AppendInterval(0.21f)
            .AppendCallback(Note("mid"))
            .Append(Tweens::PunchScale(actor->transform(), {0.3f, 0.3f, 0}, 0.5f))
            .InsertCallback(0.1f, Note("early"))
            .SetLoops(2, LoopType::Yoyo)
            .OnComplete(Note("sequence done"));
        // Its target goes at 0.9 s, well before the 2 s are up, so "doomed done" must not appear
        // among the events.
        GameObject* doomed = GameObject::Create("doomed");
        Tweens::MoveLocal(doomed->transform(), {1, 0, 0}, 2).OnComplete(Note("doomed done"));
        Object::Destroy(doomed, 0.9f);
    }
};

struct Outcome {
    std::vector<std::pair<std::string, double>> events;
    Vec3 position, scale;
    float value, lateValue;
    int64_t frames;
};

Outcome Play(HeadlessRunner::Mode mode) {
    Engine engine{EngineOptions{.logToStderr = false, .readEnvironment = false}};
    HeadlessRunner runner(engine, mode);
    Show show;
    show.Build();
    runner.RunFor(4);
    // Copies plain values out while the engine is still in scope; 4 s is well past the last event
    // at 2.02.
    return {show.events, show.actor->transform().localPosition(),
            show.actor->transform().localScale(), show.value, show.lateValue,
            engine.time.frameCount};
}

TEST(TweenFastForwardTest, FixedStepsAndFastForwardEndTheSame) {
    Outcome fixed = Play(HeadlessRunner::Mode::FixedStep);
    Outcome fast = Play(HeadlessRunner::Mode::FastForward);
    // A fatal check, because the loop below indexes both lists by the same i.
    ASSERT_EQ(fixed.events.size(), fast.events.size());
    for (size_t i = 0; i < fixed.events.size(); ++i) {
        EXPECT_EQ(fixed.events[i].first, fast.events[i].first) << i;
        // A fixed step notices a moment up to one frame of 1/60 s late, so the times may differ by
        // that much.
        EXPECT_NEAR(fixed.events[i].second, fast.events[i].second, 1.0 / 60 + 1e-6) << i;
    }
    std::vector<std::string> names;
    for (auto& e : fast.events) names.push_back(e.first);
    EXPECT_EQ(names, (std::vector<std::string>{"early", "move start", "mid", "move done", "mid",
                                               "late done", "early", "sequence done"}));
    EXPECT_EQ(fixed.position, fast.position);
    EXPECT_EQ(fast.position, (Vec3{3, 1, 0}));
    EXPECT_EQ(fixed.scale, fast.scale);
    EXPECT_EQ(fast.scale, (Vec3{1, 1, 1}));
    EXPECT_FLOAT_EQ(fixed.value, fast.value);
    EXPECT_FLOAT_EQ(fast.value, 0) << "the yoyo ends on its start";
    EXPECT_FLOAT_EQ(fixed.lateValue, fast.lateValue);
    EXPECT_FLOAT_EQ(fast.lateValue, 9);
    // Shows that frames were really skipped: 4 s at 60 frames a second is about 240 frames, so
    // fast forward must need fewer than about 60.
    EXPECT_LT(fast.frames, fixed.frames / 4);
}

TEST(TweenFastForwardTest, FastForwardLandsOnEveryScheduledMoment) {
    Outcome fast = Play(HeadlessRunner::Mode::FastForward);
    // Times on the way back are mirrored from the end at 2.02: "mid" fires again at 2.02 - 0.51 =
    // 1.51 and "early" at 2.02 - 0.1 = 1.92.
    std::vector<double> expected = {0.1, 0.37, 0.51, 1.17, 2.02 - 0.51, 1.17 + 0.45,
                                    2.02 - 0.1, 2.02};
    ASSERT_EQ(fast.events.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(fast.events[i].second, expected[i], 1e-5) << fast.events[i].first;
}

using WakeTimeTest = qv::testing::TweenFixture;

// The result is a point on the game clock, not a wait: 0.3 for the delay, then 0.3 + 0.5 = 0.8 and
// 0.8 + 0.5 = 1.3. Infinity means that nothing is due.
TEST_F(WakeTimeTest, ReportsTheDelayEndThenTheLoopWrapsThenNothing) {
    qv::testing::Value v;
    Tweens::To(v.get(), v.set(), 1, 0.5f).SetDelay(0.3f).SetLoops(2);
    EXPECT_NEAR(tweens().NextWakeTime(engine.time), 0.3, 1e-6);
    Step(0.3f);
    EXPECT_NEAR(tweens().NextWakeTime(engine.time), 0.8, 1e-6);
    Step(0.5f);
    EXPECT_NEAR(tweens().NextWakeTime(engine.time), 1.3, 1e-6);
    Step(0.5f);
    EXPECT_TRUE(std::isinf(tweens().NextWakeTime(engine.time)));
}

TEST_F(WakeTimeTest, ScalesAndUnscaledTweensMapToGameTime) {
    qv::testing::Value v;
    tweens().SetTimeScale(2);
    Tweens::To(v.get(), v.set(), 1, 1).SetIgnoreTimeScale();
    Time::SetTimeScale(0.5f);
    // 1 s of tween time = 0.5 s unscaled = 0.25 s of game time.
    EXPECT_NEAR(tweens().NextWakeTime(engine.time), 0.25, 1e-9);
}

} // namespace

namespace {

// A callback's place on the timeline has to be turned back through the ease: t² = 0.09 gives t =
// 0.3. Waking at 0.09 s would find the playhead at just 0.0081.
TEST(TweenFastForwardTest, LandsOnCallbacksOfAnEasedSequence) {
    Engine engine{EngineOptions{.logToStderr = false, .readEnvironment = false}};
    HeadlessRunner runner(engine, HeadlessRunner::Mode::FastForward);
    // Stays negative if the callback does not fire, so the check below fails in that case too.
    double firedAt = -1;
    // InQuad: the head reaches 0.09 of the timeline at 0.3 s.
    Tweens::NewSequence().AppendInterval(1).InsertCallback(0.09f, [&] { firedAt = Time::time(); })
        .SetEase(Ease::InQuad);
    runner.RunFor(1.5);
    EXPECT_NEAR(firedAt, 0.3, 1e-5);
}

} // namespace
