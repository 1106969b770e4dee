#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/board/DestroyOnDone.h"
#include "game/board/Tileset.h"
#include "game/board/WarpSwitch.h"
#include "game/controls/CameraFit.h"
#include "game/controls/ReducedFlashing.h"
#include "game/level/GameManager.h"
#include "game/sim/Simulator.h"

// The warp switch of LVL4 in the game scene: when it comes onto the board it rises out of the
// ground, its own animation holding "waitForSpawn" while it climbs and, as it lands, kicking up
// the dust, squeezing the switch and shaking the screen, softened by reduced flashing.

namespace {

struct Rise {
    bool waited = false;      // "waitForSpawn" was held during the rise
    int dust = 0;             // dust effects made under the switch, where the feet land
    float squeezed = 0;       // farthest the switch's scale strayed from 1
    float shaken = 0;         // farthest the camera strayed from its rest
    bool settledIdle = false; // ends idle with "waitForSpawn" let go
};

class WarpSwitchRiseTest : public ::testing::Test {
protected:
    void SetUp() override {
        SimOptions options;
        options.assets = QUORVANE_ASSETS;
        options.scene = "LVL4";
        sim = std::make_unique<Simulator>(options);
        std::string error;
        ASSERT_TRUE(sim->Open(error)) << error;
        warpSwitch = sim->Manager()->tileset->gameObject().GetComponentInChildren<WarpSwitch>();
        ASSERT_NE(warpSwitch, nullptr) << "LVL4 holds a warp switch";
        animator = warpSwitch->gameObject().GetComponent<qv::Animator>();
        ASSERT_NE(animator, nullptr);
    }
    void TearDown() override { ReducedFlashing::Set(false); }

    static int DustUnder(qv::GameObject& parent) {
        int count = 0;
        for (qv::GameObject* child : parent.children()) {
            const qv::Vec3 at = child->transform().localPosition();
            count += child->GetComponent<DestroyOnDone>() && std::abs(at.x + 0.01f) < 1e-4f && std::abs(at.y - 0.05f) < 1e-4f;
        }
        return count;
    }

    // The switch comes onto the board again, as the cut-scene that unlocks the switches brings it,
    // and rises; watched frame by frame for two seconds.
    Rise WatchARise() {
        Rise rise;
        qv::GameObject& object = warpSwitch->gameObject();
        object.SetActive(false);
        object.SetActive(true);
        for (int frame = 0; frame < 120; ++frame) {
            sim->StepFrame();
            rise.waited = rise.waited || animator->GetBool("waitForSpawn");
            rise.dust = std::max(rise.dust, DustUnder(object));
            const qv::Vec3 scale = object.transform().localScale();
            rise.squeezed = std::max({rise.squeezed, std::abs(scale.x - 1), std::abs(scale.y - 1)});
            if (qv::Camera* camera = qv::Camera::main()) {
                auto* fit = camera->gameObject().GetComponent<CameraFit>();
                const qv::Vec2 rest = fit ? fit->RestPosition() : qv::Vec2{0, 0};
                rise.shaken = std::max(rise.shaken, std::abs(camera->transform().position().x - rest.x));
            }
        }
        rise.settledIdle = animator->IsInState("Idle") && !animator->GetBool("waitForSpawn");
        return rise;
    }

    std::unique_ptr<Simulator> sim;
    WarpSwitch* warpSwitch = nullptr;
    qv::Animator* animator = nullptr;
};

TEST_F(WarpSwitchRiseTest, TheSwitchRisesHoldingItsWaitThenLandsInADustCloudWithASqueezeAndAShake) {
    EXPECT_TRUE(animator->IsInState("Idle")) << "the rise as the level opened is over before the first tower";
    const Rise rise = WatchARise();
    EXPECT_TRUE(rise.waited);
    EXPECT_EQ(rise.dust, 1) << "one dust cloud, made where the switch lands";
    EXPECT_GT(rise.squeezed, 0.05f);
    EXPECT_NEAR(rise.shaken, WarpSwitch::kDustShake * 0.65f, 0.01f) << "the landing's shake, decaying from its first frame";
    EXPECT_TRUE(rise.settledIdle);
    EXPECT_EQ(DustUnder(warpSwitch->gameObject()), 0) << "the dust clears itself";
}

TEST_F(WarpSwitchRiseTest, ReducedFlashingSoftensTheLandingsShakeLikeEveryOther) {
    const float full = WatchARise().shaken;
    ReducedFlashing::Set(true);
    const Rise soft = WatchARise();
    EXPECT_EQ(soft.dust, 1);
    ASSERT_GT(full, 0);
    EXPECT_NEAR(soft.shaken / full, ReducedFlashing::SHAKE_SCALE, 0.05f);
}

} // namespace
