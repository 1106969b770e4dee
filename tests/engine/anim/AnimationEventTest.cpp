/*
 * Checks when clip events call operations on the components of the animated object. The fixture
 * gives a "spinner" object a Counter that tallies calls by name and an Animator running a
 * two-state machine, and the tests advance the engine in chosen steps and compare the tallies.
 * Both clips last 0.4 s, so expected counts follow from the total time stepped and the place of
 * each event in the clip.
 */
#include <gtest/gtest.h>

#include "AnimTestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace qv {
namespace {

// spin: 4 frames at 10 fps (0.4 s a pass), looping; slam: the same, once.
const char* kEventMachine = R"({
  "parameters": [{"name": "go", "type": "trigger"}],
  "clips": [
    {"name": "spin", "frames": ["s0", "s1", "s2", "s3"], "frameRate": 10,
     "events": [{"frame": 1, "function": "Tick"}, {"time": 0, "function": "Begin"}]},
    {"name": "slam", "frames": ["s0", "s1", "s2", "s3"], "frameRate": 10, "loop": false,
     "events": [{"frame": 2, "function": "Hit"}, {"time": 1, "function": "Done"}]}
  ],
  "states": [
    {"name": "spin", "transitions": [{"to": "slam", "conditions": [{"parameter": "go"}]}]},
    {"name": "slam"}
  ]
})";

struct Counter : Component {
    std::map<std::string, int> calls;
    // The operation captures its own copy of the name, since the caller's string may be gone when
    // the event fires. Names never called read as 0 through the map's operator[].
    void Listen(const std::string& name) {
        DefineOperation(name, [this, name] { ++calls[name]; });
    }
};

class AnimationEventTest : public ::testing::Test {
protected:
    AnimationEventTest() {
        log = static_cast<CaptureSink*>(engine.log.AddSink(std::make_unique<CaptureSink>()));
        object = GameObject::Create("spinner");
        object->AddComponent<SpriteRenderer>();
        counter = object->AddComponent<Counter>();
        // The four names are those the two clips' events call, so in this fixture a count of 0
        // means the event did not fire, not that nobody listened.
        for (const char* name : {"Tick", "Begin", "Hit", "Done"}) counter->Listen(name);
        animator = object->AddComponent<Animator>();
        animator->SetController(test::ReadController(sprites, kEventMachine));
    }
    void Frames(int count, float dt) {
        for (int i = 0; i < count; ++i) engine.Step(dt);
    }

    Engine engine{{.logToStderr = false, .readEnvironment = false}};
    CaptureSink* log = nullptr;
    test::TestSprites sprites;
    GameObject* object = nullptr;
    Counter* counter = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimationEventTest, LoopingClipCallsEachEventOncePerPass) {
    struct Case {
        int frames;
        float dt;
        int ticks;  // frame 1 = 0.1 s into each pass
        int begins; // time 0 = the start of each pass
    };
    // Tick falls at 0.1 s into a pass, so 1.0 s covers it at 0.1, 0.5 and 0.9, which makes 3, and
    // 0.8 s covers it at 0.1 and 0.5, which makes 2. The totals must not depend on how the time is
    // cut into steps.
    const Case cases[] = {
        {1, 0.05f, 0, 1},  // 0.05 s: the first pass has begun
        {1, 0.1f, 1, 1},   // exactly on the tick
        {10, 0.1f, 3, 3},  // 1.0 s: passes begin at 0, 0.4, 0.8
        {1, 0.8f, 2, 3},   // one long frame covers two passes and the start of a third
        {20, 0.02f, 1, 2}, // 0.4 s in small steps: the second pass starts on the last step
    };
    for (const Case& c : cases) {
        // Play restarts the clip from its beginning, so time left over from the previous case does
        // not shift the events. The tallies are cleared before the first step of the new case.
        animator->Play("spin");
        counter->calls.clear();
        Frames(c.frames, c.dt);
        EXPECT_EQ(counter->calls["Tick"], c.ticks) << c.frames << " x " << c.dt;
        EXPECT_EQ(counter->calls["Begin"], c.begins) << c.frames << " x " << c.dt;
    }
}

TEST_F(AnimationEventTest, OneShotClipCallsEachEventOnceEvenWhenHeldLong) {
    // The first step takes the transition. Three more put slam at 0.3 s, past Hit at 0.2 s but
    // short of the end at 0.4 s where Done sits; the fourth reaches it. The ten after that find
    // the clip held on its end and must call nothing again.
    animator->SetTrigger("go");
    Frames(1, 0.1f);
    ASSERT_TRUE(animator->IsInState("slam"));
    Frames(3, 0.1f);
    EXPECT_EQ(counter->calls["Hit"], 1);
    EXPECT_EQ(counter->calls["Done"], 0);
    Frames(1, 0.1f);
    EXPECT_EQ(counter->calls["Done"], 1) << "an event at the very end fires when the end is reached";
    Frames(10, 0.1f);
    EXPECT_EQ(counter->calls["Hit"], 1);
    EXPECT_EQ(counter->calls["Done"], 1);
}

