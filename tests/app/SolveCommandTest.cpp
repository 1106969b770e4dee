#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/app/SimRun.h"

namespace {

using simrun::Json;

// The shortest win of a shipped level, as a sim action string that sim then plays to a win.
TEST(SolveCommandTest, PrintsAWinThatSimPlaysToTheEnd) {
    simrun::Result solved = simrun::Quorvane("solve", {"--scene", "LVL9", "--json"});
    ASSERT_EQ(solved.status, 0) << solved.err;
    ASSERT_EQ(solved.lines.size(), 1u) << solved.out;
    const Json& answer = solved.lines[0];
    EXPECT_EQ(answer["moves"], 2);
    EXPECT_GE(answer["states"].get<int>(), 3);
    ASSERT_TRUE(answer["actions"].is_string());

    simrun::Result played = simrun::Sim({"--scene", "LVL9", "--actions", answer["actions"].get<std::string>()});
    ASSERT_EQ(played.status, 0) << played.err;
    ASSERT_FALSE(played.lines.empty());
    EXPECT_TRUE(played.lines.back()["won"].get<bool>()) << answer["actions"];
}

TEST(SolveCommandTest, ALevelWithoutAWinIsAnAnswerWithExitOne) {
    simrun::fs::path folder = simrun::Scratch("solve");
    simrun::fs::path level = folder / "NoWin.json";
    std::ofstream(level) << R"({"format": 1, "scene": "NoWin", "settings": {"towers": [0]},
      "resources": [". . . . .", ". . . . .", ". . E . .", ". . . . ."],
      "pieces": [{"kind": "house", "at": [4, 3], "needs": [1]}]})";
    simrun::Result r = simrun::Quorvane("solve", {"--level", level.string()});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.out, "no solution (2 states proved)\n");
    simrun::Result json = simrun::Quorvane("solve", {"--level", level.string(), "--json", "--widths"});
    EXPECT_EQ(json.status, 1) << json.err;
    ASSERT_EQ(json.lines.size(), 1u) << json.out;
    EXPECT_TRUE(json.lines[0]["actions"].is_null());
    EXPECT_EQ(json.lines[0]["moves"], 0);
    EXPECT_EQ(json.lines[0]["states"], 2);
    EXPECT_EQ(json.lines[0]["widths"], Json::array({1, 1, 0}));
    simrun::fs::remove_all(folder);
}

// A level with a piece or a rule the board model does not play is refused by name, never
// guessed at: the search would answer for a board other than the one the player meets. Each
// case is the same small level with one thing added; should the model come to play it, its
// answer must then hold in the scene: a win that solve finds, sim plays to a win.
TEST(SolveCommandTest, RefusesWhatTheBoardModelDoesNotPlay) {
    struct Case {
        const char* name;
        const char* settings;
        const char* piece;
        const char* named;
    };
    const Case cases[] = {
        {"Worm", R"("towers": [0])", R"(, {"kind": "worm", "at": [4, 3], "cells": [[4, 3]]})", "'worm'"},
        {"Creep", R"("towers": [0])", R"(, {"kind": "creep", "at": [4, 3]})", "'creep'"},
        {"Wind", R"("towers": [0], "windDirection": [1, 0])", "", "wind"},
        {"Shifting", R"("towers": [3])", "", "shifting towers"},
        {"HouseBuilding", R"("towers": [0], "isHouseBuildingLevel": true, "houseGoals": [1])", "", "house-building"},
        {"CreepInterface", R"("towers": [0], "creepInterface": true)", "", "creep-interface"},
    };
    simrun::fs::path folder = simrun::Scratch("solve-unplayed");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        simrun::fs::path level = folder / (std::string(c.name) + ".json");
        std::ofstream(level) << R"({"format": 1, "scene": ")" << c.name << R"(", "settings": {)" << c.settings
                             << R"(}, "resources": [". . . . .", ". . . . .", ". . E . .", ". . . . ."],
          "pieces": [{"kind": "house", "at": [1, 1], "needs": [1]})" << c.piece << "]}";
        simrun::Result r = simrun::Quorvane("solve", {"--level", level.string(), "--json"});
        if (r.status == 2) {
            EXPECT_NE(r.err.find(level.filename().string()), std::string::npos) << r.err;
            EXPECT_NE(r.err.find("does not play"), std::string::npos) << r.err;
            EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
            continue;
        }
        // The model plays it now: its answer is an answer, and a win it finds is a win in the scene.
        ASSERT_EQ(r.lines.size(), 1u) << r.out << r.err;
        if (r.status == 0) {
            simrun::Result played = simrun::Sim({"--level", level.string(), "--actions", r.lines[0]["actions"].get<std::string>()});
            ASSERT_EQ(played.status, 0) << played.err;
            ASSERT_FALSE(played.lines.empty());
            EXPECT_TRUE(played.lines.back()["won"].get<bool>()) << r.lines[0]["actions"];
        } else {
            EXPECT_EQ(r.status, 1) << r.err;
        }
    }
    simrun::Result bad = simrun::Quorvane("solve", {});
    EXPECT_EQ(bad.status, 2);
    simrun::fs::remove_all(folder);
}

