/*
 * Runs animators on one small state machine and judges them by the current state's name and the
 * sprite shown by the renderer on the same object. A test makes an animator, sets parameters and
 * steps the engine; parameters act at the next step, whereas Play and SetController change the
 * sprite at once. The default step of 0.1 s is one frame of the 10 fps clips, so counting steps
 * counts frames. The step that takes a transition shows the new state's first frame and does not
 * advance it further.
 */
#include <gtest/gtest.h>

#include <functional>

#include "AnimTestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace qv {
namespace {

// States without a "clip" play the clip of their own name. Going from idle to walk needs speed
// above 0.5 and going back needs it below 0.5, so at exactly 0.5 neither fires and the state
// holds. "big" has no transitions of its own, and hurt is the one clip that does not loop. The
// anyState entry leads to hurt from the other states.
const char* kMachine = R"({
  "parameters": [
    {"name": "speed", "type": "float"},
    {"name": "level", "type": "int", "default": 1},
    {"name": "open", "type": "bool"},
    {"name": "hit", "type": "trigger"}
  ],
  "clips": [
    {"name": "idle", "frames": ["idle0", "idle1"], "frameRate": 10},
    {"name": "walk", "frames": ["walk0", "walk1"], "frameRate": 10},
    {"name": "big", "frames": ["big0"]},
    {"name": "opened", "frames": ["open0"]},
    {"name": "hurt", "frames": ["hurt0", "hurt1", "hurt2", "hurt3"], "frameRate": 10, "loop": false}
  ],
  "defaultState": "idle",
  "states": [
    {"name": "idle", "transitions": [
      {"to": "walk", "conditions": [{"parameter": "speed", "mode": "greater", "value": 0.5}]},
      {"to": "big", "conditions": [{"parameter": "level", "mode": "equals", "value": 3}]},
      {"to": "opened", "conditions": [{"parameter": "open", "mode": "if"}]}
    ]},
    {"name": "walk", "transitions": [
      {"to": "idle", "conditions": [{"parameter": "speed", "mode": "less", "value": 0.5}]}
    ]},
    {"name": "big"},
    {"name": "opened", "transitions": [
      {"to": "idle", "conditions": [{"parameter": "open", "mode": "ifNot"}]}
    ]},
    {"name": "hurt", "transitions": [{"to": "idle", "exitTime": 1}]}
  ],
  "anyState": [{"to": "hurt", "conditions": [{"parameter": "hit", "mode": "if"}]}]
})";

// Holds the engine, the parsed controller and the renderer that Shown() reads. The engine is
// declared first, so it is built before and destroyed after the sprites and the controller.
class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        // The log takes ownership of the sink, and the raw pointer kept here is good only while
        // the engine lives. The cast is valid because AddSink hands back the sink just given to
        // it.
        log = static_cast<CaptureSink*>(engine.log.AddSink(std::make_unique<CaptureSink>()));
        controller = test::ReadController(sprites, kMachine);
    }

    // Without an argument the animator gets the fixture's controller. Each call also redirects
    // renderer, so Shown() follows the animator made last, even if earlier ones still run.
    Animator* MakeAnimator(std::shared_ptr<const AnimatorController> with = nullptr) {
        GameObject* object = GameObject::Create("hero");
        renderer = object->AddComponent<SpriteRenderer>();
        Animator* animator = object->AddComponent<Animator>();
        animator->SetController(with ? with : controller);
        return animator;
    }
    // The placeholder makes a missing sprite a readable mismatch instead of a null dereference.
    std::string Shown() const { return renderer->sprite() ? renderer->sprite()->name : "(none)"; }
    void Frame(float dt = 0.1f) { engine.Step(dt); }

    Engine engine{{.logToStderr = false, .readEnvironment = false}};
    CaptureSink* log = nullptr;
    test::TestSprites sprites;
    std::shared_ptr<const AnimatorController> controller;
    SpriteRenderer* renderer = nullptr;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateShowingItsFirstFrame) {
    Animator* animator = MakeAnimator();
    EXPECT_EQ(animator->currentStateName(), "idle");
    EXPECT_EQ(Shown(), "idle0");
    EXPECT_EQ(animator->GetInteger("level"), 1) << "declared default";
    // Idle has 2 frames at 10 fps, 0.2 s in all: the first step reaches frame 1, the second
    // reaches the end and wraps to frame 0.
    Frame();
    EXPECT_EQ(Shown(), "idle1");
    Frame();
    EXPECT_EQ(Shown(), "idle0") << "looping clip wraps";
}

