#include <algorithm>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/GameContent.h"
#include "game/controls/EventTriggerProxy.h"
#include "game/controls/FlareScript.h"
#include "game/level/GameManager.h"
#include "game/sim/Simulator.h"
#include "tests/support/QuietEngine.h"

// The tower button's flare: a glint that slides down over the gate's window, jumps back and
// flashes, at most fourteen times each time the flare is shown.

namespace {

constexpr float kFrame = 1.0f / 60;

struct Sample {
    float lowestY;
    float highestMix;
};

// Steps `seconds` of frames and notes how far the flare slid and how bright it flashed.
Sample Watch(qv::Engine& engine, FlareScript& flare, double seconds) {
    Sample s{flare.transform().localPosition().y, 0};
    for (double t = 0; t < seconds; t += kFrame) {
        engine.Step(kFrame);
        s.lowestY = std::min(s.lowestY, flare.transform().localPosition().y);
        s.highestMix = std::max(s.highestMix, flare.mix);
    }
    return s;
}

TEST(FlareTest, TheGatesFlareGlintsWhileATowerWaitsThenRestsAfterFourteen) {
    SimOptions options;
    options.assets = QUORVANE_ASSETS;
    options.scene = "LVL1";
    Simulator sim(options);
    std::string error;
    ASSERT_TRUE(sim.Open(error)) << error;
    EventTriggerProxy* button = sim.Manager()->towerButton.get();
    ASSERT_TRUE(button && button->flareObject);
    FlareScript* flare = button->flareObject->GetComponent<FlareScript>();
    ASSERT_TRUE(flare) << "the game scene's tower gate carries the flare behaviour";
    // The button shows its flare in the frame after the cover opened; the flare starts a frame later.
    sim.engine().Step(kFrame);
    sim.engine().Step(kFrame);
    ASSERT_TRUE(flare->gameObject().activeInHierarchy()) << "shown while the tower waits";
    const float rest = flare->cachedPosition.y;
    qv::Material* material = flare->targetMaterial();
    ASSERT_TRUE(material) << "the glint flashes its own sprite";

    Sample first = Watch(sim.engine(), *flare, 2.5);
    EXPECT_NEAR(first.lowestY, rest + flare->moveYBy, 0.05f) << "one slide of moveYBy";
    EXPECT_GT(first.highestMix, 0.9f) << "then the flash";
    EXPECT_GE(flare->repeatTimer, 1);

    std::string parseError;
    auto wait = SimAction::Parse("wait 20", parseError);
    ASSERT_TRUE(wait);
    sim.Perform(*wait);
    EXPECT_GT(flare->repeatTimer, FlareScript::MAX_GLINTS);
    Sample late = Watch(sim.engine(), *flare, 2.5);
    EXPECT_FLOAT_EQ(late.lowestY, rest) << "no glint after the fourteenth";
    EXPECT_FLOAT_EQ(late.highestMix, 0);
    EXPECT_FLOAT_EQ(material->GetFloat("_FlashMix"), 0);
}

TEST(FlareTest, OnAnInterfaceImageTheFlashImageFadesInAndOut) {
    auto engine = qv::test::MakeQuietEngine();
    ASSERT_TRUE(GameContent::Prepare(*engine, QUORVANE_ASSETS));
    qv::GameObject* canvas = qv::GameObject::Create("Canvas");
    canvas->AddComponent<qv::Canvas>();
    qv::GameObject* button = qv::GameObject::Create("Button", canvas);
    button->AddComponent<qv::RectTransform>();
    button->AddComponent<qv::UiImage>();
    qv::GameObject* shine = qv::GameObject::Create("Shine", button);
    shine->AddComponent<qv::RectTransform>();
    qv::UiImage* shineImage = shine->AddComponent<qv::UiImage>();
    qv::GameObject* flareObject = qv::GameObject::Create("Flare", button);
    FlareScript* flare = flareObject->AddComponent<FlareScript>();
    flare->flash = shineImage;

    engine->Step(kFrame);
    EXPECT_TRUE(flare->isImage);
    EXPECT_FLOAT_EQ(shineImage->color().a, 0) << "the flash image starts clear";
    // The first glint starts after 1 / 0.9 s, slides for 0.7 s and flashes for 0.6 s.
    float brightest = 0;
    for (double t = 0; t < 2.45; t += kFrame) {
        engine->Step(kFrame);
        brightest = std::max(brightest, shineImage->color().a);
    }
    EXPECT_GT(brightest, 0.9f);
    EXPECT_LT(shineImage->color().a, 0.05f);
    EXPECT_EQ(flare->targetMaterial(), nullptr);
}

} // namespace
