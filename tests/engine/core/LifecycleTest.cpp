/*
 * Checks which hooks the engine calls on a component, in what order and in which frame. A Recorder
 * appends each call to a shared list; a test changes something, steps the engine and compares the
 * list as a whole, so an extra or missing call fails as much as a wrong order. The cases go from
 * creation through activation and enabling to destruction and engine shutdown. The list has to
 * outlive the engine, because hooks still write to it during shutdown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

using namespace qv;

namespace {

// Writes "<label>.<hook>" for every hook the engine calls.
class Recorder : public Component {
public:
    Recorder(std::vector<std::string>& out, std::string label) : out_(out), label_(std::move(label)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); if (onUpdate) onUpdate(); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    // Runs inside Update after the call is noted, letting a test act in the middle of a frame.
    // Empty unless set.
    std::function<void()> onUpdate;

private:
    void Note(const char* hook) { out_.push_back(label_ + "." + hook); }
    std::vector<std::string>& out_;
    std::string label_;
};

class LifecycleTest : public ::testing::Test {
protected:
    std::vector<std::string> calls; // outlives the engine, which reports hooks as it shuts down
    Engine engine{EngineOptions{.logToStderr = false}};

    // On an active object the component wakes within this call, so Awake and OnEnable are in the
    // list when it returns.
    Recorder* Make(const std::string& label, GameObject* parent = nullptr) {
        return GameObject::Create(label, parent)->AddComponent<Recorder>(calls, label);
    }
    // Hands over the calls and leaves the list empty, so each comparison covers only what happened
    // since the last one.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, AwakeAndOnEnableAtCreationStartBeforeFirstUpdate) {
    Make("a");
    EXPECT_EQ(Take(), (Calls{"a.Awake", "a.OnEnable"}));
    engine.Step(0.1f);
    EXPECT_EQ(Take(), (Calls{"a.Start", "a.Update", "a.LateUpdate"}));
    engine.Step(0.1f);
    EXPECT_EQ(Take(), (Calls{"a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringAFrameStartsInTheNextOne) {
    Recorder* a = Make("a");
    engine.Step(0.1f);
    Take();
    a->onUpdate = [&] {
        Make("b");
        a->onUpdate = nullptr;
    };
    engine.Step(0.1f);
    // The new component wakes at once, in the middle of a's Update, but gets no Start, Update or
    // LateUpdate in this frame.
    EXPECT_EQ(Take(), (Calls{"a.Update", "b.Awake", "b.OnEnable", "a.LateUpdate"}));
    engine.Step(0.1f);
    // Each phase runs over all components before the next begins: b starts before a updates, and
    // both update before either has its LateUpdate.
    EXPECT_EQ(Take(), (Calls{"b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWaitsForActivationToAwake) {
    GameObject* parent = GameObject::Create("parent");
    parent->SetActive(false);
    Make("child", parent);
    engine.Step(0.1f);
    EXPECT_TRUE(Take().empty());
    parent->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"child.Awake", "child.OnEnable"}));
    parent->SetActive(false);
    parent->SetActive(true);
    // Awake does not come again: switching off and on repeats only OnDisable and OnEnable. Start
    // has still not run, as no frame has passed since the child first woke.
    EXPECT_EQ(Take(), (Calls{"child.OnDisable", "child.OnEnable"}));
    engine.Step(0.1f);
    EXPECT_EQ(Take(), (Calls{"child.Start", "child.Update", "child.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentSkipsUpdatesButStillAwakes) {
    GameObject* o = GameObject::Create("o");
    // Switched off before the component is added; otherwise OnEnable would run before
    // SetEnabled(false) could prevent it.
    o->SetActive(false);
    Recorder* r = o->AddComponent<Recorder>(calls, "r");
    r->SetEnabled(false);
    o->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"r.Awake"}));
    engine.Step(0.1f);
    EXPECT_TRUE(Take().empty());
    r->SetEnabled(true);
    engine.Step(0.1f);
    // Start was held back through the earlier frame and comes only once the component is enabled.
    EXPECT_EQ(Take(), (Calls{"r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    Recorder* a = Make("a");
    Recorder* child = Make("child", &a->gameObject());
    engine.Step(0.1f);
    Take();
    Ref<GameObject> ref(&a->gameObject());
    Ref<Recorder> childRef(child);
    a->onUpdate = [&] {
        Object::Destroy(&a->gameObject());
        Object::Destroy(&a->gameObject()); // twice is harmless
        EXPECT_TRUE(ref) << "still there until the frame ends";
    };
    engine.Step(0.1f);
    // Both objects finish the frame, LateUpdate included. Then the parent gets its OnDisable and
    // OnDestroy before the child gets its own, each once despite the second Destroy.
    EXPECT_EQ(Take(), (Calls{"a.Update", "child.Update", "a.LateUpdate", "child.LateUpdate",
                             "a.OnDisable", "a.OnDestroy", "child.OnDisable", "child.OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(ref, nullptr);
    Object::Destroy(ref.get()); // destroying none is harmless
    engine.Step(0.1f);
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, DestroyAfterADelay) {
    Recorder* a = Make("a");
    Ref<GameObject> ref(&a->gameObject());
    Object::Destroy(&a->gameObject(), 0.5f);
    engine.Step(0.2f);
    engine.Step(0.2f);
    // 0.4 s have passed, short of the 0.5 s delay; the third step reaches 0.6 s and the object
    // goes.
    EXPECT_TRUE(ref);
    engine.Step(0.2f);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsItsObject) {
    Recorder* a = Make("a");
    GameObject& o = a->gameObject();
    Ref<Recorder> ref(a);
    Object::Destroy(a);
    // Destroy was called between frames, so the component still lives through this whole step,
    // Start and Update included, before it goes.
    engine.Step(0.1f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(Take(), (Calls{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate",
                             "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, EngineShutdownDestroysEverything) {
    // Declared outside the block so that it is still there when the local engine's shutdown writes
    // the last hooks to it.
    std::vector<std::string> out;
    {
        Engine local{EngineOptions{.logToStderr = false}};
        // Goes to the local engine, the newer of the two alive: its hooks end with that engine and
        // not with the fixture's.
        GameObject::Create("x")->AddComponent<Recorder>(out, "x");
    }
    // No step was run, so there is no Start; shutdown does not make up for it.
    EXPECT_EQ(out, (Calls{"x.Awake", "x.OnEnable", "x.OnDisable", "x.OnDestroy"}));
}

} // namespace