TEST_F(AnimatorTest, TransitionsOnEachParameterKind) {
    struct Case {
        const char* name;
        std::function<void(Animator&)> set;
        const char* state;
        const char* sprite;
    };
    // The sprite confirms the state: after one step a transition shows frame 0 of the new clip,
    // while staying put shows idle1. In the last row the value 5 would pass the 0.5 threshold and
    // lead to walk if SetInteger wrote to a float parameter.
    const Case cases[] = {
        {"float above threshold", [](Animator& a) { a.SetFloat("speed", 0.8f); }, "walk", "walk0"},
        {"float at threshold is not greater", [](Animator& a) { a.SetFloat("speed", 0.5f); }, "idle", "idle1"},
        {"int equal", [](Animator& a) { a.SetInteger("level", 3); }, "big", "big0"},
        {"int not equal", [](Animator& a) { a.SetInteger("level", 2); }, "idle", "idle1"},
        {"bool on", [](Animator& a) { a.SetBool("open", true); }, "opened", "open0"},
        {"trigger", [](Animator& a) { a.SetTrigger("hit"); }, "hurt", "hurt0"},
        {"trigger reset before it fires", [](Animator& a) { a.SetTrigger("hit"); a.ResetTrigger("hit"); },
         "idle", "idle1"},
        {"wrong type changes nothing", [](Animator& a) { a.SetInteger("speed", 5); }, "idle", "idle1"},
    };
    for (const Case& c : cases) {
        Animator* animator = MakeAnimator();
        c.set(*animator);
        Frame();
        EXPECT_EQ(animator->currentStateName(), c.state) << c.name;
        EXPECT_EQ(Shown(), c.sprite) << c.name;
        // Removes this row's hero before the next is made. It must come after Shown(), since
        // renderer points at a destroyed component until MakeAnimator sets it again.
        Object::DestroyImmediate(&animator->gameObject());
    }
}

TEST_F(AnimatorTest, ConditionsAreReadBackAndReverse) {
    Animator* animator = MakeAnimator();
    animator->SetFloat("speed", 1);
    Frame();
    EXPECT_EQ(animator->currentStateName(), "walk");
    EXPECT_FLOAT_EQ(animator->GetFloat("speed"), 1.0f);
    animator->SetFloat("speed", 0.1f);
    Frame();
    EXPECT_EQ(animator->currentStateName(), "idle");
    animator->SetBool("open", true);
    Frame();
    EXPECT_TRUE(animator->GetBool("open"));
    animator->SetBool("open", false);
    Frame();
    EXPECT_EQ(animator->currentStateName(), "idle");
}

TEST_F(AnimatorTest, TriggerIsConsumedWhenItFiresAndExitTimeEndsTheState) {
    Animator* animator = MakeAnimator();
    animator->SetTrigger("hit");
    // GetBool reads triggers too, true while one is set and not yet used.
    EXPECT_TRUE(animator->GetBool("hit"));
    Frame();
    EXPECT_EQ(animator->currentStateName(), "hurt");
    EXPECT_FALSE(animator->GetBool("hit")) << "used up by the transition";
    // hurt is 4 frames at 10 fps; the exit time of 1 is reached after 0.4 s.
    const char* expected[] = {"hurt1", "hurt2", "hurt3"};
    for (const char* sprite : expected) {
        Frame();
        EXPECT_EQ(animator->currentStateName(), "hurt");
        EXPECT_EQ(Shown(), sprite);
    }
    Frame();
    EXPECT_EQ(animator->currentStateName(), "idle");
    EXPECT_EQ(Shown(), "idle0");
    // The anyState rule is checked from idle as well, so a trigger still set would send the
    // animator back to hurt in this step.
    Frame();
    EXPECT_EQ(animator->currentStateName(), "idle") << "a consumed trigger does not fire again";
}

TEST_F(AnimatorTest, AnyStateDoesNotReenterItsOwnDestination) {
    Animator* animator = MakeAnimator();
    animator->SetTrigger("hit");
    // The first step enters hurt at hurt0 and the second moves on to hurt1.
    Frame();
    Frame();
    ASSERT_EQ(Shown(), "hurt1");
    animator->SetTrigger("hit");
    Frame();
    // Entering again would show hurt0. As the blocked transition did not fire, it did not use up
    // the trigger either.
    EXPECT_EQ(Shown(), "hurt2") << "no restart while already hurt";
    EXPECT_TRUE(animator->GetBool("hit")) << "and the trigger waits";
}

