#include <filesystem>
#include <fstream>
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

// The shipped campaign: its rocket level, LVL14, won with its stored solution, launches the
// rocket (the achievement is kept in the data folder) and moves on to the fake ending instead of
// LVL15; the fake ending then hands back to LVL15, whose first tower is offered.
TEST(SimEndingsTest, TheShippedRocketLevelLeadsThroughTheFakeEndingToTheLevelAfterIt) {
    std::ifstream in(std::string(QUORVANE_ASSETS) + "/solutions/LVL14.json");
    const Json stored = Json::parse(in, nullptr, false);
    ASSERT_TRUE(stored.is_object());
    const std::string solution = stored.value("actions", "");
    auto play = [](const fs::path& data, const std::string& actions) {
        Result r = Sim({"--scene", "LVL14", "--data-dir", data.string(), "--progress", "--log", "--actions", actions});
        EXPECT_EQ(r.status, 0) << r.err;
        return r.lines.size() == 1 ? r.lines[0] : Json::object();
    };

    const fs::path data = Scratch("rocket-fake");
    const Json ending = play(data, solution + "; wait 8");
    EXPECT_EQ(ending["scene"], "FAKEEND");
    EXPECT_TRUE(LoggedAfter(ending, "Preparing scene 'FAKEEND'", "Going to painted lvl"));
    std::ifstream achievements(data / "achievements.json");
    const Json unlocked = Json::parse(achievements, nullptr, false);
    ASSERT_TRUE(unlocked.is_object()) << "no achievements file";
    EXPECT_EQ(unlocked["unlocked"], Json::parse(R"(["Rocket Launched"])"));

    const fs::path again = Scratch("rocket-fake-on");
    const Json on = play(again, solution + "; wait 8; key Return; wait 1");
    EXPECT_EQ(on["scene"], "LVL15");
    EXPECT_EQ(on["offered"], 5) << "LVL15 opens with its bomb at the button";
    EXPECT_TRUE(LoggedAfter(on, "Preparing scene 'LVL15'", "NextTower True"));

    // The obvious first tower, on the field away from the worm, lets the worm eat the other: the
    // level is lost on the board and never reaches the rocket or the fake ending.
    const fs::path lost = Scratch("rocket-lost");
    const Json wrong = play(lost, "place 3 1; place 3 3; wait 8");
    EXPECT_EQ(wrong["scene"], "LVL14");
    EXPECT_FALSE(wrong["won"]);
    EXPECT_FALSE(Logged(wrong, "Preparing scene 'FAKEEND'"));
    for (const fs::path* p : {&data, &again, &lost}) fs::remove_all(*p);
}

// The shipped game's final level: its statues light for the easter stones found in the
// campaign, and only with all four does its lit final switch open the secret ending (the level
// takes no more moves and the end screen follows); winning it ends on the end screen either way.
TEST(SimEndingsTest, TheFinalLevelsSecretEndingOpensOnlyWithEveryEasterStoneFound) {
    auto play = [](const fs::path& data, const std::string& scene, const std::string& actions) {
        Result r = Sim({"--scene", scene, "--data-dir", data.string(), "--progress", "--log", "--actions", actions});
        EXPECT_EQ(r.status, 0) << scene << ": " << r.err;
        return r.lines.size() == 1 ? r.lines[0] : Json::object();
    };
    // The moves that find each easter level's stone, in catalogue order (the stone counts at once).
    const std::pair<const char*, const char*> finds[] = {
        {"LVL3", "place 2 1; place 2 2"}, {"LVL6", "place 2 1; place 1 2"}, {"LVL9", "place 0 0"}, {"LVL13", "place 4 0"}};
    const fs::path none = Scratch("final-none"), three = Scratch("final-three"), all = Scratch("final-all");
    for (int k = 0; k < 3; ++k) play(three, finds[k].first, finds[k].second);
    fs::copy(three, all, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const Json found = play(all, finds[3].first, finds[3].second);
    ASSERT_EQ(found["progress"]["eastersFound"], Json::parse("[3, 6, 9, 13]"));

    const std::string secret = "place 1 0; place 1 2", win = "place 3 0; place 1 0; place 1 1";
    struct Case {
        const char* name;
        const fs::path* found;
        std::string actions;
        const char* scene;
    };
    const Case cases[] = {
        {"nothing found: the switch only lights", &none, secret + "; wait 8", "FINAL"},
        {"three found: the switch only lights", &three, secret + "; wait 8", "FINAL"},
        {"all found: the switch opens the secret ending, and undo is refused", &all, secret + "; undo; wait 8", "END"},
        {"nothing found: the win ends on the end screen", &none, win + "; wait 8", "END"},
        {"all found: the win that passes by the switch ends there too", &all, win + "; wait 8", "END"},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case plays on its own copy, so that a level left half-played does not resume in the next.
        const fs::path data = Scratch("final-case-" + std::to_string(run++));
        fs::copy(*c.found, data, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        const Json state = play(data, "FINAL", c.actions);
        EXPECT_EQ(state["scene"], c.scene);
        if (std::string(c.scene) == "FINAL") {
            EXPECT_FALSE(state["won"]);
            EXPECT_EQ(state["offered"], 2) << "the level goes on: the side tower is offered";
            EXPECT_EQ(state["built"], 2);
        }
        size_t ends = 0;
        for (const auto& l : state["log"]) ends += l == "Preparing scene 'END'";
        EXPECT_EQ(ends, std::string(c.scene) == "END" ? 1u : 0u) << "the end screen is loaded once";
        EXPECT_EQ(fs::exists(data / "turn-history.json"), std::string(c.scene) == "FINAL")
            << "a level left by either ending is not resumed at the next start";
        fs::remove_all(data);
    }
    for (const fs::path* p : {&none, &three, &all}) fs::remove_all(*p);
}

} // namespace
