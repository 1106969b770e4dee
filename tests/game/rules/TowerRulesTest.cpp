#include <string>
#include <vector>

#include "tests/game/rules/RulesTestKit.h"

namespace {

using rules::Board;
using rules::PieceKind;

struct SpreadCase {
    const char* name;
    int type;
    char field;
    bool edgeLoop;
    int x, y;
    std::vector<std::string> rows;
};

class TowerSpread : public RulesTest, public ::testing::WithParamInterface<SpreadCase> {};

// Each basic tower spreads the resource of its own cell over its pattern; patterns are cut at
// the edges, and wrap on levels that loop their edges.
TEST_P(TowerSpread, PowersItsPattern) {
    const SpreadCase& c = GetParam();
    std::vector<std::string> resources(4, ". . . . .");
    resources[static_cast<size_t>(3 - c.y)][static_cast<size_t>(2 * c.x)] = c.field;
    Board b = Open("[" + std::to_string(c.type) + "]", resources, "[]",
                   c.edgeLoop ? R"(, "edgeLoop": true)" : "");
    EXPECT_EQ(Rows(Place(b, c.x, c.y)), c.rows);
}

INSTANTIATE_TEST_SUITE_P(
    Types, TowerSpread,
    ::testing::Values(
        SpreadCase{"arc", 0, 'E', false, 2, 1, {". . . . .", ". . E . .", ". E E E .", ". . . . ."}},
        SpreadCase{"arcOnWater", 0, 'W', false, 2, 1, {". . . . .", ". . W . .", ". W W W .", ". . . . ."}},
        SpreadCase{"up", 1, 'E', false, 2, 1, {". . E . .", ". . E . .", ". . E . .", ". . . . ."}},
        SpreadCase{"upWraps", 1, 'E', true, 2, 1, {". . E . .", ". . E . .", ". . E . .", ". . E . ."}},
        SpreadCase{"side", 2, 'E', false, 2, 1, {". . . . .", ". . . . .", "E E E E E", ". . . . ."}},
        SpreadCase{"sideCutAtEdge", 2, 'W', false, 0, 1, {". . . . .", ". . . . .", "W W W . .", ". . . . ."}},
        SpreadCase{"sideWraps", 2, 'W', true, 0, 1, {". . . . .", ". . . . .", "W W W W W", ". . . . ."}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RulesTest, PowerLeavesFixedRocksButNotSwitchableRocks) {
    Board b = Open("[2]", {". . . . .", ". . . . .", ". . E . .", ". . . . ."},
                   R"([{"kind": "rocks", "at": [1, 1]}, {"kind": "toggleRocks", "at": [3, 1], "blocking": true}])");
    EXPECT_EQ(Rows(Place(b, 2, 1)), (std::vector<std::string>{". . . . .", ". . . . .", "E . E E E", ". . . . ."}));
}

TEST_F(RulesTest, BombClearsItsCellsAndLeavesTheBoard) {
    Board b = Open("[5, 0]", {". . . . .", ". . . . .", ". . E . .", ". . . . ."},
                   R"([{"kind": "rocks", "at": [2, 2]}, {"kind": "creep", "at": [1, 1]},
                       {"kind": "enemyCrystal", "at": [3, 1]}])");
    rules::TurnEvents events;
    float duration = 0;
    Board after = rules::Rules::Apply(b, rules::Placement{2, 1}, events, &duration);
    EXPECT_FALSE(CellAt(after, 2, 2).Has(PieceKind::Rocks));
    EXPECT_FALSE(CellAt(after, 1, 1).Has(PieceKind::Creep));
    EXPECT_FALSE(CellAt(after, 3, 1).Has(PieceKind::EnemyCrystal));
    EXPECT_EQ(CellAt(after, 2, 1).tower, 0) << "the spent bomb is gone";
    EXPECT_TRUE(after.CanBuild(Board::Index(2, 1))) << "its powered cell takes a tower again";
    EXPECT_FLOAT_EQ(duration, 1.0f);
    int cleared = 0;
    for (const rules::TurnEvent& e : events) {
        if (e.kind == rules::TurnEvent::Kind::ObstaclesCleared) {
            ++cleared;
            EXPECT_FLOAT_EQ(e.delay, 0.5f);
        }
        if (e.kind == rules::TurnEvent::Kind::TowerGone) {
            EXPECT_FLOAT_EQ(e.delay, 1.5f);
        }
    }
    EXPECT_EQ(cleared, 3);
    // The arc that follows powers past where the rocks stood.
    EXPECT_EQ(Rows(Place(after, 2, 1)), (std::vector<std::string>{". . . . .", ". . E . .", ". E E E .", ". . . . ."}));
}

// Each step of a blast is an event of its own, so the scene explodes a cell as often as the
// pattern names it; a cell the bomb finds empty (here, cleared by an earlier bomb) shows none.
TEST_F(RulesTest, EveryStepOfABlastSaysWhetherItShows) {
    Board b = Open("[5, 5]", {". . . . .", ". . . . .", ". . E . .", ". . . . ."},
                   R"([{"kind": "rocks", "at": [3, 1]}])");
    // A bomb whose pattern names the rocks' cell twice, then the cell above the bomb.
    rules::LevelRules twice = *b.level;
    twice.towers[5].bomb = {};
    twice.towers[5].bomb.Add(1, 0);
    twice.towers[5].bomb.Add(1, 0);
    twice.towers[5].bomb.Add(0, -1);
    b.level = &twice;
    struct Blast {
        int cell, tile;
        bool took;
        bool operator==(const Blast&) const = default;
    };
    auto blasts = [](const rules::TurnEvents& events) {
        std::vector<Blast> out;
        for (const rules::TurnEvent& e : events)
            if (e.kind == rules::TurnEvent::Kind::CellBlasted) {
                EXPECT_FLOAT_EQ(e.delay, 0.5f);
                out.push_back({e.cell, e.index, e.took});
            }
        return out;
    };
    rules::TurnEvents events;
    Board after = rules::Rules::Apply(b, rules::Placement{2, 1}, events);
    const int rocks = Board::Index(3, 1), above = Board::Index(2, 2);
    EXPECT_EQ(blasts(events), (std::vector<Blast>{{rocks, rocks, true}, {rocks, rocks, true}, {above, above, false}}));

    // The second bomb on the same cell blasts the same cells: the rocks are gone already.
    rules::Rules::Apply(after, rules::Placement{2, 1}, events);
    EXPECT_EQ(blasts(events), (std::vector<Blast>{{rocks, rocks, false}, {rocks, rocks, false}, {above, above, false}}));
}

TEST_F(RulesTest, HouseTowerTakesInThePoweredCellsAroundIt) {
    Board b = Open("[6]", {". . . . .", ". . E . .", ". E E . .", ". . . . ."},
                   R"([{"kind": "house", "at": [3, 1], "needs": [1]}])");
    rules::TurnEvents events;
    float duration = 0;
    Board after = rules::Rules::Apply(b, rules::Placement{2, 1}, events, &duration);
    EXPECT_EQ(CellAt(after, 2, 1).collected, 3) << "its own cell and the two powered ones";
    EXPECT_EQ(Rows(after), (std::vector<std::string>{". . . . .", ". . . . .", ". . E . .", ". . . . ."}));
    EXPECT_EQ(after.houses[0].Received(), 0) << "the house's offset is left out of the pattern";
    EXPECT_FLOAT_EQ(duration, 0.6f + 2 * 0.35f + 0.55f);
}

} // namespace
