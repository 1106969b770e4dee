#include <string>
#include <vector>

#include "game/board/LevelFile.h"
#include "game/solver/SolveCommandRun.h"
#include "game/solver/Solver.h"
#include "tests/game/rules/RulesTestKit.h"

namespace {

// The up tower must go on (0, 0), not on the (2, 1) beside the houses, for the arc to win.
TEST_F(RulesTest, SolverFindsTheShortestWin) {
    rules::Board b = Open("[1, 0]", {". . . . .", ". . . . .", ". . E . .", "E . . . ."},
                          R"([{"kind": "house", "at": [1, 1], "needs": [1]}, {"kind": "house", "at": [0, 2], "needs": [1]}])");
    Solver::Result result = Solver::Solve(b);
    ASSERT_TRUE(result.solved);
    rules::Board played = b;
    for (int cell : result.cells) played = Place(played, rules::Board::X(cell), rules::Board::Y(cell));
    EXPECT_TRUE(played.IsWon()) << Solver::ActionsOf(result.cells);
    EXPECT_EQ(result.cells.size(), 2u);
}

TEST_F(RulesTest, SolverProvesALevelWithoutAWin) {
    rules::Board b = Open("[0]", {". . . . .", ". . . . .", ". . E . .", ". . . . ."},
                          R"([{"kind": "house", "at": [4, 3], "needs": [1]}])");
    Solver::Result result = Solver::Solve(b);
    EXPECT_FALSE(result.solved);
    EXPECT_TRUE(result.exhausted);
    EXPECT_EQ(result.states, 2u) << "the opening board and the one placement it allows";
}

// The row must slide the house over the edge before the up tower powers the cell it lands on.
TEST_F(RulesTest, SolverSlidesTheRowFirst) {
    rules::Board b = Open("[3, 1]", {". . . . .", ". . . . .", "E . . . .", "E . . . ."},
                          R"([{"kind": "house", "at": [4, 1], "needs": [1]}])");
    Solver::Result result = Solver::Solve(b);
    ASSERT_TRUE(result.solved);
    EXPECT_EQ(Solver::ActionsOf(result.cells), "place 0 1; place 0 0");
}

struct KnownCase {
    const char* name;
    const char* towers;
    const char* settings;
    const char* pieces;
    bool played;
};

class SolverKnows : public RulesTest, public ::testing::WithParamInterface<KnownCase> {};

// The solver takes every level whose pieces and mechanics the board model plays, and refuses by
// name only what the model does not hold.
TEST_P(SolverKnows, OnlyWhatTheModelPlays) {
    const KnownCase& c = GetParam();
    std::string text = std::string(R"({"format": 1, "scene": "T", "settings": {"towers": )") + c.towers + c.settings +
                       R"(}, "resources": [". . . . .", ". . . . .", ". . E . .", ". . . . ."], "pieces": )" +
                       c.pieces + "}";
    std::string error;
    std::optional<LevelFile> level = LevelFile::Parse(text, "t.json", error);
    ASSERT_TRUE(level) << error;
    EXPECT_EQ(SolveCommandRun::Unsupported(*level).empty(), c.played) << SolveCommandRun::Unsupported(*level);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, SolverKnows,
    ::testing::Values(
        KnownCase{"creep", "[0]", "", R"([{"kind": "creep", "at": [0, 0]}])", true},
        KnownCase{"worm", "[0]", "", R"([{"kind": "worm", "at": [0, 0], "cells": [[0, 0], [1, 0]]}])", true},
        KnownCase{"wind", "[0]", R"(, "windDirection": [0, -1])", "[]", true},
        KnownCase{"shifting", "[3, 4]", "", "[]", true},
        KnownCase{"houseBuilding", "[6]", R"(, "isHouseBuildingLevel": true, "houseGoals": [1])", "[]", false},
        KnownCase{"creepInterface", "[0]", R"(, "creepInterface": true)", "[]", false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
