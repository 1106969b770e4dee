/*
 * Checks drawing order from the bare queue up to a rendered frame. The first tests sort hand-made
 * keys of layer, order and depth. The next ones place sprites in a scene and read the result back
 * through lastQueue, so a frame must be rendered before the queue is looked at. The last test
 * covers the list of layer names, where a name's position is its index.
 */
#include <gtest/gtest.h>

#include "RenderTestScene.h"

namespace qv {
namespace {

TEST(RenderQueueOrder, LayerThenOrderThenDepthThenInsertion) {
    struct Case {
        const char* what;
        SortKey first, second; // `first` must be drawn before `second`
    };
    // Rows 1, 2 and 4 set a weaker field against a stronger one: layer 0 with order 50 still comes
    // before layer 1 with order -50.
    const Case cases[] = {
        {"lower layer first, whatever the order", {0, 50, 0}, {1, -50, 0}},
        {"lower layer first, whatever the depth", {0, 0, -10}, {1, 0, 10}},
        {"same layer: lower order first", {2, -1, 0}, {2, 3, 0}},
        {"same order: lower order wins over depth", {2, 0, -5}, {2, 1, 5}},
        {"same layer and order: further (larger z) first", {1, 4, 2}, {1, 4, -1}},
    };
    for (const Case& c : cases) {
        // Adding the pair both ways round rules out a pass that comes from insertion order alone;
        // with true, the command expected last goes in first.
        for (bool addFirstInFront : {false, true}) {
            RenderQueue queue;
            DrawCommand a, b;
            a.color = Color(1, 0, 0);
            b.color = Color(0, 1, 0);
            if (addFirstInFront) {
                queue.Add(c.second, b);
                queue.Add(c.first, a);
            } else {
                queue.Add(c.first, a);
                queue.Add(c.second, b);
            }
            queue.Sort();
            EXPECT_EQ(queue.items()[0].command.color, Color(1, 0, 0)) << c.what;
        }
    }
}

TEST(RenderQueueOrder, EqualKeysKeepTheOrderTheyWereAdded) {
    RenderQueue queue;
    // rect.x records the insertion index, so a sort that is not stable shows up as a number out of
    // place.
    for (int i = 0; i < 20; ++i) {
        DrawCommand command;
        command.rect.x = static_cast<float>(i);
        queue.Add({1, 1, 0}, command);
    }
    queue.Sort();
    for (int i = 0; i < 20; ++i) EXPECT_EQ(queue.items()[i].command.rect.x, i);
}

TEST(RenderSystemCollect, SortsSpriteRenderersByNamedLayerOrderAndDepth) {
    test::RenderTestScene scene;
    // Ten pixels at 10 per unit make the block one unit wide, so its left edge lies at x - 0.5.
    const Sprite* sprite = scene.SolidSprite("block", Color::white());
    struct Placed {
        const char* name;
        const char* layer;
        int order;
        float z;
    };
    // Listed in the expected drawing order, created shuffled.
    const Placed expected[] = {
        {"ground", "Default", 0, 0},         {"far house", "Buildings", 0, 5},
        {"near house", "Buildings", 0, 1},   {"house roof", "Buildings", 2, 9},
        {"spark", "Efects", -3, 0},          {"menu", "GUI", 0, 0},
        {"curtain", "overEverything", 0, 0},
    };
    // The index doubles as world x, which lets each queue item be traced back to its row after
    // sorting.
    for (int index : {4, 0, 6, 2, 5, 1, 3}) {
        const Placed& p = expected[index];
        auto* renderer = scene.AddSprite(p.name, sprite, {static_cast<float>(index), 0, p.z});
        renderer->sortingLayerName = p.layer;
        renderer->sortingOrder = p.order;
    }
    scene.render().RenderFrame();

    const auto& items = scene.render().lastQueue().items();
    // A wrong count must stop the test here, since the loop indexes expected by queue position.
    ASSERT_EQ(items.size(), std::size(expected));
    for (size_t i = 0; i < items.size(); ++i) {
        // Each sprite sits at x = its expected index; its rect starts half a unit left of it.
        EXPECT_FLOAT_EQ(items[i].command.rect.x + 0.5f, static_cast<float>(i)) << expected[i].name;
    }
}

TEST(RenderSystemCollect, SkipsDisabledRenderersInactiveObjectsAndMissingSprites) {
    test::RenderTestScene scene;
    const Sprite* sprite = scene.SolidSprite("block", Color::white());
    scene.AddSprite("shown", sprite, {});
    scene.AddSprite("disabled", sprite, {})->SetEnabled(false);
    scene.AddSprite("inactive", sprite, {})->gameObject().SetActive(false);
    scene.AddSprite("no sprite", nullptr, {});
    // The child stays active itself; only its parent is switched off, and that must hide it too.
    GameObject* parent = GameObject::Create("hidden parent");
    scene.AddSprite("child", sprite, {})->gameObject().SetParent(parent);
    parent->SetActive(false);

    scene.render().RenderFrame();
    EXPECT_EQ(scene.render().lastQueue().size(), 1u);
}

TEST(RenderSystemCollect, UnknownLayerDrawsAsDefaultAndWarnsOnce) {
    test::RenderTestScene scene;
    const Sprite* sprite = scene.SolidSprite("block", Color::white());
    scene.AddSprite("a", sprite, {})->sortingLayerName = "Nowhere";
    scene.AddSprite("b", sprite, {})->sortingLayerName = "Nowhere";
    scene.render().RenderFrame();
    // Two renderers over two frames meet the unknown name four times, yet just one log line may
    // mention it.
    scene.render().RenderFrame();
    for (const RenderItem& item : scene.render().lastQueue().items()) EXPECT_EQ(item.key.layer, 0);
    int warnings = 0;
    for (const std::string& line : scene.log->Texts())
        warnings += line.find("Nowhere") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

TEST(SortingLayersContent, ReadsAnOrderedListAndRefusesBadOnes) {
    SortingLayers layers;
    EXPECT_EQ(layers.names(), SortingLayers::DefaultNames());
    EXPECT_EQ(layers.Find("Efects"), 3);

    ASSERT_TRUE(layers.LoadFromJsonText(R"({"sortingLayers": ["Back", "Default", "Front"]})", "t"));
    EXPECT_EQ(layers.IndexOf("Front"), 2);
    EXPECT_EQ(layers.IndexOf("Back"), 0);

    Engine engine{EngineOptions{.logToStderr = false}};
    // In turn: an empty list, a repeated name, an entry that is not a string, broken JSON, and an
    // object without sortingLayers. The list loaded above carries through all five rounds, so a
    // load that replaced it before failing would show in Find.
    for (const char* bad : {"[]", "[\"A\", \"A\"]", "[1]", "{", "{\"x\": 1}"}) {
        EXPECT_FALSE(layers.LoadFromJsonText(bad, "layers.json")) << bad;
        EXPECT_EQ(layers.Find("Front"), 2) << "a refused list keeps the previous one: " << bad;
    }
}

} // namespace
} // namespace qv
