#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/board/LevelFile.h"
#include "game/solver/HintSearch.h"
#include "game/board/BoardModelBuilder.h"
#include "game/solver/Solver.h"
#include "tests/game/rules/RulesTestKit.h"

namespace {

using rules::Board;

class SolverTest : public RulesTest {
public:
    Board OpenFile(const std::string& path) {
        std::ifstream in(std::string(QUORVANE_TEST_DATA) + "/" + path);
        std::stringstream text;
        text << in.rdbuf();
        return OpenText(text.str());
    }
    static Board Played(Board b, const std::vector<std::pair<int, int>>& moves) {
        for (auto [x, y] : moves) b = Place(b, x, y);
        return b;
    }
};

// The up tower must go on (0, 0), not on the (2, 1) beside the houses, for the arc to win.
TEST_F(SolverTest, FindsTheShortestWin) {
    Board b = Open("[1, 0]", {". . . . .", ". . . . .", ". . E . .", "E . . . ."},
                   R"([{"kind": "house", "at": [1, 1], "needs": [1]}, {"kind": "house", "at": [0, 2], "needs": [1]}])");
    Solver::Result result = Solver::Solve(b);
    ASSERT_TRUE(result.solved);
    Board played = b;
    for (int cell : result.cells) played = Place(played, Board::X(cell), Board::Y(cell));
    EXPECT_TRUE(played.IsWon()) << Solver::ActionsOf(result.cells);
    EXPECT_EQ(result.cells.size(), 2u);
}

// The shipped final level, as the model plays it: its lit final switch ends the level only for
// a player whose statues are all lit, and the solver finds both ways out of it.
TEST_F(SolverTest, TheFinalLevelEndsByItsWinOrByTheSwitchWithEveryStatueLit) {
    std::ifstream in(std::string(QUORVANE_ASSETS) + "/levels/FINAL.json");
    std::stringstream text;
    text << in.rdbuf();
    const Board dark = OpenText(text.str());
    ASSERT_TRUE(dark.level && dark.level->finalLevel);
    rules::LevelRules litRules = *dark.level;
    litRules.statuesLit = true;
    Board lit = dark;
    lit.level = &litRules;

    const std::vector<std::pair<int, int>> toSwitch = {{1, 0}, {1, 2}};
    const Board darkAfter = Played(dark, toSwitch);
    EXPECT_TRUE(CellAt(darkAfter, 0, 2).flags & Board::StoneLit) << "the switch lights either way";
    EXPECT_FALSE(darkAfter.SecretEndingStarted());
    EXPECT_EQ(rules::Rules::Check(darkAfter, rules::Placement{0, 1}).refusal, rules::Refusal::TileRefuses)
        << "without the statues the level goes on (that tile is simply unpowered)";
    EXPECT_FALSE(Solver::Moves(darkAfter).empty());

    const Board litAfter = Played(lit, toSwitch);
    EXPECT_TRUE(litAfter.SecretEndingStarted());
    EXPECT_FALSE(litAfter.IsWon());
    EXPECT_EQ(rules::Rules::Check(litAfter, rules::Placement{1, 1}).refusal, rules::Refusal::EndingStarted);
    EXPECT_TRUE(Solver::Moves(litAfter).empty());
    EXPECT_FALSE(Played(lit, {{1, 0}}).SecretEndingStarted()) << "undo: the board from before the switch goes on";

    Solver::Options secret;
    secret.goal = Solver::Options::Goal::SecretEnding;
    const Solver::Result way = Solver::Solve(lit, secret);
    ASSERT_TRUE(way.solved);
    Board played = lit;
    for (int cell : way.cells) played = Place(played, Board::X(cell), Board::Y(cell));
    EXPECT_TRUE(played.SecretEndingStarted()) << Solver::ActionsOf(way.cells);
    EXPECT_FALSE(Solver::Solve(dark, secret).solved) << "no secret ending while a statue is dark";
    const Solver::Result win = Solver::Solve(lit);
    ASSERT_TRUE(win.solved) << "the win stays open to a player with every statue lit";
    EXPECT_EQ(win.cells.size(), 3u);
}

TEST_F(SolverTest, ProvesALevelWithoutAWin) {
    Board b = Open("[0]", {". . . . .", ". . . . .", ". . E . .", ". . . . ."},
                   R"([{"kind": "house", "at": [4, 3], "needs": [1]}])");
    Solver::Result result = Solver::Solve(b);
    EXPECT_FALSE(result.solved);
    EXPECT_TRUE(result.exhausted);
    EXPECT_EQ(result.states, 2u) << "the opening board and the one placement it allows";
    EXPECT_EQ(result.widths, (std::vector<uint64_t>{1, 1, 0}));
}

// The up tower under the house at (1, 1) feeds it at once, and then the arc cannot reach the
// house at (2, 0); the one win puts the up tower out of the way on (0, 0) first.
TEST_F(SolverTest, TheOnlyWinNeedsAWrongLookingFirstMove) {
    Board b = OpenFile("levels/tempting_first_move.json");
    Solver::Options all;
    all.allShortest = true;
    Solver::Result result = Solver::Solve(b, all);
    ASSERT_TRUE(result.solved);
    EXPECT_EQ(Solver::ActionsOf(result.cells), "place 0 0; place 1 0");
    EXPECT_EQ(result.solutionCount, 1u);
    EXPECT_EQ(result.winningFirstMoves, 1);

    const Board tempted = Played(b, {{1, 0}});
    EXPECT_GT(tempted.LitMarkers(1), 0) << "the tempting move feeds the house at (1, 1)";
    Solver::Result after = Solver::Solve(tempted);
    EXPECT_FALSE(after.solved);
    EXPECT_TRUE(after.exhausted);
}

// Two orders of the same two placements meet on one board: both are counted, and a state limit
// cuts the search short without claiming a proof.
TEST_F(SolverTest, CountsShortestWinsThatMeetAndStopsAtItsLimit) {
    Board b = Open("[0, 0]", {". . . . .", ". . . . .", ". E . E .", ". . . . ."},
                   R"([{"kind": "house", "at": [2, 1], "needs": [1, 1]}])");
    Solver::Options all;
    all.allShortest = true;
    Solver::Result result = Solver::Solve(b, all);
    ASSERT_TRUE(result.solved);
    EXPECT_EQ(result.solutionCount, 2u);
    ASSERT_EQ(result.solutions.size(), 2u);
    EXPECT_EQ(Solver::ActionsOf(result.solutions[0]), "place 1 1; place 3 1");
    EXPECT_EQ(Solver::ActionsOf(result.solutions[1]), "place 3 1; place 1 1");
    EXPECT_EQ(result.winningFirstMoves, 2);

    Solver::Result cut = Solver::Solve(b, 2);
    EXPECT_FALSE(cut.solved);
    EXPECT_FALSE(cut.exhausted);
    EXPECT_EQ(cut.states, 2u);
}

// The hint from each board of a visit: the next placement of a shortest win while one is
// left, else the fewest undos back to a board that can still be won.
TEST_F(SolverTest, HintsPointOnOrBack) {
    const Board opening = OpenFile("levels/two_turns_astray.json");
    using Kind = HintAnswer::Kind;
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> moves;
        HintAnswer expected;
    };
    const Case cases[] = {
        {"the opening board", {}, {Kind::Place, 4, 1, 0}},
        {"on the way of the win", {{4, 1}}, {Kind::Place, 2, 1, 0}},
        {"after the tempting side tower", {{1, 3}}, {Kind::Undo, -1, -1, 1}},
        {"a second turn astray", {{1, 3}, {4, 1}}, {Kind::Undo, -1, -1, 2}},
        {"the level won", {{4, 1}, {2, 1}, {2, 2}}, {Kind::None, -1, -1, 0}},
    };
    for (const Case& c : cases) {
        std::vector<Board> history{opening};
        for (auto [x, y] : c.moves) history.push_back(Place(history.back(), x, y));
        EXPECT_EQ(HintSearch::Find(history), c.expected) << c.what;
    }
    // No board of the visit can be won: nothing to say.
    const Board lost = Open("[0]", {". . . . .", ". . . . .", ". . E . .", ". . . . ."},
                            R"([{"kind": "house", "at": [4, 3], "needs": [1]}])");
    EXPECT_EQ(HintSearch::Find({lost, Place(lost, 2, 1)}).kind, Kind::None);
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
    EXPECT_EQ(BoardModelBuilder::Unplayed(*level, rules::LevelRules{}).empty(), c.played) << BoardModelBuilder::Unplayed(*level, rules::LevelRules{});
}

INSTANTIATE_TEST_SUITE_P(
    Levels, SolverKnows,
    ::testing::Values(
        KnownCase{"creep", "[0]", "", R"([{"kind": "creep", "at": [0, 0]}])", true},
        KnownCase{"worm", "[0]", "", R"([{"kind": "worm", "at": [0, 0], "cells": [[0, 0], [1, 0]]}])", true},
        KnownCase{"wind", "[0]", R"(, "windDirection": [0, -1])", "[]", true},
        KnownCase{"shifting", "[3, 4]", "", "[]", true},
        KnownCase{"houseBuilding", "[6]", R"(, "isHouseBuildingLevel": true, "houseGoals": [1])", "[]", true},
        KnownCase{"creepInterface", "[0]", R"(, "creepInterface": true)", "[]", true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
