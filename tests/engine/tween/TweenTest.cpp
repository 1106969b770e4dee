/*
 * Exercises single tweens from creation to death by stepping a headless engine by hand and
 * comparing values with worked positions. The groups cover start values and callbacks, killing and
 * completing, loops, time scales, transforms and colours, destroyed targets, and misuse of
 * handles. Each group name is an alias of TweenFixture, so the groups differ in name alone, and
 * each test gets a fresh engine and manager. Tweens move when Step runs a frame, so a test can
 * change a value or a setting between creation and the first update.
 */
#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/core/Color.h"
#include "engine/core/Time.h"

using namespace qv;
using qv::testing::TweenFixture;
using qv::testing::Value;

namespace {

using FloatTweenTest = TweenFixture;

TEST_F(FloatTweenTest, StartValueIsReadWhenTheDelayEndsNotAtCreation) {
    Value v;
    bool completed = false;
    TweenHandle h = Tweens::To(v.get(), v.set(), 10, 1).SetEase(Ease::Linear).SetDelay(0.5f)
                        .OnComplete([&] { completed = true; });
    v.x = 4; // changed after creation, before the tween starts
    // Two frames of 0.25 s end exactly on the delay, so the tween has started but has not moved
    // yet.
    Steps(2, 0.25f);
    EXPECT_FLOAT_EQ(v.x, 4);
    EXPECT_TRUE(h.IsStarted());
    Step(0.5f);
    // Runs from the 4 read at the end of the delay: 4 + 6 · 0.5 = 7.
    EXPECT_NEAR(v.x, 7, 1e-5f);
    EXPECT_FALSE(completed);
    Step(0.5f);
    EXPECT_FLOAT_EQ(v.x, 10);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(h.IsActive());
    // A handle converts to false once its tween has finished, even though it was not reset.
    EXPECT_FALSE(h);
}

// 1 - (1 - 0.25)² = 0.4375. Tests that expect plain proportions set Linear for this reason.
TEST_F(FloatTweenTest, DefaultEaseOfATweenIsOutQuad) {
    Value v;
    Tweens::To(v.get(), v.set(), 1, 1);
    Step(0.25f);
    EXPECT_NEAR(v.x, 0.4375f, 1e-5f);
}

// FromTo takes no getter, so neither 100 nor 50 can affect the run from 2 to 6.
TEST_F(FloatTweenTest, ExplicitStartIsFixedAtCreation) {
    Value v{100};
    Tweens::FromTo(v.set(), 2, 6, 1).SetEase(Ease::Linear);
    v.x = 50;
    Step(0.5f);
    EXPECT_NEAR(v.x, 4, 1e-5f);
}

// From swaps the ends: the given 1 is written at once, before any frame, and the 5 found at
// creation becomes the target.
TEST_F(FloatTweenTest, FromJumpsToTheStartAndEndsOnTheValueAtCreation) {
    Value v{5};
    Tweens::From(v.get(), v.set(), 1, 1).SetEase(Ease::Linear);
    EXPECT_FLOAT_EQ(v.x, 1);
    Step(0.5f);
    EXPECT_NEAR(v.x, 3, 1e-5f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(v.x, 5);
}

// Checks that a duration of 0 gives the end value and not the result of a division by zero, and
// that completion still runs.
TEST_F(FloatTweenTest, ZeroDurationLandsOnTheEndAtTheFirstUpdate) {
    Value v;
    bool completed = false;
    Tweens::To(v.get(), v.set(), 3, 0).OnComplete([&] { completed = true; });
    Step(1.0f / 60);
    EXPECT_FLOAT_EQ(v.x, 3);
    EXPECT_TRUE(completed);
}

TEST_F(FloatTweenTest, MadeDuringAFrameCountsItsTimeFromThatFrame) {
    struct Maker : Component {
        Value v;
        TweenHandle tween;
        // Runs inside a frame whose 0.25 s have already been added to the clock. If the tween were
        // charged for them, it would read 0.25 after the first step instead of 0.
        void Start() override { tween = Tweens::To(v.get(), v.set(), 1, 1).SetEase(Ease::Linear); }
    };
    auto* maker = GameObject::Create("maker")->AddComponent<Maker>();
    Step(0.25f); // Start runs in this frame, after the clock moved
    EXPECT_FLOAT_EQ(maker->v.x, 0);
    Step(0.25f);
    EXPECT_NEAR(maker->v.x, 0.25f, 1e-5f);
}

// The last frame still gives its update before the completion, and OnKill also follows a normal
// end, so it can serve as the one place for cleanup.
TEST_F(FloatTweenTest, CallbacksRunInOrderStartUpdateCompleteKill) {
    Value v;
    std::vector<std::string> calls;
    Tweens::To(v.get(), v.set(), 1, 0.5f)
        .OnStart([&] { calls.push_back("start"); })
        .OnUpdate([&] { calls.push_back("update"); })
        .OnComplete([&] { calls.push_back("complete"); })
        .OnKill([&] { calls.push_back("kill"); });
    Steps(2, 0.25f);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "update", "update", "complete", "kill"}));
}

