/*
 * Covers scene loading and the building of object trees from templates. The fixture registers
 * three named scenes, each creating one root object, and records the name of every scene reported
 * as loaded. Loads may be immediate, put off to the end of the frame, or asynchronous and held
 * back, and the tests tell these apart by what exists before and after a Step. The template tests
 * use Counter to see when Awake runs compared with the linking of references.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplate.h"

using namespace qv;

namespace {

// The template's functions fill in awakes and partner after the component is added. Awake then
// counts itself and notes whether partner was already set, which shows whether linking came first.
struct Counter : Component {
    int* awakes = nullptr;
    Ref<GameObject> partner;
    bool partnerSeenInAwake = false;
    void Awake() override {
        // Each component adds to a counter owned by the test; without one it simply skips the
        // count.
        if (awakes) ++*awakes;
        partnerSeenInAwake = static_cast<bool>(partner);
    }
};

class SceneTest : public ::testing::Test {
protected:
    Engine engine{EngineOptions{.logToStderr = false}};
    std::vector<std::string> loaded;

    void SetUp() override {
        for (const char* name : {"title", "level0", "level1"}) {
            // name is captured by value because the builder runs later, when the loop variable is
            // gone; the pointer stays good since it refers to a string literal. Returning true
            // reports that the scene was built.
            engine.scenes.RegisterScene(name, [name](Scene&) {
                GameObject::Create(std::string(name) + "-root");
                return true;
            });
        }
        // The position in this list is the build index: title is 0, level0 is 1 and level1 is 2.
        engine.scenes.SetBuildList({"title", "level0", "level1"});
        engine.scenes.sceneLoaded.Add([this](Scene& s, LoadSceneMode) { loaded.push_back(s.name()); });
    }
};

TEST_F(SceneTest, LoadReplacesTheSceneAtTheEndOfTheFrameButKeepsPersistentObjects) {
    engine.scenes.LoadSceneNow("title");
    GameObject* keeper = GameObject::Create("keeper");
    Object::DontDestroyOnLoad(keeper);
    // A Ref turns false once its object is destroyed, so it can be tested after the load, when a
    // raw pointer to the old root would dangle.
    Ref<GameObject> titleRoot(GameObject::Find("title-root"));
    ASSERT_TRUE(titleRoot);

    // LoadScene only files a request. The swap happens at the end of the next Step, so code
    // running in the current frame still sees its own scene.
    engine.scenes.LoadScene("level0");
    EXPECT_TRUE(titleRoot) << "nothing happens before the frame ends";
    engine.Step(0.1f);
    EXPECT_FALSE(titleRoot);
    EXPECT_NE(GameObject::Find("level0-root"), nullptr);
    EXPECT_EQ(GameObject::Find("keeper"), keeper);
    EXPECT_EQ(engine.scenes.GetActiveScene().name(), "level0");
    EXPECT_EQ(engine.scenes.GetActiveScene().buildIndex(), 1);
    EXPECT_EQ(loaded, (std::vector<std::string>{"title", "level0"}));

    engine.scenes.LoadScene(2);
    engine.Step(0.1f);
    EXPECT_EQ(engine.scenes.GetActiveScene().name(), "level1");
}

TEST_F(SceneTest, UnknownScenesAreRefusedAndTheCurrentOneStays) {
    auto* capture = static_cast<CaptureSink*>(engine.log.AddSink(std::make_unique<CaptureSink>()));
    engine.scenes.LoadSceneNow("title");
    engine.scenes.LoadScene("nowhere");
    // The build list holds three entries, so index 17 is out of range. Both requests are logged
    // and leave title in place.
    engine.scenes.LoadScene(17);
    engine.Step(0.1f);
    EXPECT_EQ(engine.scenes.GetActiveScene().name(), "title");
    EXPECT_NE(GameObject::Find("title-root"), nullptr);
    EXPECT_TRUE(capture->Contains("nowhere"));
    EXPECT_TRUE(capture->Contains("build index 17"));
}

TEST_F(SceneTest, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    auto op = engine.scenes.LoadSceneAsync("level1");
    // Has to be set before the first Step, or the load could go on to activation.
    op->allowSceneActivation = false;
    EXPECT_FLOAT_EQ(op->progress, 0);
    for (int i = 0; i < 5; ++i) engine.Step(0.1f);
    // 0.9 means loaded but waiting for permission: no scene has been reported and isDone stays
    // false for as long as activation is held back.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_TRUE(loaded.empty());
    bool completed = false;
    // The handler is added before activation is allowed, so that it is in place when the next Step
    // finishes the load.
    op->completed.Add([&] { completed = true; });
    op->allowSceneActivation = true;
    engine.Step(0.1f);
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(op->progress, 1);
    EXPECT_EQ(loaded, (std::vector<std::string>{"level1"}));
}

TEST_F(SceneTest, InstantiateBuildsTheWholeTreeBeforeAnyAwake) {
    int awakes = 0;
    ObjectTemplate tpl;
    tpl.name = "tower";
    tpl.tag = "Tower";
    tpl.position = {1, 2, 0};
    ObjectTemplate body;
    body.name = "Body";
    ObjectTemplate hidden;
    hidden.name = "Hidden";
    hidden.active = false;
    // The first function adds the component; the second links it, given the root of the new tree.
    // Linking needs the whole tree, since it looks up the sibling object Body by name.
    ComponentTemplate counter{"Counter",
                              [&](GameObject& o) -> Component* {
                                  auto* c = o.AddComponent<Counter>();
                                  // Set only after AddComponent returns, so the count comes out
                                  // right only if Awake waits until the tree is complete.
                                  c->awakes = &awakes;
                                  return c;
                              },
                              [](Component& c, GameObject& root, std::string&) {
                                  static_cast<Counter&>(c).partner = root.FindChild("Body");
                                  return true;
                              }};
    tpl.components.push_back(counter);
    hidden.components.push_back(counter);
    // The children are copied into the list, so hidden must already have its component by this
    // point.
    tpl.children = {body, hidden};

    GameObject* parent = GameObject::Create("parent");
    parent->transform().SetLocalPosition({10, 0, 0});
    GameObject* a = Object::Instantiate(tpl, parent);
    GameObject* b = Object::Instantiate(tpl, nullptr, Vec3{-3, 0, 0});
    ASSERT_TRUE(a && b);
    // One Awake for each of the two root objects. The Counter on Hidden gets its Awake when that
    // child is first activated, which raises the count to 3 below.
    EXPECT_EQ(awakes, 2) << "the inactive child waits";
    EXPECT_TRUE(a->GetComponent<Counter>()->partnerSeenInAwake);
    EXPECT_EQ(a->GetComponent<Counter>()->partner.get(), a->FindChild("Body"));
    // The template's position is local to the parent: (10,0,0) + (1,2,0) = (11,2,0). The position
    // passed for b replaces the template's instead of adding to it.
    EXPECT_EQ(a->transform().position(), (Vec3{11, 2, 0}));
    EXPECT_EQ(b->transform().position(), (Vec3{-3, 0, 0}));
    EXPECT_EQ(a->tag, "Tower");
    EXPECT_FALSE(a->FindChild("Hidden")->activeSelf());
    a->FindChild("Hidden")->SetActive(true);
    EXPECT_EQ(awakes, 3);
}

TEST_F(SceneTest, AFailedLinkLeavesNothingBehind) {
    auto* capture = static_cast<CaptureSink*>(engine.log.AddSink(std::make_unique<CaptureSink>()));
    int awakes = 0;
    ObjectTemplate tpl;
    tpl.name = "broken";
    // Two children make the half-built tree more than one object, so the count below also shows
    // that they are removed with the root.
    tpl.children.resize(2);
    tpl.components.push_back({"Counter",
                              [&](GameObject& o) -> Component* {
                                  auto* c = o.AddComponent<Counter>();
                                  c->awakes = &awakes;
                                  return c;
                              },
                              [](Component&, GameObject&, std::string& error) {
                                  // Returning false makes Instantiate give up the whole tree: it
                                  // returns null, logs this text and runs no Awake.
                                  error = "path 'Body' leads nowhere";
                                  return false;
                              }});
    size_t before = engine.objects.objectCount();
    EXPECT_EQ(Object::Instantiate(tpl), nullptr);
    EXPECT_EQ(engine.objects.objectCount(), before);
    EXPECT_EQ(awakes, 0);
    EXPECT_TRUE(capture->Contains("path 'Body' leads nowhere"));
}

} // namespace
