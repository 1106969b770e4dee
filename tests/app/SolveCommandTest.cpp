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

// A level with a worm is searched like any other; house-building goals are refused by name.
TEST(SolveCommandTest, RefusesWhatTheBoardModelDoesNotPlay) {
    simrun::fs::path folder = simrun::Scratch("solve-worm");
    simrun::fs::path worm = folder / "Worm.json";
    std::ofstream(worm) << R"({"format": 1, "scene": "Worm", "settings": {"towers": [0]},
      "resources": [". . . . .", ". . . . .", ". . E . .", ". . . . ."],
      "pieces": [{"kind": "house", "at": [1, 1], "needs": [1]}, {"kind": "worm", "at": [4, 3], "cells": [[4, 3]]}]})";
    simrun::Result played = simrun::Quorvane("solve", {"--level", worm.string()});
    EXPECT_EQ(played.status, 0) << played.err;
    EXPECT_EQ(played.out, "place 2 1\n");
    simrun::fs::path building = folder / "Building.json";
    std::ofstream(building) << R"({"format": 1, "scene": "Building", "settings": {"towers": [6],
      "isHouseBuildingLevel": true, "houseGoals": [2]},
      "resources": [". . . . .", ". . . . .", ". . E . .", ". . . . ."]})";
    simrun::Result r = simrun::Quorvane("solve", {"--level", building.string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("Building.json"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("house-building goals"), std::string::npos) << r.err;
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

} // namespace