using KillTest = TweenFixture;

// A killed tween keeps its present value: half of 10 after 0.5 s. OnKill runs once, however often
// the dead handle is used.
TEST_F(KillTest, KillNeverRunsCompletion) {
    Value v;
    int completed = 0, killed = 0;
    TweenHandle h = Tweens::To(v.get(), v.set(), 10, 1).SetEase(Ease::Linear)
                        .OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
    Step(0.5f);
    h.Kill();
    Step(0.5f);
    EXPECT_NEAR(v.x, 5, 1e-5f) << "stops where it is";
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(killed, 1);
    EXPECT_FALSE(h.IsActive());
    h.Kill(); // harmless on a dead tween
    h.Complete();
    EXPECT_EQ(killed, 1);
    EXPECT_EQ(completed, 0);
}

// Both ways skip the 2 s delay that has not yet run, write the end value and give one update and
// one completion. The second Complete finds a dead tween and must not count again.
TEST_F(KillTest, CompleteAndKillWithCompletionJumpToTheEndOnce) {
    for (bool viaKill : {false, true}) {
        Value v;
        int completed = 0, updates = 0;
        TweenHandle h = Tweens::To(v.get(), v.set(), 10, 1).SetDelay(2)
                            .OnUpdate([&] { ++updates; }).OnComplete([&] { ++completed; });
        if (viaKill) h.Kill(true);
        else h.Complete();
        h.Complete();
        EXPECT_FLOAT_EQ(v.x, 10) << viaKill;
        EXPECT_EQ(completed, 1) << viaKill;
        EXPECT_EQ(updates, 1) << viaKill;
        EXPECT_FALSE(h.IsActive());
    }
}

// Ids match as a whole, so "hop" leaves "hopper" alone. The nested tween has the same id but is
// held by a sequence, so it is left out of the count and plays on.
TEST_F(KillTest, KillByIdCountsOnlyTopLevelMatches) {
    Value a, b, c, d;
    Tweens::To(a.get(), a.set(), 1, 1).SetId("hop");
    Tweens::To(b.get(), b.set(), 1, 1).SetId("hop");
    Tweens::To(c.get(), c.set(), 1, 1).SetId("hopper");
    TweenHandle nested = Tweens::To(d.get(), d.set(), 1, 1).SetId("hop");
    SequenceHandle s = Tweens::NewSequence().Append(nested);
    EXPECT_TRUE(tweens().IsTweening("hop"));
    EXPECT_EQ(tweens().Kill("hop"), 2);
    EXPECT_EQ(tweens().Kill("hop"), 0);
    EXPECT_TRUE(nested.IsActive());
    EXPECT_TRUE(tweens().IsTweening("hopper"));
    Step(0.5f);
    // Killed before the first frame, so the value was never written.
    EXPECT_FLOAT_EQ(a.x, 0);
    EXPECT_GT(c.x, 0);
    EXPECT_GT(d.x, 0);
}

TEST_F(KillTest, KillAllStopsEveryTweenIncludingOnesMadeThisFrame) {
    Value a, b;
    Tweens::To(a.get(), a.set(), 1, 1);
    Tweens::NewSequence().Append(Tweens::To(b.get(), b.set(), 1, 1));
    // Counts 2 and not 3, since the sequence and the tween inside it count as one.
    EXPECT_EQ(tweens().KillAll(), 2);
    Step(0.5f);
    EXPECT_EQ(tweens().activeCount(), 0);
    EXPECT_FLOAT_EQ(a.x + b.x, 0);
}

TEST_F(KillTest, ACallbackMayKillItsOwnTweenAndOthers) {
    Value a, b;
    TweenHandle other = Tweens::To(b.get(), b.set(), 1, 1);
    // Declared before the tween is made because the callback captures it by reference. The
    // callback first runs in Step, when the handle has been filled in.
    TweenHandle self;
    self = Tweens::To(a.get(), a.set(), 1, 1).OnUpdate([&] {
        self.Kill();
        other.Kill();
    });
    Step(0.25f);
    EXPECT_FALSE(self.IsActive());
    EXPECT_FALSE(other.IsActive());
    // The other tween may already have moved in the frame that killed it, so the test compares
    // with the value held then and not with 0.
    float held = b.x;
    Step(0.25f);
    EXPECT_FLOAT_EQ(b.x, held);
}

