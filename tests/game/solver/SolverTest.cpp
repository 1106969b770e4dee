#include <string>
#include <vector>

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

} // namespace
