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

} // namespace
