#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/sim/Simulator.h"

// What the board build does, seen through the real game scene: a pre-placed arc at (0, 0)
// reaches the mine at (1, 0), which fires its own pattern at once while the board is built.

namespace {

using Json = nlohmann::ordered_json;

std::vector<Json> Trace(const std::string& actions, bool fixedStep) {
    SimOptions options;
    options.assets = QUORVANE_ASSETS;
    options.levelFile = std::string(QUORVANE_TEST_DATA) + "/levels/mine_at_build.json";
    options.actions = actions;
    options.trace = true;
    options.fixedStep = fixedStep;
    std::ostringstream out, err;
    EXPECT_EQ(Simulator::Run(options, out, err), 0) << err.str();
    std::vector<Json> states;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) states.push_back(Json::parse(line));
    return states;
}

TEST(BoardBuildTest, AMineFiredByAPrePlacedTowerIsOnAndItsSpreadIsInTheOpeningState) {
    for (bool fixedStep : {false, true}) {
        SCOPED_TRACE(fixedStep ? "fixed steps" : "fast-forward");
        std::vector<Json> s = Trace("place 3 0; undo", fixedStep);
        ASSERT_EQ(s.size(), 3u);
        const Json& open = s[0];
        EXPECT_EQ(open["mines"], Json::parse(R"([{"x": 1, "y": 0, "on": true}])"));
        // The arc powers (0, 1) and the mine's tile; the mine powers (2, 0), (1, 1) and (0, 0).
        EXPECT_EQ(open["board"], Json::parse(R"([". . . . .", ". . . . .", "E E . . .", "E E E E ."])"));
        EXPECT_EQ(s[1]["built"], 1);
        // The undo restores the opening snapshot: it holds the mine's spread, so no tile the
        // player's tower did not touch changes.
        for (const char* key : {"board", "tiles", "mines", "houses", "turn", "built"})
            EXPECT_EQ(s[2][key], open[key]) << key;
    }
}

} // namespace
