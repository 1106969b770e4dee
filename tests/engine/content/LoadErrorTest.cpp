/*
 * Checks that faulty content is refused as a whole, with an error that names the file and the
 * place in it. A table of broken templates goes through the library one by one, then come bad
 * template names, a broken scene file and a scene put together in code whose second root fails to
 * link. The tests compare the engine's object count before and after, so a half-built tree left
 * behind shows up. Errors are read back from the log, which has to be cleared before each attempt
 * whose errors are counted.
 */
#include "ContentTestSupport.h"

using namespace qv;
using namespace qv::testing;

namespace {

struct BrokenCase {
    const char* name;    // template name, below templates/
    // A path of keys and list positions from the top of the file: /children/0/components/1 is the
    // second component of the first child.
    const char* pointer; // where the fault is; empty for the file as a whole
    const char* message; // a part of the message
};

// The rows share one library and run in order. includes-broken comes after wrong-type has already
// failed there, and must still report the inner file's whole error behind the pointer of the child
// that includes it. For a cycle the message spells out the chain, back to the template it began
// with.
const BrokenCase kBrokenTemplates[] = {
    {"broken/bad-json", "", "not valid JSON"},
    {"broken/not-an-object", "", "expected an object"},
    {"broken/unknown-component", "/children/0/components/0/type", "unknown component type 'Gizmo'"},
    {"broken/wrong-type", "/children/0/components/1/fields/count", "expected an integer"},
    {"broken/missing-required", "/components/0/fields/id", "required field is missing"},
    {"broken/path-nowhere", "/components/0/fields/target", "'Row/Missing' leads nowhere"},
    {"broken/path-above-root", "/components/0/fields/targets/1", "climbs above the root"},
    {"broken/wrong-component", "/components/0/fields/gadget", "leads to 'Plain', which has no Gadget"},
    {"broken/missing-template", "/components/0/fields/spawn", "there is no template named 'ghost'"},
    {"broken/self-include", "/children/0/template",
     "includes itself (broken/self-include -> broken/self-include)"},
    {"broken/cycle-a", "/components/0/fields/spawns/1",
     "includes itself (broken/cycle-a -> broken/cycle-b -> broken/cycle-a)"},
    {"broken/includes-broken", "/children/0/template",
     "broken/wrong-type.json: /children/0/components/1/fields/count: expected an integer"},
    {"broken/unknown-field", "/components/0/fields/cuont", "unknown field"},
    {"broken/unknown-key", "/children/0/colour", "unknown key"},
    {"broken/bad-list-item", "/components/0/fields/palette/1", "expected a colour"},
    {"broken/bad-enum", "/components/0/fields/mood", "expected one of: Calm, Cross, Sleepy"},
    {"broken/unknown-asset", "/components/0/fields/icon", "there is no sprite named 'castle'"},
    {"broken/ref-not-a-path", "/components/0/fields/target", "expected a child path"},
    {"broken/empty-path", "/components/0/fields/target", "empty path"},
    {"broken/missing-type", "/components/0/type", "required key is missing"},
    {"broken/fields-not-object", "/components/0/fields", "expected an object of field values"},
    {"broken/no-resolver", "/components/0/fields/sound", "no resolver is registered"},
    {"broken/narrow-integer", "/components/0/fields/level", "integer out of range"},
    {"broken/bad-scale", "/transform/scale", "expected a number, [x, y] or [x, y, z]"},
    // Numbers beyond a float's range have no float to become.
    {"broken/float-too-large", "/components/0/fields/speed", "number out of range"},
    {"broken/vector-too-large", "/components/0/fields/offset", "expected [x, y]"},
    {"broken/rotation-too-large", "/transform/rotation", "expected degrees about z"},
    {"broken/nested-too-deep", "", "is nested deeper than 64 arrays and objects (at byte 119)"},
};

using LoadErrorTest = ContentTest;

TEST_F(LoadErrorTest, BrokenTemplatesAreRefusedWithFileAndPathAndBuildNothing) {
    for (const BrokenCase& c : kBrokenTemplates) {
        SCOPED_TRACE(c.name);
        std::string prefix = FixturePath("templates/") + c.name + ".json: ";
        // An empty pointer adds no segment, so the message follows the file name directly. For
        // wrong-type the prefix ends in "broken/wrong-type.json:
        // /children/0/components/1/fields/count: ".
        if (*c.pointer) prefix += std::string(c.pointer) + ": ";
        size_t objectsBefore = engine.objects.objectCount();
        // Twice: a failed read must leave nothing behind that changes the second answer.
        for (int attempt = 0; attempt < 2; ++attempt) {
            // Without this the second attempt would also see the first one's error, and the count
            // of one below would fail.
            log.Clear();
            EXPECT_EQ(library.Instantiate(c.name), nullptr);
            std::vector<std::string> errors = Errors();
            // Has to be an ASSERT, as errors[0] is read next. It ends the whole test, so the
            // templates after a failing one are not tried.
            ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
            EXPECT_TRUE(errors[0].starts_with(prefix)) << errors[0] << "\nshould start with " << prefix;
            EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
        }
        EXPECT_EQ(engine.objects.objectCount(), objectsBefore);
    }
    EXPECT_NE(library.Instantiate("spark"), nullptr) << "good templates still load afterwards";
}

TEST_F(LoadErrorTest, MissingTemplatesAndBadNamesAreRefused) {
    // Joined to the templates folder as they stand, "../templates/spark" and "broken//wrong-type"
    // would reach files that exist. They must get the same answer as a plain missing name, and not
    // wrong-type's own error.
    for (const char* name : {"ghost", "../templates/spark", "/spark", "", "broken//wrong-type"}) {
        log.Clear();
        EXPECT_EQ(library.FindTemplate(name), nullptr) << name;
        ASSERT_EQ(Errors().size(), 1u) << name;
        EXPECT_EQ(Errors()[0], "there is no template named '" + std::string(name) + "'");
    }
}

TEST_F(LoadErrorTest, ABrokenSceneIsRefusedAndTheCurrentSceneStays) {
    library.UseAsSceneSource(engine.scenes);
    GameObject::Create("already here");
    size_t objectsBefore = engine.objects.objectCount();
    EXPECT_EQ(engine.scenes.LoadSceneNow("broken-scene"), nullptr);
    // An equal count covers both sides: nothing of the refused scene was added, and nothing of the
    // current one was removed.
    EXPECT_EQ(engine.objects.objectCount(), objectsBefore);
    EXPECT_NE(GameObject::Find("already here"), nullptr);
    EXPECT_EQ(GameObject::Find("Fine"), nullptr);
    std::vector<std::string> errors = Errors();
    // Only the first error is pinned down; the loader may log more after it.
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0], FixturePath("scenes/broken-scene.json") +
                             ": /objects/1/components/0/fields/flag: expected true or false");
}