TEST_F(AnimationEventTest, PlayAtAnEventTimeCallsItOnTheNextStep) {
    // The start is a fraction of the clip: 0.5 of 0.4 s is 0.2 s, exactly where Hit sits, so an
    // event at the starting point counts as not yet called. Starting at 0.75, or 0.3 s, leaves it
    // behind and the tally stays at 1.
    animator->Play("slam", 0, 0.5f); // frame 2 of 4 is its Hit
    Frames(1, 0.01f);
    EXPECT_EQ(counter->calls["Hit"], 1);
    animator->Play("slam", 0, 0.75f);
    Frames(1, 0.01f);
    EXPECT_EQ(counter->calls["Hit"], 1) << "started past it";
}

TEST_F(AnimationEventTest, EveryComponentOfTheObjectWithTheOperationIsCalled) {
    auto* second = object->AddComponent<Counter>();
    second->Listen("Tick");
    // The other object listens for the same name but has no part in this animation, so its tally
    // must stay at 0.
    GameObject* other = GameObject::Create("other");
    auto* elsewhere = other->AddComponent<Counter>();
    elsewhere->Listen("Tick");
    Frames(1, 0.1f);
    EXPECT_EQ(counter->calls["Tick"], 1);
    EXPECT_EQ(second->calls["Tick"], 1);
    EXPECT_EQ(elsewhere->calls["Tick"], 0);
}

TEST_F(AnimationEventTest, AnEventNobodyReceivesIsReportedOnce) {
    GameObject* bare = GameObject::Create("bare");
    auto* lonely = bare->AddComponent<Animator>();
    // The controller is shared by both animators, but "bare" has no component with a Tick
    // operation. In 1.0 s Tick comes due there three times, at 0.1, 0.5 and 0.9 s, and must still
    // leave a single line in the log.
    lonely->SetController(animator->controller());
    Frames(10, 0.1f);
    int reports = 0;
    for (const std::string& line : log->Texts())
        if (line.find("'Tick' on 'bare' has no receiver") != std::string::npos) ++reports;
    EXPECT_EQ(reports, 1);
}

TEST_F(AnimationEventTest, AnEventThatSwitchesTheObjectOffStopsTheRest) {
    // This Begin switches the object off in the middle of a step. The 0.15 s step covers both
    // events, so Tick is already due when Begin runs and must be dropped all the same.
    counter->DefineOperation("Begin", [this] { object->SetActive(false); });
    Frames(1, 0.15f); // Begin at 0, then Tick at 0.1
    EXPECT_FALSE(object->activeSelf());
    EXPECT_EQ(counter->calls["Tick"], 0);
}

} // namespace
} // namespace qv

namespace qv {
namespace {

// An event's "int" reaches an operation that takes an argument; one without takes the call
// alone, and an event without "int" passes 0.
TEST(AnimationEventArgumentTest, TheIntegerReachesOperationsThatTakeOne) {
    Engine engine{{.logToStderr = false, .readEnvironment = false}};
    test::TestSprites sprites;
    GameObject* object = GameObject::Create("switch");
    object->AddComponent<SpriteRenderer>();
    struct Receiver : Component {
        std::vector<int> held;
        int landed = 0;
    };
    auto* receiver = object->AddComponent<Receiver>();
    receiver->DefineIntOperation("Hold", [receiver](int on) { receiver->held.push_back(on); });
    receiver->DefineOperation("Land", [receiver] { ++receiver->landed; });
    auto* animator = object->AddComponent<Animator>();
    animator->SetController(test::ReadController(sprites, R"({
      "clips": [{"name": "rise", "frames": ["s0", "s1", "s2", "s3"], "frameRate": 10, "loop": false,
                 "events": [{"frame": 0, "function": "Hold", "int": 1}, {"frame": 2, "function": "Land", "int": 7},
                            {"frame": 4, "function": "Hold"}]}],
      "states": [{"name": "rise"}]
    })"));
    // Ten steps make 1.0 s, well past the 0.4 s clip. Hold fires at frame 0 with 1 and at frame 4,
    // the clip's end, with 0; Land takes no argument, so its 7 is dropped and the call still
    // counts once.
    for (int i = 0; i < 10; ++i) engine.Step(0.1f);
    EXPECT_EQ(receiver->held, (std::vector<int>{1, 0})) << "an event without \"int\" passes 0";
    EXPECT_EQ(receiver->landed, 1);
}

} // namespace
} // namespace qv
