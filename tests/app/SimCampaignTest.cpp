#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/SimRun.h"

// The small test campaign (tests/data/campaign) played through `quorvane sim`: each run starts
// on a level, wins it and reports where the game went on to, with the progress kept in one
// data folder from run to run.

namespace {

using namespace simrun;

const std::string kCampaign = std::string(QUORVANE_TEST_DATA) + "/campaign";

// One run on the campaign; the progress lives in `data` for the next run.
Json Play(const fs::path& data, const std::string& scene, const std::string& actions) {
    Result r = Sim({"--scene", scene, "--catalogue", kCampaign + "/catalogue.json", "--levels", kCampaign + "/levels",
                    "--data-dir", data.string(), "--progress", "--log", "--actions", actions});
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

// One tower between the two houses wins every level of the campaign.
const char* kWin = "place 2 1; wait 20";

TEST(SimCampaignTest, AWinMovesOnToTheNextMainLevelPassingOverTheWarpLevel) {
    fs::path data = Scratch("campaign-main");
    struct Step {
        const char* scene;
        const char* next;
        int lastWonLevel;
        bool held; // on the level select, the level won but not left
    };
    // C3 comes before the last level: won without every strawberry found, the game does not
    // move on but leaves the player on the level select.
    const Step steps[] = {{"C0", "C1", 1, false}, {"C1", "C2", 2, false}, {"C2", "C3", 3, false},
                          {"C3", "C3", 3, true}};
    for (const Step& step : steps) {
        Json s = Play(data, step.scene, kWin);
        EXPECT_EQ(s["scene"], step.next) << step.scene;
        EXPECT_EQ(s["won"], step.held) << step.scene;
        EXPECT_EQ(s["progress"]["lastWonLevel"], step.lastWonLevel) << step.scene;
        EXPECT_EQ(s["levelSelect"]["shown"], step.held) << step.scene;
    }
    fs::remove_all(data);
}

TEST(SimCampaignTest, TheWarpLevelIsAVisitFromTheLevelOfItsEntranceAndItsWinGoesOnAfterThatLevel) {
    // Entering a warp by building on its entrance is not there yet (the entrance does nothing);
    // the warp level is opened by its scene name, which enters it from the level holding its
    // entrance.
    fs::path data = Scratch("campaign-warp");
    for (const char* scene : {"C0", "C1"}) Play(data, scene, kWin);
    Json before = Play(data, "C2", "wait 0");
    EXPECT_EQ(before["scene"], "C2");
    bool entrance = false;
    for (const auto& t : before["tiles"])
        entrance = entrance || (t["x"] == 4 && t["y"] == 3 && t["has"].size() == 1 && t["has"][0] == "Warp");
    EXPECT_TRUE(entrance) << "C2 holds the entrance to its warp level at (4, 3)";

    Json open = Play(data, "CW3", "wait 0");
    EXPECT_EQ(open["scene"], "CW3");
    EXPECT_TRUE(Logged(open, "Warping to CW3"));

    Json won = Play(data, "CW3", kWin);
    EXPECT_EQ(won["scene"], "C3") << "from the warp level the player goes on to the level after C2";
    EXPECT_EQ(won["progress"]["lastWonLevel"], 2) << "a warp level's win marks no main level won";
    fs::remove_all(data);
}

TEST(SimCampaignTest, TheStrawberryThatReachesThePackThresholdOpensThePackAndItsLastLevelShowsTheTrophy) {
    fs::path data = Scratch("campaign-packs");
    Json first = Play(data, "C0", kWin);
    EXPECT_EQ(first["progress"]["strawberries"], 0);
    EXPECT_EQ(first["levelSelect"]["packsOpen"]["winter"], false);

    // C1's strawberry (0, 3) is the one the winter pack needs: the level select opens with the
    // pack's tab open. The next drop lands on the level select and closes it; the one after
    // wins the level.
    Json berry = Play(data, "C1", "place 0 3");
    EXPECT_EQ(berry["progress"]["strawberries"], 1);
    EXPECT_EQ(berry["levelSelect"]["shown"], true);
    EXPECT_EQ(berry["levelSelect"]["packsOpen"]["winter"], true);
    EXPECT_EQ(berry["levelSelect"]["packsOpen"]["tileShifting"], false);
    // The next run goes on from that move: the strawberry is built over again, and adds nothing.
    Json won = Play(data, "C1", "place 2 1; wait 20");
    EXPECT_EQ(won["scene"], "C2");
    EXPECT_EQ(won["progress"]["strawberries"], 1) << "the strawberry counts once";
    EXPECT_EQ(won["levelSelect"]["shown"], false) << "a strawberry found before does not open the level select";

    struct Step {
        const char* scene;
        const char* after;
        int packProgress;
        bool trophy;
    };
    const Step steps[] = {{"W0", "W1", 1, false}, {"W1", "W1", 2, true}};
    for (const Step& step : steps) {
        Json s = Play(data, step.scene, kWin);
        EXPECT_EQ(s["scene"], step.after) << step.scene;
        EXPECT_EQ(s["progress"]["packs"]["winter"], step.packProgress) << step.scene;
        EXPECT_EQ(s["levelSelect"]["trophy"], step.trophy) << step.scene;
        EXPECT_EQ(s["levelSelect"]["shown"], step.trophy) << step.scene << ": the finished pack stays on the level select";
        EXPECT_EQ(s["progress"]["lastWonLevel"], 2) << step.scene << ": a pack level is no main level";
    }
    fs::remove_all(data);
}

} // namespace
