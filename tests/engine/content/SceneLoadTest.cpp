/*
 * Checks loading whole scenes through the scene manager, and how the active flags in content
 * decide when components wake. The scene tests first make the library the manager's source, then
 * load by name and look at the roots, the links and the loaded event. The activation tests build a
 * template with an inactive part and follow which gadgets have woken before and after it is
 * switched on.
 */
#include "ContentTestSupport.h"

using namespace qv;
using namespace qv::testing;

namespace {

using SceneLoadTest = ContentTest;

std::vector<std::string> RootNames(const Scene& scene) {
    std::vector<std::string> names;
    for (GameObject* root : scene.GetRootGameObjects()) names.push_back(root->name);
    return names;
}

TEST_F(SceneLoadTest, ASceneLoadsByNameThroughTheSceneManager) {
    library.UseAsSceneSource(engine.scenes);
    std::vector<std::string> loaded;
    engine.scenes.sceneLoaded.Add([&](Scene& scene, LoadSceneMode) { loaded.push_back(scene.name()); });
    EXPECT_TRUE(engine.scenes.CanLoad("title"));
    EXPECT_FALSE(engine.scenes.CanLoad("nowhere"));

    engine.scenes.LoadScene("title");
    // LoadScene gets a frame before anything is checked; LoadSceneNow in the next test is checked
    // without one.
    engine.Step(0.1f);

    // A single entry also shows that asking CanLoad did not load the scene.
    EXPECT_EQ(loaded, (std::vector<std::string>{"title"}));
    Scene& scene = engine.scenes.GetActiveScene();
    EXPECT_EQ(scene.name(), "title");
    EXPECT_EQ(RootNames(scene), (std::vector<std::string>{"Controller", "Village", "Tray"}));
    GameObject* controller = scene.GetRootGameObjects()[0];
    EXPECT_EQ(controller->GetComponent<Linker>()->target, controller->FindChild("Menu"));
    EXPECT_TRUE(controller->GetComponent<Linker>()->targetSetInAwake);

    GameObject* village = scene.GetRootGameObjects()[1];
    EXPECT_FALSE(village->activeSelf()) << "the scene's own flag wins over the template's";
    EXPECT_FALSE(village->GetComponent<Gadget>()->awoke);
    // The label is set although the gadget never woke: fields are filled in whether or not the
    // object is active.
    EXPECT_EQ(village->GetComponent<Gadget>()->label, "house");
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

TEST_F(SceneLoadTest, LoadingAgainReplacesTheObjects) {
    library.UseAsSceneSource(engine.scenes);
    ASSERT_NE(engine.scenes.LoadSceneNow("title"), nullptr);
    size_t objects = engine.objects.objectCount();
    // A Ref turns empty when its object is destroyed, so it can be tested after the reload, where
    // a plain pointer would dangle.
    Ref<GameObject> firstTray(GameObject::Find("Tray"));
    ASSERT_NE(engine.scenes.LoadSceneNow("title"), nullptr);
    EXPECT_FALSE(firstTray);
    // An equal count means the old objects are gone as soon as LoadSceneNow returns, with no frame
    // in between.
    EXPECT_EQ(engine.objects.objectCount(), objects);
}

using ActivationTest = ContentTest;

TEST_F(ActivationTest, InactiveObjectsStayInactiveAndDoNotWakeUntilActivated) {
    GameObject* house = library.Instantiate("sleepy");
    ASSERT_NE(house, nullptr) << ::testing::PrintToString(Errors());
    GameObject* roof = house->FindChild("Roof");
    GameObject* chimney = house->FindChild("Roof/Chimney");
    // The path runs through Roof, so a chimney that is found vouches for roof as well.
    ASSERT_NE(chimney, nullptr);

    EXPECT_TRUE(house->GetComponent<Gadget>()->awoke);
    EXPECT_FALSE(roof->activeSelf());
    // The chimney's own flag is on; only the roof above it keeps it asleep. Switching on the roof
    // therefore wakes both.
    EXPECT_TRUE(chimney->activeSelf());
    EXPECT_FALSE(chimney->activeInHierarchy());
    EXPECT_FALSE(roof->GetComponent<Gadget>()->awoke);
    EXPECT_FALSE(chimney->GetComponent<Gadget>()->awoke);

    roof->SetActive(true);
    EXPECT_TRUE(roof->GetComponent<Gadget>()->awoke);
    EXPECT_TRUE(chimney->GetComponent<Gadget>()->awoke);
}

TEST_F(ActivationTest, AnInactiveTemplateRootBuildsAsleep) {
    auto tpl = library.FindTemplate("sleepy");
    ASSERT_NE(tpl, nullptr);
    // A copy, so that clearing the flag leaves the library's own template as it was.
    ObjectTemplate asleep = *tpl;
    asleep.active = false;
    GameObject* house = Object::Instantiate(asleep);
    ASSERT_NE(house, nullptr);
    EXPECT_FALSE(house->GetComponent<Gadget>()->awoke);
    // The house exists, but Find passes over inactive objects.
    EXPECT_EQ(GameObject::Find("House"), nullptr);
}

} // namespace
