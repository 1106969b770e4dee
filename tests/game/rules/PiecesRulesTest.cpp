#include <string>
#include <vector>

#include "game/rules/Goals.h"
#include "game/rules/Warps.h"
#include "tests/game/rules/RulesTestKit.h"

namespace {

using rules::Board;
using rules::PieceKind;
using rules::Refusal;
using Kind = rules::TurnEvent::Kind;

int CountOf(const rules::TurnEvents& events, Kind kind) {
    int n = 0;
    for (const rules::TurnEvent& e : events)
        if (e.kind == kind) ++n;
    return n;
}

// Switchable rocks flip once per turn: a blocking rock frees its cell for the next tower, a free
// one blocks; a bomb takes only a blocking rock; undo is the board from before.
TEST_F(RulesTest, SwitchableRocksFlipEveryTurn) {
    Board b = Open("[0, 0, 5]", {". . . . .", ". . . . .", "E E E E .", "E . . . ."},
                   R"([{"kind": "toggleRocks", "at": [1, 1], "blocking": true},
                       {"kind": "toggleRocks", "at": [3, 1], "blocking": false}])");
    EXPECT_TRUE(b.IsBlocked(Board::Index(1, 1)));
    EXPECT_FALSE(b.IsBlocked(Board::Index(3, 1)));
    EXPECT_EQ(rules::Rules::Check(b, rules::Placement{1, 1}).refusal, Refusal::TileRefuses);

    rules::TurnEvents events;
    float duration = 0;
    Board first = rules::Rules::Apply(b, rules::Placement{0, 0}, events, &duration);
    ASSERT_EQ(CountOf(events, Kind::RocksToggled), 1);
    EXPECT_FLOAT_EQ(events[events.size() - 1].delay, duration + 0.2f + 0.7f) << "0.7 s into the turn";
    EXPECT_FALSE(first.IsBlocked(Board::Index(1, 1))) << "the blocking rock is free after the turn";
    EXPECT_TRUE(first.IsBlocked(Board::Index(3, 1)));
    EXPECT_EQ(rules::Rules::Check(first, rules::Placement{1, 1}).refusal, Refusal::None);
    EXPECT_TRUE(b.IsBlocked(Board::Index(1, 1))) << "undo: the board from before still blocks";

    // Two turns later the rocks are back as they started; a bomb now clears the blocking one only.
    Board second = Place(first, 1, 1);
    EXPECT_TRUE(second.IsBlocked(Board::Index(1, 1))) << "the tower stands there now";
    EXPECT_FALSE(second.IsBlocked(Board::Index(3, 1)));
    Board bombed = Place(second, 2, 1);
    EXPECT_TRUE(CellAt(bombed, 3, 1).Has(PieceKind::ToggleRocks)) << "a free rock survives the blast";
}

// Easter stones and the final switch light at the first energy or water that reaches them; a
// house tower's power (0) lights nothing, and a second arrival counts no second find.
TEST_F(RulesTest, StonesLightOnceAndOnlyForRealPower) {
    const std::string pieces = R"([{"kind": "easterStone", "at": [1, 1]}, {"kind": "finalSwitch", "at": [3, 1]}])";
    const std::string finalLevel = R"(, "finalLevel": {"statues": [[-2, 2.3], [-1, 2.3], [1, 2.3], [2, 2.3]]})";
    Board houses = Open("[6]", {". . . . .", ". . . . .", ". . E . .", ". . . . ."}, pieces, "", finalLevel);
    rules::TurnEvents reached;
    Board collected = Place(houses, 2, 1, &reached);
    EXPECT_EQ(CountOf(reached, Kind::TileReached), 4) << "the house tower's power 0 reaches both";
    EXPECT_EQ(collected.eastersFound, 0);
    EXPECT_FALSE(CellAt(collected, 1, 1).flags & Board::StoneLit);
    EXPECT_FALSE(CellAt(collected, 3, 1).flags & Board::StoneLit);

    Board b = Open("[0, 0]", {". . . . .", ". . . . .", ". . W . .", ". E . . ."}, pieces, "", finalLevel);
    rules::TurnEvents events;
    Board once = Place(b, 2, 1, &events);
    EXPECT_EQ(once.eastersFound, 1);
    EXPECT_EQ(CountOf(events, Kind::StoneLit), 2) << "the stone and the final switch";
    EXPECT_TRUE(CellAt(once, 3, 1).flags & Board::StoneLit) << "the final switch lights before every stone is found";
    Board twice = Place(once, 1, 0, &events);
    EXPECT_EQ(twice.eastersFound, 1) << "the second arrival finds nothing new";
    EXPECT_EQ(CountOf(events, Kind::StoneLit), 0);
}