// Records that it woke, where the test can still see it after the object is gone.
struct Witness : Component {
    // Awake writes through this pointer, so it must be set before the component wakes. The create
    // function below sets it only after AddComponent returns, which relies on Build holding Awake
    // back.
    bool* woke = nullptr;
    void Awake() override { *woke = true; }
};

TEST_F(LoadErrorTest, ASceneRootThatFailsToLinkTakesTheRootsBuiltBeforeItWithIt) {
    bool woke = false;
    SceneTemplate scene;
    scene.objects.resize(2);
    scene.objects[0].name = "Built first";
    // A component entry holds a type name, a function that adds the component and one that links
    // its references. The empty third part means there is nothing to link.
    scene.objects[0].components.push_back({"Witness", [&woke](GameObject& o) -> Component* {
        auto* w = o.AddComponent<Witness>();
        w->woke = &woke;
        return w;
    }, {}});
    scene.objects[1].name = "Fails to link";
    scene.objects[1].components.push_back(
        {"Linker", [](GameObject& o) -> Component* { return o.AddComponent<Linker>(); },
         [](Component&, GameObject&, std::string& error) {
             // A link function reports failure by filling in the error and returning false; Build
             // passes the text on to the log.
             error = "file.json: /components/0/fields/target: leads nowhere";
             return false;
         }});

    size_t objectsBefore = engine.objects.objectCount();
    EXPECT_FALSE(ContentLibrary::Build(scene));
    // No frame is stepped in between, so the first root must be gone by the time Build returns.
    EXPECT_EQ(engine.objects.objectCount(), objectsBefore);
    EXPECT_FALSE(woke) << "nothing wakes before every root is built";
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("file.json: /components/0/fields/target: leads nowhere"), std::string::npos);
}

} // namespace
