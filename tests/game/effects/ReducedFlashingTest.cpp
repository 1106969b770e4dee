#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "game/controls/CameraFit.h"
#include "game/controls/ReducedFlashing.h"
#include "game/controls/ReducedFlashingSwitch.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSelectMenu.h"
#include "game/level/PlaceTower.h"
#include "tests/support/GameRun.h"
#include "tests/support/TempFolder.h"

// The "reduced flashing" choice through the whole game: the options window's switch, kept across
// a restart, flash overlays drawn by the real renderer at under half strength and the camera's
// shake on a placement reaching a fraction as far.

namespace {

class ReducedFlashingTest : public ::testing::Test {
protected:
    ReducedFlashingSwitch* Switch() {
        qv::GameObject* options = LevelSelectMenu::instance->optionsMenu.get();
        auto switches = options->GetComponentsInChildren<ReducedFlashingSwitch>(true);
        if (switches.size() != 1) {
            ADD_FAILURE() << "the options window holds " << switches.size() << " flashing switches";
            return nullptr;
        }
        return switches.front();
    }
    const qv::Sprite* Shown() { return Switch()->gameObject().GetComponent<qv::UiImage>()->sprite(); }
    void OpenOptions() {
        LevelSelectMenu::instance->ShowOptions();
        game.Run(0.5);
    }
    void PressSwitch() {
        ReducedFlashingSwitch* button = Switch();
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->gameObject().GetComponent<qv::Button>()->Press());
    }

    // The frame drawn now, without moving time on.
    qv::Image Draw() {
        auto& render = game.engine->System<qv::RenderSystem>();
        render.RenderFrame();
        return render.backend()->ReadPixels();
    }
    static double Difference(const qv::Image& a, const qv::Image& b) {
        double sum = 0;
        for (size_t i = 0; i < a.rgba.size(); i += 4)
            for (size_t c = 0; c < 3; ++c) sum += std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c]));
        return sum;
    }

    static float RestX(qv::Camera& camera) {
        auto* fit = camera.gameObject().GetComponent<CameraFit>();
        return fit ? fit->RestPosition().x : 0;
    }
    // The farthest the camera strays from its rest over two seconds after the first tower of
    // the first level is placed.
    float ShakeOfAPlacement() {
        GameManager* gm = GameManager::instance.get();
        const PlaceTower move{2, 1};
        EXPECT_TRUE(game.runner->RunUntil([&] { return move.Check(*gm) == PlaceTower::Refusal::None; }, 10));
        EXPECT_EQ(move.Execute(*gm), PlaceTower::Refusal::None);
        float farthest = 0;
        for (int frame = 0; frame < 120; ++frame) {
            game.Frame();
            if (qv::Camera* camera = qv::Camera::main())
                farthest = std::max(farthest, std::abs(camera->transform().position().x - RestX(*camera)));
        }
        return farthest;
    }

    qv::test::TempFolder data{"qv-reduced-flashing"};
    qv::test::GameRun game;
};

TEST_F(ReducedFlashingTest, TheOptionsSwitchIsKeptAcrossARestartOfTheGame) {
    ASSERT_TRUE(game.Start(data.path()));
    auto& render = game.engine->System<qv::RenderSystem>();
    EXPECT_FALSE(ReducedFlashing::IsOn()) << "a first start flashes fully";
    OpenOptions();
    ASSERT_NE(Switch(), nullptr);
    EXPECT_EQ(Shown(), Switch()->full);
    PressSwitch();
    EXPECT_TRUE(ReducedFlashing::IsOn());
    EXPECT_EQ(Shown(), Switch()->reduced);
    EXPECT_FLOAT_EQ(render.flashStrength(), ReducedFlashing::FLASH_STRENGTH);
    game.Stop();

    ASSERT_TRUE(game.Start(data.path()));
    EXPECT_TRUE(ReducedFlashing::IsOn());
    OpenOptions();
    EXPECT_EQ(Shown(), Switch()->reduced);
    PressSwitch();
    EXPECT_FALSE(ReducedFlashing::IsOn());
    EXPECT_EQ(Shown(), Switch()->full);
    EXPECT_FLOAT_EQ(game.engine->System<qv::RenderSystem>().flashStrength(), 1.0f);
    EXPECT_FLOAT_EQ(ReducedFlashing::ShakeScale(), 1.0f);
}

// A house flashed fully white changes the picture; with reduced flashing the same flash changes
// it by less than half as much, and the picture without a flash stays as it was.
TEST_F(ReducedFlashingTest, FlashOverlaysAreDrawnAtLessThanHalfStrength) {
    ASSERT_TRUE(game.Start(data.path()));
    auto backend = qv::OffscreenBackend::Create(640, 360);
    ASSERT_NE(backend, nullptr);
    game.engine->System<qv::RenderSystem>().SetBackend(std::move(backend));
    game.Run(4); // the year splash has gone
    qv::GameObject* house = qv::GameObject::FindWithTag("House");
    ASSERT_NE(house, nullptr);
    auto* sprite = house->GetComponentInChildren<qv::SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);

    const qv::Image calm = Draw();
    sprite->material().SetColor("_FlashColor", qv::Color::white());
    sprite->material().SetFloat("_FlashMix", 1);
    const double full = Difference(calm, Draw());
    ASSERT_GT(full, 0) << "the flash shows at all";

    ReducedFlashing::Set(true);
    const double soft = Difference(calm, Draw());
    EXPECT_GT(soft, 0) << "a reduced flash still shows";
    EXPECT_LT(soft, 0.5 * full);

    sprite->material().SetFloat("_FlashMix", 0);
    EXPECT_EQ(Difference(calm, Draw()), 0) << "nothing but the flash is softened";
}

TEST_F(ReducedFlashingTest, APlacementShakesTheCameraLess) {
    ASSERT_TRUE(game.Start(data.path()));
    const float full = ShakeOfAPlacement();
    ASSERT_GT(full, 0.01f) << "a placement shakes the screen";
    game.Stop();

    ASSERT_TRUE(game.Start(data.path()));
    ReducedFlashing::Set(true);
    const float soft = ShakeOfAPlacement();
    EXPECT_GT(soft, 0);
    EXPECT_LE(soft, full * ReducedFlashing::SHAKE_SCALE * 1.01f);
}

} // namespace