struct GoalCase {
    const char* name;
    std::vector<int> goals;
    std::vector<int> houses;
    unsigned met; // a bit per goal
};

class GoalClaims : public ::testing::TestWithParam<GoalCase> {};

TEST_P(GoalClaims, EachHouseClaimsTheFirstGoalItFits) {
    const GoalCase& c = GetParam();
    rules::LevelRules level;
    level.goalCount = static_cast<uint8_t>(c.goals.size());
    for (size_t i = 0; i < c.goals.size(); ++i) level.goals[i] = static_cast<int8_t>(c.goals[i]);
    EXPECT_EQ(rules::Goals::Claimed(level, c.houses.data(), static_cast<int>(c.houses.size())), c.met);
}

INSTANTIATE_TEST_SUITE_P(
    Goals, GoalClaims,
    ::testing::Values(GoalCase{"threeTakesFourAndOneTakesOne", {3, 1}, {1, 4}, 0b11},
                      GoalCase{"oneHouseMeetsOneOfTwoEqualGoals", {2, 2}, {2}, 0b01},
                      GoalCase{"onlyGoalThreeTakesHigherLevels", {2}, {3}, 0b00},
                      GoalCase{"aHouseClaimsAtMostOneGoal", {1, 1}, {1}, 0b01},
                      GoalCase{"housesBeyondTheGoalsClaimNothing", {1}, {1, 1, 2}, 0b01},
                      GoalCase{"noGoals", {}, {2}, 0b00}),
    [](const auto& info) { return std::string(info.param.name); });

// A house-building level is won by its goals, not by its houses, and only once every tower of
// the tray is built.
TEST_F(RulesTest, HouseBuildingLevelIsWonByItsGoalsWithEveryTowerBuilt) {
    Board b = Open("[6, 6]", {". . . . .", ". E . . .", "E E E . E", ". E . . E"},
                   R"([{"kind": "house", "at": [3, 2], "needs": [1]}])",
                   R"(, "isHouseBuildingLevel": true, "houseGoals": [3, 1])");
    EXPECT_FALSE(b.IsWon());
    Board first = Place(b, 1, 1);
    EXPECT_EQ(CellAt(first, 1, 1).collected, 5);
    EXPECT_EQ(rules::Goals::Met(first), 0b01) << "a level-5 house meets goal 3";
    EXPECT_FALSE(first.IsWon()) << "goal 1 is open and a tower is left";
    Board second = Place(first, 4, 0);
    EXPECT_EQ(CellAt(second, 4, 0).collected, 2) << "(4, 1) is powered, the rest of its cross is not";
    EXPECT_EQ(rules::Goals::Met(second), 0b01);
    EXPECT_FALSE(second.IsWon()) << "a level-2 house fits neither goal";

    Board alone = Open("[6]", {". . . . .", ". . . . .", ". . . . .", ". . . . E"}, "[]",
                       R"(, "isHouseBuildingLevel": true, "houseGoals": [1])");
    EXPECT_FALSE(alone.IsWon()) << "no tower built yet";
    Board won = Place(alone, 4, 0);
    EXPECT_EQ(CellAt(won, 4, 0).collected, 1);
    EXPECT_TRUE(won.IsWon());
    EXPECT_EQ(rules::Rules::Check(won, rules::Placement{0, 0}).refusal, Refusal::LevelWon);
}

