#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/board/HouseScript.h"
#include "game/board/RocketScript.h"
#include "game/board/Tile.h"
#include "game/board/Tileset.h"
#include "game/level/GameManager.h"
#include "game/level/PlaceTower.h"
#include "game/sim/Simulator.h"
#include "tests/support/PerformActions.h"

// The shipped rocket level, LVL14, played in the game scene with the real catalogue: its one
// house is the rocket, which stands without need markers, fires its exhaust and lifts off when
// the level is won while the board shakes, and the fake ending follows.

namespace {

struct RocketRun {
    Simulator sim;
    bool opened = false;
    RocketRun() : sim(Options()) {
        std::string error;
        opened = sim.Open(error);
        EXPECT_TRUE(opened) << error;
    }
    static SimOptions Options() {
        SimOptions options;
        options.assets = QUORVANE_ASSETS;
        options.scene = "LVL14";
        return options;
    }
    void Do(const std::string& text) { PerformActions(sim, text); }
    RocketScript* Rocket() {
        Tile* tile = sim.Manager()->tileset->GetTileAt(1, 3, false);
        return tile ? tile->gameObject().GetComponentInChildren<RocketScript>() : nullptr;
    }
    std::string Scene() const { return sim.State("")["scene"].get<std::string>(); }
};

// The level's own stored win, so the test follows the level as it is shipped.
std::string StoredSolution() {
    std::ifstream in(std::string(QUORVANE_ASSETS) + "/solutions/LVL14.json");
    nlohmann::json stored = nlohmann::json::parse(in, nullptr, false);
    return stored.is_object() ? stored.value("actions", "") : "";
}

TEST(RocketLevelTest, WinningTheRocketLevelLaunchesTheRocketShakesTheBoardAndShowsTheFakeEnding) {
    RocketRun run;
    ASSERT_TRUE(run.opened);
    RocketScript* rocket = run.Rocket();
    ASSERT_NE(rocket, nullptr) << "LVL14's house on (1, 3) is the rocket";
    ASSERT_TRUE(rocket->exhaust && rocket->shadow);
    EXPECT_FALSE(rocket->exhaust->activeSelf());
    EXPECT_TRUE(rocket->shadow->activeSelf());
    auto* house = rocket->gameObject().GetComponent<HouseScript>();
    ASSERT_NE(house, nullptr);
    ASSERT_FALSE(house->markers.empty());
    for (const auto& marker : house->markers)
        EXPECT_FALSE(marker && marker->activeSelf()) << "the level before the fake ending shows no need markers";

    // The stored win, its last placement made through the move command so that the frames
    // from the win on are watched one by one.
    const std::string solution = StoredSolution();
    const size_t last = solution.rfind("place ");
    ASSERT_NE(last, std::string::npos);
    if (last > 0) run.Do(solution.substr(0, last));
    int x = -1, y = -1;
    ASSERT_EQ(std::sscanf(solution.c_str() + last, "place %d %d", &x, &y), 2);
    GameManager* gm = run.sim.Manager();
    const PlaceTower move{x, y};
    ASSERT_EQ(move.Execute(*gm), PlaceTower::Refusal::None);
    for (int frame = 0; frame < 600 && !gm->tintShown; ++frame) run.sim.StepFrame();
    ASSERT_TRUE(gm->tintShown) << "the stored solution wins";
    qv::GameObject* board = &gm->tileset->gameObject();
    const qv::Vec3 boardRest = board->transform().position();

    // Within the houses' win animations the rocket fires; it rests two seconds on the pad, then
    // climbs, while the board shakes from two seconds after the win.
    double fired = -1;
    for (int frame = 0; frame < 150 && fired < 0; ++frame) {
        if (rocket->exhaust->activeSelf()) fired = frame / 60.0;
        else run.sim.StepFrame();
    }
    ASSERT_GE(fired, 0) << "the exhaust never fired";
    EXPECT_FALSE(rocket->shadow->activeSelf()) << "the shadow goes as the rocket fires";
    const float pad = rocket->transform().localPosition().y;
    run.sim.RunFor(1.8);
    EXPECT_NEAR(rocket->transform().localPosition().y, pad, 1e-4) << "still on the pad";
    float farthest = 0;
    for (int frame = 0; frame < 90; ++frame) {
        run.sim.StepFrame();
        const qv::Vec3 at = board->transform().position();
        farthest = std::max(farthest, std::hypot(at.x - boardRest.x, at.y - boardRest.y));
    }
    EXPECT_GT(rocket->transform().localPosition().y, pad + 0.05f) << "the rocket climbs";
    EXPECT_GT(farthest, 0.02f) << "the board shakes";

    run.sim.RunFor(4);
    EXPECT_EQ(run.Scene(), "FAKEEND");
}

} // namespace
