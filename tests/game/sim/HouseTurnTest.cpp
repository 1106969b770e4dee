#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "game/board/HouseScript.h"
#include "game/board/Tile.h"
#include "game/board/Tileset.h"
#include "game/level/GameManager.h"
#include "game/sim/SimAction.h"
#include "game/sim/Simulator.h"

// A house's deliveries and their undo in the real game scene. The house at (2, 1) needs energy
// then water (its markers in that order); three arcs reach it: from the water at (1, 1), the
// energy at (3, 1) and the water at (2, 0). The house at (4, 3) is never reached, so the level
// stays open for undos.

namespace {

using Json = nlohmann::ordered_json;

class HouseTurnTest : public ::testing::Test {
public:
    void SetUp() override {
        SimOptions options;
        options.assets = QUORVANE_ASSETS;
        options.levelFile = std::string(QUORVANE_TEST_DATA) + "/levels/house_order.json";
        sim = std::make_unique<Simulator>(options);
        std::string error;
        ASSERT_TRUE(sim->Open(error)) << error;
        gm = sim->Manager();
        ASSERT_NE(gm, nullptr);
        Tile* t = gm->tileset->GetTileAt(2, 1, false);
        ASSERT_NE(t, nullptr);
        ASSERT_NE(t->GetHouse(), nullptr);
        house = t->GetHouse()->GetComponent<HouseScript>();
        ASSERT_NE(house, nullptr);
        ASSERT_EQ(house->markers.size(), 2u);
    }

    void Do(const std::string& text) {
        std::string error;
        std::optional<SimAction> action = SimAction::Parse(text, error);
        ASSERT_TRUE(action) << error;
        sim->Perform(*action);
    }

    // What sim prints for the house: its units in the order they came, and whether it is powered.
    Json Printed() const {
        const Json state = sim->State("");
        for (const Json& h : state["houses"])
            if (h["x"] == 2 && h["y"] == 1) return Json{{"received", h["received"]}, {"powered", h["powered"]}};
        return nullptr;
    }
    std::vector<int> Markers() const { return {house->MarkerState(0), house->MarkerState(1)}; }

    std::unique_ptr<Simulator> sim;
    GameManager* gm = nullptr;
    HouseScript* house = nullptr;
};

TEST_F(HouseTurnTest, UnitsAreKeptInTheOrderTheyCameAndUndoTakesBackTheLatest) {
    struct Step {
        const char* action;
        Json printed;
        std::vector<int> markers; // 1 energy met, -1 water met, 0 unmet
    };
    const Step steps[] = {
        {"place 1 1", Json::parse(R"({"received": [-1], "powered": false})"), {0, -1}},
        {"place 3 1", Json::parse(R"({"received": [-1, 1], "powered": true})"), {1, -1}},
        {"place 2 0", Json::parse(R"({"received": [-1, 1, -1], "powered": true})"), {1, -1}},
        {"undo", Json::parse(R"({"received": [-1, 1], "powered": true})"), {1, -1}},
        {"undo", Json::parse(R"({"received": [-1], "powered": false})"), {0, -1}},
        {"place 3 1", Json::parse(R"({"received": [-1, 1], "powered": true})"), {1, -1}},
        {"restart", Json::parse(R"({"received": [], "powered": false})"), {0, 0}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.action);
        ASSERT_NO_FATAL_FAILURE(Do(step.action));
        EXPECT_EQ(Printed(), step.printed);
        EXPECT_EQ(Markers(), step.markers);
        EXPECT_FALSE(sim->State("")["won"].get<bool>());
    }
}

} // namespace
