/*
 * Pins down the order and timing of what a turn reports, and what has already happened on a board
 * when its level opens. Turn events are reduced to kind, cell and delay, so one comparison of two
 * lists covers the order, the delays and any event too many or missing.
 */
#include <vector>

#include "tests/game/rules/RulesTestKit.h"

namespace {

using rules::Board;
using Kind = rules::TurnEvent::Kind;

struct Seen {
    Kind kind;
    int cell;
    float delay;
    // Delays come out of float arithmetic, so they match within 0.00001 s; kind and cell must be
    // equal.
    bool operator==(const Seen& o) const { return kind == o.kind && cell == o.cell && std::abs(delay - o.delay) < 1e-5f; }
};

// Lets gtest print readable entries when the lists differ; the kind shows as its number in the
// enum.
std::ostream& operator<<(std::ostream& out, const Seen& s) {
    return out << "{" << static_cast<int>(s.kind) << " at " << s.cell << " after " << s.delay << "}";
}

// The turn's events come in the order the scene shows them: the build, then each cell of the
// pattern 0.6 s / n apart, each house there counting as the power arrives.
TEST_F(RulesTest, EventsFollowTheSpreadInOrderWithItsDelays) {
    Board b = Open("[0]", {". . . . .", ". . . . .", ". . E . .", ". . . . ."},
                   R"([{"kind": "house", "at": [1, 1], "needs": [1]}, {"kind": "house", "at": [3, 1], "needs": [-1, 1]}])");
    rules::TurnEvents events;
    float duration = 0;
    rules::Rules::Apply(b, rules::Placement{2, 1}, events, &duration);
    std::vector<Seen> seen;
    for (const rules::TurnEvent& e : events) seen.push_back({e.kind, e.cell, e.delay});
    const int left = Board::Index(1, 1), up = Board::Index(2, 2), right = Board::Index(3, 1);
    // The arc reaches three cells, so they lie 0.6 / 3 = 0.2 s apart: left at 0, up at 0.2, right
    // at 0.4, and the spread ends at 0.6. The left house needs one energy and is powered at once.
    // The right one also needs water, so its delivery lights a marker but no HousePowered follows.
    EXPECT_EQ(seen, (std::vector<Seen>{{Kind::TowerBuilt, Board::Index(2, 1), 0},
                                       {Kind::TileReached, left, 0},
                                       {Kind::HouseDelivery, left, 0},
                                       {Kind::MarkerLit, left, 0},
                                       {Kind::HousePowered, left, 0},
                                       {Kind::TileReached, up, 0.2f},
                                       {Kind::TileReached, right, 0.4f},
                                       {Kind::HouseDelivery, right, 0.4f},
                                       {Kind::MarkerLit, right, 0.4f},
                                       {Kind::SpreadDone, Board::Index(2, 1), 0.6f}}));
    EXPECT_FLOAT_EQ(duration, 0.6f);
    EXPECT_FALSE(events.overflowed());
}

// The arc at (2, 0) powers (1, 0), (2, 1) and (3, 0); together with the two fields that makes the
// bottom row "E E E E .".
TEST_F(RulesTest, OpeningTurnsFieldsIntoPowerAndStartsTheLevelsTowers) {
    Board b = Open("[1]", {". . . . .", ". . . . .", ". . . . .", "E . E . ."},
                   R"([{"kind": "tower", "at": [2, 0], "type": 0}, {"kind": "tower", "at": [0, 0], "type": 3},
                       {"kind": "house", "at": [1, 1], "needs": [1]}])");
    // The level's arc works at once; its shifting tower stands idle on its field.
    EXPECT_EQ(Rows(b), (std::vector<std::string>{". . . . .", ". . . . .", ". . E . .", "E E E E ."}));
    // Idle or not, the level's own tower occupies its cell.
    EXPECT_TRUE(b.IsBlocked(Board::Index(0, 0)));
    // The arc's work at the opening is not a turn and uses up none of the offered towers.
    EXPECT_EQ(b.turn, 0);
    EXPECT_EQ(b.Offered(), 1);
}

} // namespace
