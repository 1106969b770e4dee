#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/app/SimRun.h"

// The endings of a three-level campaign (tests/data/campaign/catalogue-endings.json, the levels
// of the test campaign) played through `quorvane sim`: the fake ending after C0, the end screen
// after the last level, C2, and each handing back to play.

namespace {

using namespace simrun;

const std::string kCampaign = std::string(QUORVANE_TEST_DATA) + "/campaign";

Json Play(const fs::path& data, const std::string& scene, const std::string& actions) {
    Result r = Sim({"--scene", scene, "--catalogue", kCampaign + "/catalogue-endings.json", "--levels",
                    kCampaign + "/levels", "--data-dir", data.string(), "--progress", "--log", "--actions", actions});
    EXPECT_EQ(r.status, 0) << scene << ": " << r.err;
    if (r.lines.size() != 1) {
        ADD_FAILURE() << scene << ": " << r.out;
        return Json::object();
    }
    return r.lines[0];
}

bool Logged(const Json& state, const std::string& line) {
    for (const auto& l : state["log"])
        if (l == line) return true;
    return false;
}

// Whether `line` is logged after `first`.
bool LoggedAfter(const Json& state, const std::string& first, const std::string& line) {
    bool seen = false;
    for (const auto& l : state["log"]) {
        if (seen && l == line) return true;
        seen = seen || l == first;
    }
    return false;
}

const char* kWin = "place 2 1; wait 20";

TEST(SimEndingsTest, TheFakeEndingComesAfterItsLevelAndEnterGoesOnToTheLevelAfterIt) {
    fs::path data = Scratch("endings-fake");
    Json waiting = Play(data, "C0", std::string(kWin) + "; wait 8");
    EXPECT_EQ(waiting["scene"], "FAKEEND");
    EXPECT_TRUE(Logged(waiting, "Showing end text"));
    EXPECT_TRUE(Logged(waiting, "Going to painted lvl"));
    EXPECT_EQ(waiting["progress"]["lastWonLevel"], 1) << "the win is stored before the fake ending";

    Json on = Play(data, "C0", std::string(kWin) + "; wait 8; key Return; wait 1");
    EXPECT_EQ(on["scene"], "C1");
    EXPECT_TRUE(LoggedAfter(on, "Preparing scene 'C1'", "NextTower True")) << "the tray hands out C1's first tower";
    fs::remove_all(data);
}

TEST(SimEndingsTest, TheEndScreenComesAfterTheLastLevelAndEnterGoesBackToTheFirst) {
    fs::path data = Scratch("endings-end");
    for (const char* scene : {"C0", "C1"}) Play(data, scene, kWin);
    Json end = Play(data, "C2", std::string(kWin) + "; wait 2");
    EXPECT_EQ(end["scene"], "END");
    EXPECT_EQ(end["progress"]["lastWonLevel"], 3);

    Json back = Play(data, "C2", std::string(kWin) + "; wait 2; key Return; wait 1");
    EXPECT_EQ(back["scene"], "C0") << "Enter on the end screen goes back to the first level";
    size_t prepared = 0;
    for (const auto& l : back["log"]) prepared += l == "Preparing scene 'C0'";
    EXPECT_EQ(prepared, 1u);
    EXPECT_TRUE(LoggedAfter(back, "Preparing scene 'C0'", "NextTower True")) << "the tray is back and hands out C0's first tower";
    fs::remove_all(data);
}

} // namespace
