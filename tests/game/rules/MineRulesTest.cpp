#include <string>
#include <vector>

#include "tests/game/rules/RulesTestKit.h"

namespace {

using rules::Board;
using Kind = rules::TurnEvent::Kind;

std::vector<Kind> KindsOf(const rules::TurnEvents& events, std::initializer_list<Kind> wanted) {
    std::vector<Kind> out;
    for (const rules::TurnEvent& e : events)
        for (Kind k : wanted)
            if (e.kind == k) out.push_back(k);
    return out;
}

// A player's tower stops at the first mine that is off; the mine fires its own pattern at once.
TEST_F(RulesTest, SpreadStopsAtAnOffMineWhichFires) {
    Board b = Open("[2]", {". . . . .", ". . E . .", ". . . . .", ". . . . ."},
                   R"([{"kind": "mine", "at": [3, 2]}])");
    rules::TurnEvents events;
    Board after = Place(b, 2, 2, &events);
    EXPECT_EQ(Rows(after), (std::vector<std::string>{". . . E .", ". E E E E", ". . . E .", ". . . . ."}))
        << "(0, 2) lies beyond the mine and gets nothing";
    EXPECT_TRUE(after.mines[0].on);
    // The mine fires when the spread reaches it, 0.15 s into the 0.6 s of four cells.
    for (const rules::TurnEvent& e : events)
        if (e.kind == Kind::MineFired) {
            EXPECT_FLOAT_EQ(e.delay, 0.15f);
        }
    // The scene spreads the tower's own cells and leaves the mine's to the mine: each reached
    // cell says who sent it, and the turn says when the tower's own spread has had its time.
    std::vector<int> fromTower, fromMine;
    float spreadDone = -1;
    for (const rules::TurnEvent& e : events) {
        if (e.kind == Kind::TileReached) (e.other == 0 ? fromTower : fromMine).push_back(e.cell);
        if (e.kind == Kind::SpreadDone) spreadDone = e.delay;
    }
    EXPECT_EQ(fromTower, (std::vector<int>{Board::Index(1, 2), Board::Index(3, 2)}));
    EXPECT_EQ(fromMine.size(), 4u) << "the mine's plus-shaped pattern around (3, 2)";
    EXPECT_FLOAT_EQ(spreadDone, 0.6f);
}

// Two mines whose patterns reach each other fire once each and link one way only.
TEST_F(RulesTest, MinesChainWithoutLooping) {
    Board b = Open("[0]", {". . . . .", ". . . . .", ". . . . .", ". . E . ."},
                   R"([{"kind": "mine", "at": [1, 0], "pattern": [[2, 0]]},
                       {"kind": "mine", "at": [3, 0], "pattern": [[-2, 0]]}])");
    rules::TurnEvents events;
    Board after = Place(b, 2, 0, &events);
    EXPECT_TRUE(after.mines[0].on);
    EXPECT_TRUE(after.mines[1].on);
    EXPECT_EQ(after.mines[0].powers, 1u << 1) << "the first switched the second on";
    EXPECT_EQ(after.mines[1].powers, 0u) << "no link back: the second already is reached from the first";
    EXPECT_EQ(KindsOf(events, {Kind::MineFired, Kind::MineLinked}),
              (std::vector<Kind>{Kind::MineFired, Kind::MineLinked, Kind::MineFired}));
}

// A mine whose pattern wraps onto its own cell does not link to itself.
TEST_F(RulesTest, MineReachingItsOwnCellStaysUnlinked) {
    Board b = Open("[0]", {". . . . .", ". . . . .", ". . . . .", ". . E . ."},
                   R"([{"kind": "mine", "at": [1, 0], "pattern": [[5, 0], [0, 1]]}])", R"(, "edgeLoop": true)");
    Board after = Place(b, 2, 0);
    EXPECT_TRUE(after.mines[0].on);
    EXPECT_EQ(after.mines[0].powers, 0u);
}

// The reach test follows every mine, on or off, and reports a crystal behind one.
TEST_F(RulesTest, CrystalBehindAMineRefusesThePlacement) {
    Board b = Open("[0]", {". . . . .", ". . . . .", ". . . . .", ". . E . ."},
                   R"([{"kind": "mine", "at": [3, 0], "pattern": [[0, -2]]},
                       {"kind": "enemyCrystal", "at": [3, 2]}])");
    rules::CheckResult r = rules::Rules::Check(b, rules::Placement{2, 0});
    EXPECT_EQ(r.refusal, rules::Refusal::EnemyInRange);
    ASSERT_EQ(r.crystalCount, 1);
    EXPECT_EQ(r.crystals[0], Board::Index(3, 2));
}

} // namespace