TEST_F(AnimatorTest, PlayRestartsAStateAtANormalizedTime) {
    Animator* animator = MakeAnimator();
    // The arguments are state, layer and normalized time. Hurt lasts 0.4 s, so 0.5 means 0.2 s in,
    // which is frame 2 at 10 fps.
    ASSERT_TRUE(animator->Play("hurt", 0, 0.5f));
    EXPECT_EQ(animator->currentStateName(), "hurt");
    EXPECT_EQ(Shown(), "hurt2") << "shown at once";
    EXPECT_DOUBLE_EQ(animator->normalizedTime(), 0.5);
    Frame();
    EXPECT_EQ(Shown(), "hurt3");
    ASSERT_TRUE(animator->Play("hurt"));
    EXPECT_EQ(Shown(), "hurt0") << "playing the current state restarts it";
    EXPECT_DOUBLE_EQ(animator->normalizedTime(), 0.0);
    EXPECT_FALSE(animator->Play("nowhere"));
    // The machine has just layer 0, so layer 1 is refused even for a state that exists. A refused
    // Play leaves the current state alone.
    EXPECT_FALSE(animator->Play("idle", 1));
    EXPECT_EQ(animator->currentStateName(), "hurt");
}

TEST_F(AnimatorTest, OverrideReplacesClipsByNameOnTheSameMachine) {
    // The lookup knows the base only as "test". The skin lists clips and no states, so its machine
    // comes from the base.
    auto skin = test::ReadController(sprites, R"({
        "base": "test",
        "clips": [{"name": "idle", "frames": ["gold0", "gold1"], "frameRate": 10}]
    })", "gold", [&](const std::string& name) { return name == "test" ? controller : nullptr; });
    ASSERT_NE(skin, nullptr);

    Animator* fresh = MakeAnimator(skin);
    EXPECT_EQ(Shown(), "gold0");
    fresh->SetFloat("speed", 1);
    Frame();
    EXPECT_EQ(Shown(), "walk0") << "clips not overridden stay";

    Animator* swapped = MakeAnimator();
    // Goes to walk, returns to idle at idle0, then advances to idle1, which puts the animator 0.1
    // s into idle before the swap. A restart would show gold0, so gold1 proves that the time was
    // kept.
    swapped->SetFloat("speed", 1);
    Frame();
    swapped->SetFloat("speed", 0);
    Frame();
    Frame();
    ASSERT_EQ(Shown(), "idle1");
    swapped->SetController(skin);
    EXPECT_EQ(swapped->currentStateName(), "idle") << "same machine: state kept";
    EXPECT_EQ(Shown(), "gold1") << "at the same time, in the new clip";
    EXPECT_FLOAT_EQ(swapped->GetFloat("speed"), 0.0f);
}

TEST_F(AnimatorTest, SpeedAndTimeScaleDriveTheClock) {
    Animator* animator = MakeAnimator();
    animator->speed = 0.5f;
    // 0.2 s at half speed is 0.1 s of clip time, one frame.
    Frame(0.2f);
    EXPECT_EQ(Shown(), "idle1");
    engine.time.timeScale = 0;
    Frame(0.1f);
    EXPECT_EQ(Shown(), "idle1") << "paused game time";
    animator->useUnscaledTime = true;
    // Speed still applies to unscaled time: 0.2 s adds 0.1 s, which makes 0.2 s in total, and idle
    // wraps to its first frame.
    Frame(0.2f);
    EXPECT_EQ(Shown(), "idle0");
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsAndStartsOverWhenEnabledAgain) {
    Animator* animator = MakeAnimator();
    animator->SetFloat("speed", 1);
    Frame();
    ASSERT_EQ(animator->currentStateName(), "walk");
    animator->SetEnabled(false);
    // An enabled animator would move on to walk1 in this step.
    Frame();
    EXPECT_EQ(Shown(), "walk0");
    animator->SetEnabled(true);
    // Enabling resets the parameters along with the state. If speed stayed at 1, the next step
    // would lead straight back to walk.
    EXPECT_EQ(animator->currentStateName(), "idle");
    EXPECT_FLOAT_EQ(animator->GetFloat("speed"), 0.0f);
}

TEST_F(AnimatorTest, UnknownParametersAreLoggedAndIgnored) {
    Animator* animator = MakeAnimator();
    animator->SetBool("nope", true);
    // The setter does not create the parameter: it stays unknown, and reading it gives false.
    EXPECT_TRUE(log->Contains("no parameter 'nope'"));
    EXPECT_FALSE(animator->HasParameter("nope"));
    EXPECT_FALSE(animator->GetBool("nope"));
}

} // namespace
} // namespace qv