// A warp switch opens its warp the first time its house is powered; building on the warp takes
// the tower in and ends play on the level; undo brings the switch back.
TEST_F(RulesTest, WarpSwitchOpensOnceAndItsWarpTakesATower) {
    Board b = Open("[0, 0, 0]", {". . . . .", ". . . . .", ". . E . .", ". E . . ."},
                   R"([{"kind": "warpSwitch", "at": [1, 1], "number": 3},
                       {"kind": "house", "at": [4, 3], "needs": [1]}])");
    EXPECT_TRUE(b.IsBlocked(Board::Index(1, 1)));

    rules::TurnEvents events;
    Board opened = Place(b, 2, 1, &events);
    ASSERT_EQ(CountOf(events, Kind::WarpOpened), 1);
    EXPECT_TRUE(CellAt(opened, 1, 1).Has(PieceKind::Warp));
    EXPECT_FALSE(CellAt(opened, 1, 1).Has(PieceKind::WarpSwitch));
    EXPECT_TRUE(CellAt(b, 1, 1).Has(PieceKind::WarpSwitch)) << "undo: the switch is back";

    Board again = Place(opened, 1, 0, &events);
    EXPECT_EQ(CountOf(events, Kind::WarpOpened), 0) << "power reaching it again opens nothing";
    EXPECT_EQ(again.houses[0].Received(), 1) << "the warp counts no more units";
    EXPECT_EQ(CountOf(events, Kind::HouseDelivery), 0);

    Board warped = rules::Rules::Apply(again, rules::Placement{1, 1}, events);
    EXPECT_EQ(CountOf(events, Kind::WarpEntered), 1);
    EXPECT_TRUE(warped.InWarp());
    EXPECT_EQ(warped.turn, again.turn) << "a tower on a warp starts no turn";
    EXPECT_EQ(CellAt(warped, 1, 1).tower, 0);
    EXPECT_EQ(rules::Rules::Check(warped, rules::Placement{2, 2}).refusal, Refusal::WarpTaken);

    // The search plays the same without events.
    EXPECT_EQ(rules::Rules::Play(b, rules::Placement{2, 1}), opened);

    Board closed = b;
    rules::Warps::RemoveSwitches(closed);
    EXPECT_FALSE(closed.IsBlocked(Board::Index(1, 1))) << "a closed edition leaves the cell empty";
    EXPECT_FALSE(CellAt(Place(closed, 2, 1), 1, 1).Has(PieceKind::Warp));
}

// On a level whose edges loop, power leaving one edge arrives at the twin cell on the other
// side, and undo takes it back.
TEST_F(RulesTest, PowerCrossesTheEdgeToItsTwin) {
    Board b = Open("[0]", {". . . . .", ". . . . .", ". . . . .", ". . . . E"},
                   R"([{"kind": "house", "at": [0, 0], "needs": [1]}])", R"(, "edgeLoop": true)");
    Board after = Place(b, 4, 0);
    EXPECT_EQ(Rows(after), (std::vector<std::string>{". . . . .", ". . . . .", ". . . . E", "E . . E E"}));
    EXPECT_EQ(after.houses[0].energy, 1) << "the house across the right edge is reached";
    EXPECT_TRUE(after.IsWon());
    EXPECT_EQ(Rows(b), (std::vector<std::string>{". . . . .", ". . . . .", ". . . . .", ". . . . E"}));
    EXPECT_EQ(b.houses[0].energy, 0);
}

// A strawberry is collected by the tower built on it, once.
TEST_F(RulesTest, StrawberryIsTakenByTheTowerBuiltOnIt) {
    Board b = Open("[0, 0]", {". . . . .", ". . . . .", ". . . . .", "E . E . ."},
                   R"([{"kind": "strawberry", "at": [0, 0]}, {"kind": "house", "at": [4, 3], "needs": [1]}])");
    rules::TurnEvents events;
    Board first = Place(b, 0, 0, &events);
    EXPECT_EQ(CountOf(events, Kind::StrawberryCollected), 1);
    EXPECT_EQ(first.strawberries, 1);
    EXPECT_FALSE(CellAt(first, 0, 0).Has(PieceKind::Strawberry));
    EXPECT_EQ(Place(first, 2, 0).strawberries, 1);
}

} // namespace