using LoopTest = TweenFixture;

// At 1.5 the way back is half done, so the ease is read at 0.5 again: 10 · 0.5² = 2.5. At 1.75 it
// is read at 0.25, which gives 0.625.
TEST_F(LoopTest, YoyoRunsBackAndEndsOnTheStartForAnEvenCount) {
    Value v;
    TweenHandle h = Tweens::To(v.get(), v.set(), 10, 1).SetEase(Ease::InQuad)
                        .SetLoops(2, LoopType::Yoyo);
    Step(0.5f);
    EXPECT_NEAR(v.x, 2.5f, 1e-5f);
    Step(1.0f); // half way back: the same ease, reversed in time
    EXPECT_NEAR(v.x, 2.5f, 1e-5f);
    Step(0.25f);
    EXPECT_NEAR(v.x, 0.625f, 1e-5f);
    Step(0.25f);
    EXPECT_FLOAT_EQ(v.x, 0);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(LoopTest, RestartReplaysFromTheCapturedStart) {
    Value v{1};
    // The third argument is the end value, not a distance, so each loop covers 1 to 11. At 1.5 the
    // second loop is half done, at 6.
    TweenHandle h = Tweens::To(v.get(), v.set(), 11, 1).SetEase(Ease::Linear).SetLoops(3);
    Step(1.5f);
    EXPECT_NEAR(v.x, 6, 1e-5f);
    EXPECT_NEAR(h.Duration(), 3, 1e-9);
    Step(1.5f);
    EXPECT_FLOAT_EQ(v.x, 11);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(LoopTest, EndlessLoopsKeepGoingAndCannotBeCompleted) {
    Value v;
    TweenHandle h = Tweens::To(v.get(), v.set(), 1, 1).SetEase(Ease::Linear).SetLoops(-1);
    // 41 frames of 0.25 s are 10.25 s, so ten loops are over and the eleventh is a quarter done.
    Steps(41, 0.25f);
    EXPECT_TRUE(h.IsActive());
    EXPECT_NEAR(v.x, 0.25f, 1e-4f);
    // An endless tween has no end to jump to, so Complete just warns and Kill is the way to stop
    // it.
    h.Complete();
    EXPECT_TRUE(h.IsActive());
    EXPECT_TRUE(Warned("loops forever"));
    h.Kill();
    EXPECT_FALSE(h.IsActive());
}

// At 2.5 the second loop is half done. A sequence differs here: its delay is part of the timeline
// and returns with each loop.
TEST_F(LoopTest, DelayComesOnceBeforeTheFirstLoop) {
    Value v;
    Tweens::To(v.get(), v.set(), 1, 1).SetEase(Ease::Linear).SetDelay(1).SetLoops(2);
    Step(1.5f);
    EXPECT_NEAR(v.x, 0.5f, 1e-5f);
    Step(1.0f);
    EXPECT_NEAR(v.x, 0.5f, 1e-5f) << "second loop, no second delay";
}

using TimeScaleTest = TweenFixture;

// A 0.5 s frame is 0.25 s of game time at half speed, but the tween that ignores the scale still
// gets the full 0.5.
TEST_F(TimeScaleTest, IgnoringTweensRunOnUnscaledTime) {
    Value scaled, unscaled;
    Tweens::To(scaled.get(), scaled.set(), 1, 1).SetEase(Ease::Linear);
    Tweens::To(unscaled.get(), unscaled.set(), 1, 1).SetEase(Ease::Linear).SetIgnoreTimeScale();
    Time::SetTimeScale(0.5f);
    Step(0.5f);
    EXPECT_NEAR(scaled.x, 0.25f, 1e-5f);
    EXPECT_NEAR(unscaled.x, 0.5f, 1e-5f);
}

// In 0.25 s the global scale of 2 gives 0.5 s of tween time, and the tween's own 0.25 cuts that to
// 0.125.
TEST_F(TimeScaleTest, GlobalAndOwnScalesMultiply) {
    Value a, b;
    tweens().SetTimeScale(2);
    Tweens::To(a.get(), a.set(), 1, 1).SetEase(Ease::Linear);
    Tweens::To(b.get(), b.set(), 1, 1).SetEase(Ease::Linear).SetTimeScale(0.25f);
    Step(0.25f);
    EXPECT_NEAR(a.x, 0.5f, 1e-5f);
    EXPECT_NEAR(b.x, 0.125f, 1e-5f);
}

TEST_F(TimeScaleTest, PausedTweensHoldStill) {
    Value v;
    TweenHandle h = Tweens::To(v.get(), v.set(), 1, 1).SetEase(Ease::Linear).SetId("p");
    Step(0.25f);
    h.Pause();
    EXPECT_FALSE(h.IsPlaying());
    EXPECT_TRUE(h.IsActive());
    Step(0.25f);
    EXPECT_NEAR(v.x, 0.25f, 1e-5f);
    // Returns the number of tweens matched. The time spent paused is not made up, so after 0.75 s
    // the tween stands at 0.5.
    EXPECT_EQ(tweens().Play("p"), 1);
    Step(0.25f);
    EXPECT_NEAR(v.x, 0.5f, 1e-5f);
}

using TransformTweenTest = TweenFixture;

// The parent sits at x = 10, so the child travels from 10 to 20 in world space, and its local x
// must end at 20 - 10 = 10.
TEST_F(TransformTweenTest, MoveReachesTheWorldPositionUnderAParent) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform().SetLocalPosition({10, 0});
    GameObject* child = GameObject::Create("child", parent);
    Tweens::Move(child->transform(), {20, 4}, 1).SetEase(Ease::Linear);
    Step(0.5f);
    EXPECT_NEAR(child->transform().position().x, 15, 1e-4f);
    Step(0.5f);
    EXPECT_NEAR(child->transform().localPosition().x, 10, 1e-4f);
    EXPECT_NEAR(child->transform().localPosition().y, 4, 1e-4f);
}

TEST_F(TransformTweenTest, MoveLocalAndScaleTo) {
    GameObject* go = GameObject::Create("go");
    Tweens::MoveLocal(go->transform(), {2, -2}, 1).SetEase(Ease::Linear);
    // A single number applies to all three axes; z is the one checked, half way from 1 to 3.
    Tweens::ScaleTo(go->transform(), 3, 1).SetEase(Ease::Linear);
    Step(0.5f);
    EXPECT_NEAR(go->transform().localPosition().x, 1, 1e-5f);
    EXPECT_NEAR(go->transform().localPosition().y, -1, 1e-5f);
    EXPECT_NEAR(go->transform().localScale().z, 2, 1e-5f);
}

// The smallest distance between two angles in degrees, from 0 to 180. The remainder removes whole
// turns, so 359.9 and 0 are 0.1 apart and not 359.9.
float AngleGap(float a, float b) { return std::abs(std::remainder(a - b, 360.0f)); }

// From 350 to 10 the short way is 20 degrees through 0, so half way reads 0; the long way would
// read 180. A turn to 360 ends where it began, so without RotateMode::Full the object would not
// move at all.
TEST_F(TransformTweenTest, RotateTakesTheShortWayUnlessAskedForTheFullTurn) {
    GameObject* shortWay = GameObject::Create("short");
    GameObject* fullTurn = GameObject::Create("full");
    shortWay->transform().SetLocalEulerAngles({0, 0, 350});
    Tweens::RotateLocal(shortWay->transform(), {0, 0, 10}, 1).SetEase(Ease::Linear);
    Tweens::Rotate(fullTurn->transform(), {0, 0, 360}, 1, RotateMode::Full).SetEase(Ease::Linear);
    Step(0.5f);
    EXPECT_LT(AngleGap(shortWay->transform().localEulerAngles().z, 0), 1e-3f);
    EXPECT_LT(AngleGap(fullTurn->transform().eulerAngles().z, 180), 1e-3f);
    Step(0.5f);
    EXPECT_LT(AngleGap(shortWay->transform().localEulerAngles().z, 10), 1e-3f);
}

// Anything with color() and SetColor() can fade, with no change to the tween code.
class Swatch : public Component {
public:
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }

private:
    // Each colour channel starts at a different value, so a tween that writes the wrong channel
    // shows up.
    Color color_{0.2f, 0.4f, 0.6f, 1};
};