// The level designer's figures on a level with two shortest wins: an arc on either energy field
// powers the house between them, and the search's width at each depth.
TEST(SolveCommandTest, CountsEveryShortestWinAndItsFirstMoves) {
    simrun::fs::path folder = simrun::Scratch("solve-all");
    simrun::fs::path level = folder / "Twice.json";
    std::ofstream(level) << R"({"format": 1, "scene": "Twice", "settings": {"towers": [0, 0]},
      "resources": [". . . . .", ". . . . .", ". E . E .", ". . . . ."],
      "pieces": [{"kind": "house", "at": [2, 1], "needs": [1, 1]}]})";
    simrun::Result r = simrun::Quorvane("solve", {"--level", level.string(), "--json", "--all", "--first-moves", "--widths"});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 1u) << r.out;
    const Json& answer = r.lines[0];
    EXPECT_EQ(answer["moves"], 2);
    EXPECT_EQ(answer["solutionCount"], 2);
    EXPECT_EQ(answer["solutions"], Json::array({"place 1 1; place 3 1", "place 3 1; place 1 1"}));
    EXPECT_EQ(answer["winningFirstMoves"], 2);
    // The opening; the two placements; from each the other field and the cells the first arc
    // powered, reached by the two orders alike where they meet.
    ASSERT_TRUE(answer["widths"].is_array());
    EXPECT_EQ(answer["widths"][0], 1);
    EXPECT_EQ(answer["widths"][1], 2);
    EXPECT_EQ(answer["states"], answer["widths"][0].get<int>() + answer["widths"][1].get<int>() + answer["widths"][2].get<int>());
    simrun::fs::remove_all(folder);
}

// --store keeps the win beside the level's folder, and validate then checks it.
TEST(SolveCommandTest, StoresTheWinBesideTheLevel) {
    simrun::fs::path folder = simrun::Scratch("solve-store");
    simrun::fs::create_directories(folder / "levels");
    std::ofstream(folder / "levels" / "Kept.json") << R"({"format": 1, "scene": "Kept", "settings": {"towers": [0]},
      "resources": [". . . . .", ". . . . .", ". . E . .", ". . . . ."],
      "pieces": [{"kind": "house", "at": [1, 1], "needs": [1]}]})";
    simrun::Result r = simrun::Quorvane("solve", {"--level", (folder / "levels" / "Kept.json").string(), "--store"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "place 2 1\n");
    std::ifstream stored(folder / "solutions" / "Kept.json");
    ASSERT_TRUE(stored) << "no solutions/Kept.json beside the levels folder";
    Json kept = Json::parse(stored);
    EXPECT_EQ(kept["scene"], "Kept");
    EXPECT_EQ(kept["moves"], 1);
    EXPECT_EQ(kept["actions"], "place 2 1");
    simrun::fs::remove_all(folder);
}

// On the final level the search can aim at the secret ending instead: the shortest way to light
// the final switch with every statue lit, kept beside the level as NAME-secret.json; a level
// without a final-level part has no secret ending to look for.
TEST(SolveCommandTest, FindsAndStoresTheFinalLevelsWayToItsSecretEnding) {
    simrun::fs::path folder = simrun::Scratch("solve-secret");
    simrun::fs::create_directories(folder / "levels");
    simrun::fs::copy_file(simrun::fs::path(QUORVANE_ASSETS) / "levels" / "FINAL.json", folder / "levels" / "FINAL.json");
    const std::string level = (folder / "levels" / "FINAL.json").string();
    simrun::Result win = simrun::Quorvane("solve", {"--level", level});
    ASSERT_EQ(win.status, 0) << win.err;
    EXPECT_EQ(win.out, "place 3 0; place 1 0; place 1 1\n");
    simrun::Result secret = simrun::Quorvane("solve", {"--level", level, "--secret-ending", "--store"});
    ASSERT_EQ(secret.status, 0) << secret.err;
    EXPECT_EQ(secret.out, "place 1 0; place 1 2\n");
    std::ifstream stored(folder / "solutions" / "FINAL-secret.json");
    ASSERT_TRUE(stored) << "no solutions/FINAL-secret.json beside the levels folder";
    EXPECT_EQ(Json::parse(stored)["actions"], "place 1 0; place 1 2");
    EXPECT_FALSE(simrun::fs::exists(folder / "solutions" / "FINAL.json")) << "the win's file is not touched";

    simrun::Result none = simrun::Quorvane("solve", {"--scene", "LVL0", "--secret-ending"});
    EXPECT_EQ(none.status, 2);
    EXPECT_NE(none.err.find("no final-level part"), std::string::npos) << none.err;
    simrun::fs::remove_all(folder);
}

} // namespace
