#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "game/level/GameManager.h"
#include "game/level/PlaceTower.h"
#include "game/scenes/FinalLevelScript.h"
#include "game/sim/SimAction.h"
#include "game/sim/Simulator.h"
#include "tests/support/TempFolder.h"

// What a player sees of the final level's secret ending, drawn from the game's own final level
// with the real catalogue: the ground darkens outward from under the rising pyramid while the
// statues' light runs down into its tip, and nothing of it shows while the ending has not begun.

namespace {

constexpr int kWidth = 640, kHeight = 360;

SimOptions Options(const std::string& scene, const std::string& dataDir, int pictureWidth = 0, int pictureHeight = 0) {
    SimOptions options;
    options.assets = QUORVANE_ASSETS;
    options.scene = scene;
    options.dataDir = dataDir;
    options.pictureWidth = pictureWidth;
    options.pictureHeight = pictureHeight;
    return options;
}

// Finds every easter stone the statues keep watch for, as a player does: in each of its levels,
// the moves whose power reaches the stone.
void FindEveryEasterStone(const std::string& dataDir) {
    const std::pair<const char*, const char*> finds[] = {
        {"LVL3", "place 2 1; place 2 2"}, {"LVL6", "place 2 1; place 1 2"}, {"LVL9", "place 0 0"}, {"LVL13", "place 4 0"}};
    for (const auto& [scene, moves] : finds) {
        Simulator sim(Options(scene, dataDir));
        std::string error;
        ASSERT_TRUE(sim.Open(error)) << error;
        auto actions = SimAction::ParseList(moves, error);
        ASSERT_TRUE(actions) << error;
        for (const SimAction& action : *actions) sim.Perform(action);
    }
}

// The mean brightness (0 to 255) and colour of a small square of the picture around a world point.
struct Patch {
    double luma = 0, red = 0, blue = 0;
};
Patch PatchAt(const qv::Image& picture, qv::Vec3 world) {
    const qv::Vec2 at = qv::Camera::main()->WorldToScreenPoint(world, {float(kWidth), float(kHeight)});
    Patch p;
    int n = 0;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
            const qv::Color c = picture.GetPixel(int(at.x) + dx, int(at.y) + dy);
            p.red += c.r * 255;
            p.blue += c.b * 255;
            p.luma += (0.3 * c.r + 0.59 * c.g + 0.11 * c.b) * 255;
            ++n;
        }
    p.luma /= n;
    p.red /= n;
    p.blue /= n;
    return p;
}

// The final level opened with the progress of `dataDir`, drawn offscreen.
class FinalLevel {
public:
    explicit FinalLevel(const std::string& dataDir) : sim_(Options("FINAL", dataDir, kWidth, kHeight)) {
        std::string error;
        opened_ = sim_.Open(error);
        EXPECT_TRUE(opened_) << error;
        script_ = qv::GameObject::FindObjectOfType<FinalLevelScript>();
        EXPECT_TRUE(script_) << "the final level has its script";
    }
    bool ready() const { return opened_ && script_; }
    bool done() const {
        const auto* animator = script_->gameObject().GetComponent<qv::Animator>();
        return animator && animator->GetBool("done");
    }
    // The first tower placed, then the second on the switch's row: its power reaches the switch.
    // Returns once the switch has had its chance to start the ending (it does 0.1 s after power).
    void PowerTheSwitch() {
        std::string error;
        auto first = SimAction::ParseList("place 1 0", error);
        ASSERT_TRUE(first) << error;
        sim_.Perform(first->front());
        PlaceTower(1, 2).Execute(*GameManager::instance);
        for (int frame = 0; frame < 120 && !done(); ++frame) sim_.StepFrame();
    }
    void Run(double seconds) { sim_.RunFor(seconds); }
    qv::Image Picture() {
        qv::Image picture;
        EXPECT_TRUE(sim_.Picture(picture));
        return picture;
    }

private:
    Simulator sim_;
    bool opened_ = false;
    FinalLevelScript* script_ = nullptr;
};

// An empty tile beside the pyramid's place, an empty corner tile far from it, and the point just
// above the pyramid's tip where the light gathers.
const qv::Vec3 kNearTile{1.3f, -0.7f, 0}, kFarTile{2.5f, 1.7f, 0}, kTip{0.1f, -1.4f, 0};

TEST(SecretEndingLookTest, TheGroundDarkensOutwardFromThePyramidAndTheStatuesLightGathersAtItsTip) {
    qv::test::TempFolder data("qv-final-look");
    FindEveryEasterStone(data.path());
    FinalLevel level(data.path());
    ASSERT_TRUE(level.ready());
    const qv::Image before = level.Picture();
    const Patch near0 = PatchAt(before, kNearTile), far0 = PatchAt(before, kFarTile), tip0 = PatchAt(before, kTip);
    EXPECT_FALSE(level.done());

    level.PowerTheSwitch();
    ASSERT_TRUE(level.done()) << "the powered switch starts the ending with every statue lit";

    // Halfway up: the dark has spread over the tiles beside the pyramid, not yet to the corner.
    level.Run(1.5);
    const qv::Image rising = level.Picture();
    EXPECT_LT(PatchAt(rising, kNearTile).luma, 0.65 * near0.luma);
    EXPECT_GT(PatchAt(rising, kFarTile).luma, 0.9 * far0.luma);

    // As the pyramid comes to rest, before the white: the whole ground is dark, the tip is lit.
    level.Run(1.85);
    const qv::Image risen = level.Picture();
    EXPECT_LT(PatchAt(risen, kNearTile).luma, 0.65 * near0.luma);
    EXPECT_LT(PatchAt(risen, kFarTile).luma, 0.65 * far0.luma);
    const Patch tip = PatchAt(risen, kTip);
    EXPECT_GT(tip.luma, 2 * tip0.luma) << "the light gathers above the pyramid's tip";
    EXPECT_GT(tip.red, tip.blue + 60) << "in the statues' warm amber";
}

TEST(SecretEndingLookTest, WithoutEveryStoneTheSwitchOnlyLightsAndTheGroundStaysAsItWas) {
    qv::test::TempFolder data("qv-final-look-none");
    FinalLevel level(data.path());
    ASSERT_TRUE(level.ready());
    const qv::Image before = level.Picture();
    level.PowerTheSwitch();
    EXPECT_FALSE(level.done());
    level.Run(3.35);
    const qv::Image after = level.Picture();
    for (const qv::Vec3& at : {kNearTile, kFarTile, kTip}) {
        const double was = PatchAt(before, at).luma, is = PatchAt(after, at).luma;
        EXPECT_NEAR(is, was, 0.1 * was) << "at (" << at.x << ", " << at.y << ")";
    }
}

} // namespace