using ColorTweenTest = TweenFixture;

TEST_F(ColorTweenTest, FadeMovesOnlyAlphaAndColorToMovesEveryChannel) {
    auto* faded = GameObject::Create("a")->AddComponent<Swatch>();
    auto* tinted = GameObject::Create("b")->AddComponent<Swatch>();
    Tweens::Fade(*faded, 0, 1).SetEase(Ease::Linear);
    // Red runs from 0.2 to 1 and is at 0.6 half way, while alpha runs from 1 to 0.
    Tweens::ColorTo(*tinted, Color{1, 1, 1, 0}, 1).SetEase(Ease::Linear);
    Step(0.5f);
    EXPECT_NEAR(faded->color().a, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(faded->color().g, 0.4f);
    EXPECT_NEAR(tinted->color().r, 0.6f, 1e-5f);
    EXPECT_NEAR(tinted->color().a, 0.5f, 1e-5f);
}

TEST_F(ColorTweenTest, FlashEaseBlinksAndReturns) {
    auto* s = GameObject::Create("a")->AddComponent<Swatch>();
    // Four flashes over 1 s are segments of 0.25 s. Alpha reaches the target 0 at 0.25, is half
    // way back at 0.375, and ends on its starting 1 because the count is even.
    Tweens::Fade(*s, 0, 1).SetEase(Ease::Flash, 4);
    Step(0.25f);
    EXPECT_NEAR(s->color().a, 0, 1e-5f);
    Step(0.125f);
    EXPECT_NEAR(s->color().a, 0.5f, 1e-5f);
    Step(0.625f);
    EXPECT_NEAR(s->color().a, 1, 1e-5f);
}

using SafeModeTest = TweenFixture;

TEST_F(SafeModeTest, TweenOnADestroyedObjectDiesQuietly) {
    GameObject* go = GameObject::Create("mover");
    int completed = 0;
    TweenHandle h = Tweens::MoveLocal(go->transform(), {5, 0}, 1).OnComplete([&] { ++completed; });
    Step(0.25f);
    Object::Destroy(go);
    Step(0.25f); // destroyed at the end of this frame
    Step(0.25f);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(completed, 0);
    // Searches the lines logged as warnings for the word; the loss of a target must not be
    // reported as an error.
    EXPECT_FALSE(Warned("error"));
    h.Complete();
    EXPECT_EQ(completed, 0);
}

TEST_F(SafeModeTest, ColorTweenOnADestroyedComponentDiesQuietly) {
    auto* s = GameObject::Create("a")->AddComponent<Swatch>();
    TweenHandle h = Tweens::Fade(*s, 0, 1);
    // Removes the component alone and leaves its game object, so the tween has to watch the
    // component itself.
    Object::DestroyImmediate(s);
    Step(0.25f);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(SafeModeTest, GetterSetterTweenBoundByHand) {
    GameObject* go = GameObject::Create("owner");
    Value v;
    // A getter and a setter do not tell the tween which object they belong to, so SetTarget ties
    // its life to the owner. Without it the tween would keep writing after the owner is gone.
    TweenHandle h = Tweens::To(v.get(), v.set(), 1, 1).SetTarget(Ref<GameObject>(go));
    Step(0.25f);
    float before = v.x;
    Object::DestroyImmediate(go);
    Step(0.25f);
    EXPECT_FLOAT_EQ(v.x, before);
    EXPECT_FALSE(h.IsActive());
}

using MisuseTest = TweenFixture;

// Each call on an empty handle must still return a usable handle, so that a chain of settings runs
// through, and nothing may be registered with the manager.
TEST_F(MisuseTest, EmptyAndDeadHandlesDoNothing) {
    TweenHandle none;
    EXPECT_FALSE(none);
    none.Kill();
    none.Complete();
    none.SetEase(Ease::InQuad).SetLoops(3).SetId("x");
    EXPECT_FALSE(none.IsPlaying());
    SequenceHandle noSequence;
    noSequence.AppendInterval(1).Append(none);
    EXPECT_EQ(tweens().activeCount(), 0);
}

TEST_F(MisuseTest, TimelineSettingsAfterStartAreIgnoredWithAWarning) {
    Value v;
    TweenHandle h = Tweens::To(v.get(), v.set(), 1, 1);
    Step(0.25f);
    // Both settings would change a length that has already been played against. They are refused,
    // so the tween still ends after 1 s.
    h.SetLoops(4).SetDelay(3);
    EXPECT_TRUE(Warned("SetLoops ignored"));
    EXPECT_TRUE(Warned("SetDelay ignored"));
    EXPECT_NEAR(h.Duration(), 1, 1e-9);
    Step(0.75f);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(MisuseTest, TweensInsideASequenceCannotBeKilledAlone) {
    Value v;
    TweenHandle inner = Tweens::To(v.get(), v.set(), 1, 1);
    SequenceHandle s = Tweens::NewSequence().Append(inner);
    // Ending one part alone would leave the sequence holding a dead item, so both calls are
    // refused with a warning and just the sequence can end it.
    inner.Kill();
    inner.Complete();
    EXPECT_TRUE(Warned("belongs to a sequence"));
    EXPECT_TRUE(inner.IsActive());
    s.Kill();
    EXPECT_FALSE(inner.IsActive()) << "killing a sequence kills what it holds";
}

} // namespace
