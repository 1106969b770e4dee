/*
 * Checks how a canvas turns its units into pixels, how rects follow from anchors, and what reaches
 * the render queue. Positions and sizes are given in canvas units, and the screen size set at the
 * start of a test fixes the scale, 1.2 or 2 pixels per unit here. Text is the special case: it is
 * laid out directly in pixels, so its layout has to know the scale.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Text.h"

namespace qv {
namespace {

using test::UiFixture;

class CanvasTest : public UiFixture {};

TEST_F(CanvasTest, ScreenSpaceIs600UnitsHighScaledToTheScreen) {
    Screen::SetSize(1280, 720);
    // The height sets the scale: 720 / 600 = 1.2. The width in units then follows from the
    // screen's shape, 1280 / 1.2 or about 1066.7.
    EXPECT_FLOAT_EQ(canvas->PixelsPerUnit(CurrentScreenSize()), 1.2f);
    EXPECT_FLOAT_EQ(canvas->size().y, 600);
    EXPECT_NEAR(canvas->size().x, 1280 / 1.2f, 1e-3);
    Rect onScreen = canvas->CanvasToScreen({100, 50, 10, 20}, CurrentScreenSize());
    EXPECT_NEAR(onScreen.x, 120, 1e-3);
    EXPECT_NEAR(onScreen.y, 60, 1e-3);
    EXPECT_NEAR(onScreen.width, 12, 1e-3);
    EXPECT_NEAR(onScreen.height, 24, 1e-3);
    Vec2 back = canvas->ScreenToCanvas({120, 60}, CurrentScreenSize());
    EXPECT_NEAR(back.x, 100, 1e-4);
    EXPECT_NEAR(back.y, 50, 1e-4);
}

TEST_F(CanvasTest, RectTransformAnchorsPivotAndNesting) {
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, position, size;
        Rect expected; // inside a parent at (100, 100) of 400 x 200
    };
    // The size is added to the span between the anchors, and the position moves the pivot away
    // from them; y grows downwards. BottomRightPivot: the anchor is (500, 300), the offset puts
    // the pivot at (490, 290), and taking off 40 x 20 gives (450, 270). StretchedWithInset: the
    // span 400 x 200 less 20 each way gives 380 x 180, centred at (110, 110).
    const Case cases[] = {
        {"PinnedCentre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 20}, {280, 190, 40, 20}},
        {"PinnedTopLeft", {0, 0}, {0, 0}, {0, 0}, {10, 5}, {40, 20}, {110, 105, 40, 20}},
        {"BottomRightPivot", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {40, 20}, {450, 270, 40, 20}},
        {"StretchedWithInset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {110, 110, 380, 180}},
        {"StretchedAcross", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}, {100, 270, 400, 30}},
    };
    GameObject* parent = Element("Parent", {100, 100, 400, 200});
    for (const Case& c : cases) {
        GameObject* child = Element(c.name, {}, parent);
        auto* rect = child->GetComponent<RectTransform>();
        rect->anchorMin = c.anchorMin;
        rect->anchorMax = c.anchorMax;
        rect->pivot = c.pivot;
        rect->anchoredPosition = c.position;
        rect->sizeDelta = c.size;
        // The rect follows the fields just set, with no update call in between.
        EXPECT_EQ(rect->CanvasRect(), c.expected) << c.name;
    }
}

TEST_F(CanvasTest, ObjectsWithoutRectTransformTakeTheirParentsRect) {
    GameObject* parent = Element("Parent", {100, 100, 400, 200});
    GameObject* plain = GameObject::Create("Plain", parent);
    EXPECT_EQ(CanvasRectOf(*plain), (Rect{100, 100, 400, 200}));
    EXPECT_EQ(CanvasRectOf(*canvasObject), canvas->rect());
}

TEST_F(CanvasTest, DrawsGraphicsInHierarchyOrderInItsLayerScaledToPixels) {
    Screen::SetSize(1600, 1200); // two pixels per canvas unit
    auto& render = engine.System<RenderSystem>();
    render.SetBackend(std::make_unique<NullBackend>(Vec2{1600, 1200}));
    canvas->sortingOrder = 3;
    UiImage* back = ImageAt("Back", {0, 0, 100, 100});
    back->SetColor(Color(1, 0, 0));
    UiImage* front = ImageAt("Front", {10, 10, 20, 20});
    front->SetColor(Color(0, 1, 0));
    // An inactive object adds nothing to the queue, so four images give three items.
    ImageAt("Hidden", {0, 0, 5, 5})->gameObject().SetActive(false);
    GameObject* nested = GameObject::Create("Nested canvas", canvasObject);
    nested->AddComponent<Canvas>()->sortingOrder = -1;
    ImageAt("Under nested", {0, 0, 5, 5}, nested)->SetColor(Color(0, 0, 1));

    render.RenderFrame();
    const auto& items = render.lastQueue().items();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].command.color, Color(0, 0, 1)); // the nested canvas sorts below
    EXPECT_EQ(items[1].command.color, Color(1, 0, 0));
    EXPECT_EQ(items[2].command.color, Color(0, 1, 0));
    EXPECT_EQ(items[2].command.space, DrawSpace::Screen);
    // Front's canvas rect (10, 10, 20, 20) at two pixels per unit.
    EXPECT_EQ(items[2].command.rect, (Rect{20, 20, 40, 40}));
    EXPECT_EQ(items[2].key.order, 3);
    EXPECT_EQ(items[2].key.layer, render.sortingLayers().IndexOf("GUI"));
}

TEST_F(CanvasTest, TextLaysOutAtTheScreenScaleAndFadesWithoutRebuilding) {
    Screen::SetSize(1600, 1200);
    Text* text = Element("Label", {0, 0, 300, 50})->AddComponent<Text>();
    text->SetText("Play");
    text->fontSize = 20;
    CanvasDrawList list;
    // The draw list carries the scale to the text, which turns font size 20 into 40 and the rect's
    // width of 300 into 600.
    list.pixelsPerUnit = canvas->PixelsPerUnit(CurrentScreenSize());
    text->AddQuads(list);
    ASSERT_EQ(list.quads.size(), 1u);
    EXPECT_EQ(text->layout().lines.at(0).runs.at(0).style.size, 40);
    EXPECT_EQ(text->layout().width, 600); // wrapped to the rect, in pixels
    int builds = text->rebuildCount();

    // Colour belongs to the quad and not to the layout, so a fade must leave the rebuild count
    // alone.
    text->SetColor(Color(1, 1, 1, 0.25f));
    // Emptied so that the quad read below comes from the second call.
    list.quads.clear();
    text->AddQuads(list);
    EXPECT_EQ(text->rebuildCount(), builds);
    EXPECT_FLOAT_EQ(list.quads.at(0).color.a, 0.25f);

    // An explicit rebuild counts even though neither text nor size has changed.
    text->Rebuild();
    EXPECT_EQ(text->rebuildCount(), builds + 1);
}

} // namespace
} // namespace qv
