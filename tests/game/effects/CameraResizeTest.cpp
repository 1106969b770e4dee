/*
 * Checks how CameraResize fits the camera, the GUI canvas, the left panel and the notch mask to a
 * screen. The results are read straight after the component's object is activated, with no frame
 * stepped, so screen size, safe area and TV flag must be set before that. A table covers phones, a
 * tablet and TV boxes, and two more tests cover a left notch and unset panel references.
 */
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/controls/CameraResize.h"
#include "tests/game/effects/EffectsTestKit.h"

namespace {

class Resize : public EffectsTest {
public:
    void SetUp() override {
        EffectsTest::SetUp();
        qv::GameObject* cam = qv::GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        camera = cam->AddComponent<qv::Camera>();
        canvas = qv::GameObject::Create("Gui")->AddComponent<qv::Canvas>();
        canvas->transform().SetPosition({0, 0, 5});
        panel = qv::GameObject::Create("Left");
        notch = qv::GameObject::Create("Notch");
    }
    // The object stays inactive until its three references are set, because activation is what
    // starts the fitting. Calling it again adds another Resize object, while camera, canvas, panel
    // and notch are shared and simply get refitted.
    CameraResize* Make(int w, int h) {
        qv::Screen::SetSize(w, h);
        qv::GameObject* o = qv::GameObject::Create("Resize");
        o->SetActive(false);
        auto* resize = o->AddComponent<CameraResize>();
        resize->guiCanvas = canvas;
        resize->leftPanel = panel;
        resize->notchMask = notch;
        o->SetActive(true);
        return resize;
    }
    qv::Camera* camera = nullptr;
    qv::Canvas* canvas = nullptr;
    qv::GameObject* panel = nullptr;
    qv::GameObject* notch = nullptr;
};

TEST_F(Resize, FitsCameraAndPanelsToTheScreen) {
    struct Case {
        int w, h;
        bool tv;
        float halfHeight, canvasX, canvasY, worldWidth;
    };
    // Width follows from height and aspect: 2400x1080 with a view 6 units high gives 6 * 2400 /
    // 1080 = 13.333. The same height at 1024x768 would give only 8 units, so 9 is kept and the
    // height becomes 9 * 768 / 1024 = 6.75, half of it 3.375.
    const Case cases[] = {
        {2400, 1080, false, 3.0f, 4.69f, 0.01f, 13.333f},     // a wide phone: height decides
        {1024, 768, false, 3.375f, 2.52f, 0.01f, 9.0f},       // a tablet: the 3:2 design width decides
        {1920, 1080, true, 4.15f, 5.40f, 0.01f, 14.756f},     // a TV box: the upper bound
        {1280, 720, true, 3.6f, 4.42f, 0.01f, 12.8f},
        {800, 500, false, 3.0f, 2.82f, 0.0f, 9.6f},            // below 600 pixels high
        {3840, 2000, false, 3.0f, 3.78f, 0.02f, 11.52f},       // 1800 to 2999 pixels high
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << (c.tv ? " TV" : ""));
        AndroidTvChecker::isTv = c.tv;
        CameraResize* resize = Make(c.w, c.h);
        EXPECT_NEAR(camera->orthographicSize, c.halfHeight, 1e-4f);
        EXPECT_NEAR(resize->heiY, 2 * c.halfHeight, 1e-4f);
        EXPECT_NEAR(resize->widX, c.worldWidth, 2e-3f);
        const qv::Vec3 at = canvas->transform().position();
        EXPECT_NEAR(at.x, c.canvasX, 1e-4f);
        EXPECT_NEAR(at.y, c.canvasY, 1e-4f);
        EXPECT_FLOAT_EQ(at.z, 5.0f);
        EXPECT_FALSE(notch->activeSelf());
        // The widest view in the table is 14.756, half of it 7.378, so r is 0 in these cases. The
        // tablet's panel is then expected at 0.2 - 4.5 = -4.3.
        const float r = resize->widX / 2 > 7.5f ? 0.9f : 0.0f;
        EXPECT_NEAR(panel->transform().position().x, r + 0.2f - resize->widX / 2, 1e-4f);
        EXPECT_NEAR(panel->transform().position().y, c.canvasY + 1, 1e-4f);
    }
}

TEST_F(Resize, ANotchOnTheLeftShowsTheMaskAndMovesThePanelClear) {
    AndroidTvChecker::isTv = false;
    qv::Screen::SetSize(2400, 1080);
    // The inset is on the left only: 80 + 2320 reaches the full width of 2400.
    engine->screen.safeArea = {80, 0, 2320, 1080};
    qv::GameObject* o = qv::GameObject::Create("Resize");
    o->SetActive(false);
    auto* resize = o->AddComponent<CameraResize>();
    resize->guiCanvas = canvas;
    resize->leftPanel = panel;
    resize->notchMask = notch;
    o->SetActive(true);
    EXPECT_TRUE(notch->activeSelf());
    // 55 screen pixels at 1080 pixels for 6 world units.
    EXPECT_NEAR(panel->transform().position().x, 55.0f * 6 / 1080 + 0.2f - resize->widX / 2, 1e-3f);
}

TEST_F(Resize, DoesNothingWithoutItsPanels) {
    qv::Screen::SetSize(1024, 768);
    // The tablet size would fit to 3.375, so a 7 that is still there proves the camera was not
    // touched.
    camera->orthographicSize = 7;
    qv::GameObject* o = qv::GameObject::Create("Resize");
    o->SetActive(false);
    auto* resize = o->AddComponent<CameraResize>();
    resize->guiCanvas = canvas;
    o->SetActive(true);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 7.0f);
    EXPECT_FLOAT_EQ(resize->widX, 0.0f);
}

} // namespace
