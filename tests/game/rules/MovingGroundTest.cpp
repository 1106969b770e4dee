#include <string>
#include <vector>

#include "tests/game/rules/RulesTestKit.h"

// Tiles that change cells: shifting towers sliding their row or column as a ring, and the wind
// pushing resource tiles into the free tiles downwind.

namespace {

using rules::Board;
using rules::PieceKind;
using rules::TurnEvent;

// Where the tile that started in cell (x, y) stands now.
std::pair<int, int> WhereIs(const Board& b, int x, int y) {
    int cell = b.CellOfTile(Board::Index(x, y));
    return {Board::X(cell), Board::Y(cell)};
}

int Count(const rules::TurnEvents& events, TurnEvent::Kind kind, int cell = -2) {
    int n = 0;
    for (const TurnEvent& e : events)
        if (e.kind == kind && (cell == -2 || e.cell == cell)) ++n;
    return n;
}

// A horizontal tower on energy slides its row right: the tile of column 4 goes over the edge to
// column 0, with the house on it, which then counts power at its new cell; a second one on
// water slides the row back left and every tile is home again.
TEST_F(RulesTest, RowSlidesOverTheEdgeAndBack) {
    Board b = Open("[3, 3, 2]", {". . . . .", ". . . . .", "E . . W .", ". . . . E"},
                   R"([{"kind": "house", "at": [4, 1], "needs": [1]}, {"kind": "rocks", "at": [2, 1]}])");
    rules::TurnEvents events;
    Board shifted = Place(b, 0, 1, &events);
    EXPECT_EQ(WhereIs(shifted, 4, 1), std::make_pair(0, 1));
    EXPECT_EQ(WhereIs(shifted, 0, 1), std::make_pair(1, 1));
    EXPECT_EQ(WhereIs(shifted, 2, 1), std::make_pair(3, 1));
    EXPECT_TRUE(CellAt(shifted, 0, 1).Has(PieceKind::House));
    EXPECT_TRUE(CellAt(shifted, 3, 1).Has(PieceKind::Rocks));
    EXPECT_EQ(shifted.houses[0].cell, Board::Index(0, 1));
    EXPECT_EQ(CellAt(shifted, 1, 1).tower, 4) << "the tower rides with its tile";
    EXPECT_EQ(Rows(shifted), (std::vector<std::string>{". . . . .", ". . . . .", ". E . . W", ". . . . E"}));
    EXPECT_EQ(Count(events, TurnEvent::Kind::TilesShifted), 1);
    // Other rows stay.
    EXPECT_EQ(WhereIs(shifted, 4, 0), std::make_pair(4, 0));

    Board back = Place(shifted, 4, 1);
    for (int cell = 0; cell < Board::kCells; ++cell)
        EXPECT_EQ(back.cells[static_cast<size_t>(cell)].tile, cell) << "cell " << cell;
    EXPECT_EQ(back.houses[0].cell, Board::Index(4, 1));

}

// A house carried over the edge counts the power that reaches its new cell, and wins there.
TEST_F(RulesTest, HouseCarriedOverTheEdgeCountsAtItsNewCell) {
    Board b = Open("[3, 1]", {". . . . .", ". . . . .", "E . . . .", "E . . . ."},
                   R"([{"kind": "house", "at": [4, 1], "needs": [1]}])");
    Board won = Place(Place(b, 0, 1), 0, 0);
    EXPECT_EQ(won.houses[0].energy, 1);
    EXPECT_TRUE(won.IsWon());
}

// A vertical tower slides its column up: the top tile comes back at the bottom.
TEST_F(RulesTest, ColumnSlidesOverTheTopToTheBottom) {
    Board b = Open("[4]", {". . W . .", ". . . . .", ". . . . .", ". . E . ."},
                   R"([{"kind": "strawberry", "at": [2, 3]}])");
    Board shifted = Place(b, 2, 0);
    EXPECT_EQ(WhereIs(shifted, 2, 3), std::make_pair(2, 0));
    EXPECT_EQ(WhereIs(shifted, 2, 0), std::make_pair(2, 1));
    EXPECT_TRUE(CellAt(shifted, 2, 0).Has(PieceKind::Strawberry));
    EXPECT_EQ(Rows(shifted), (std::vector<std::string>{". . . . .", ". . . . .", ". . E . .", ". . W . ."}));
}

// The wind pushes after the tower's power has spread: a line of resources advances together,
// downwind first, and the tower's own resource stays without a wobble.
TEST_F(RulesTest, WindAdvancesALineOfResourcesTogether) {
    Board b = Open("[0]", {". . . . .", ". . . . .", ". . E E .", "E . . . ."}, "[]",
                   R"(, "windDirection": [1, 0])");
    rules::TurnEvents events;
    Board after = Place(b, 0, 0, &events);
    // The arc powered (0, 1) and (1, 0); then every free resource moved one cell right.
    EXPECT_EQ(Rows(after), (std::vector<std::string>{". . . . .", ". . . . .", ". E . E E", "E . E . ."}));
    EXPECT_EQ(WhereIs(after, 3, 1), std::make_pair(4, 1));
    EXPECT_EQ(WhereIs(after, 2, 1), std::make_pair(3, 1));
    EXPECT_EQ(Count(events, TurnEvent::Kind::ResourcePushed), 4);
    EXPECT_EQ(Count(events, TurnEvent::Kind::PushFailed), 0) << "the tower's tile does not wobble";
    EXPECT_EQ(Count(events, TurnEvent::Kind::WindGust), 1);
}

struct EdgeCase {
    const char* name;
    bool edgeLoop;
    int windX, windY;
    std::vector<std::string> rows;
    int pushed, failed;
};

class WindAtTheEdge : public RulesTest, public ::testing::WithParamInterface<EdgeCase> {};

// A resource pushed at the edge stays and wobbles on a closed board, and comes in at the other
// side of a board that wraps its edges.
TEST_P(WindAtTheEdge, StaysOrWraps) {
    const EdgeCase& c = GetParam();
    std::string settings = ", \"windDirection\": [" + std::to_string(c.windX) + ", " + std::to_string(c.windY) + "]";
    if (c.edgeLoop) settings += R"(, "edgeLoop": true)";
    // The up tower's column is rocks, so only the resource at (4, 2) is free to move.
    Board b = Open("[1]", {". . . . .", ". . . . E", ". . . . .", ". . E . ."},
                   R"([{"kind": "rocks", "at": [2, 1]}, {"kind": "rocks", "at": [2, 2]}, {"kind": "rocks", "at": [2, 3]}])",
                   settings);
    rules::TurnEvents events;
    Board after = Place(b, 2, 0, &events);
    EXPECT_EQ(Rows(after), c.rows);
    EXPECT_EQ(Count(events, TurnEvent::Kind::ResourcePushed), c.pushed);
    EXPECT_EQ(Count(events, TurnEvent::Kind::PushFailed), c.failed);
}

INSTANTIATE_TEST_SUITE_P(
    Wind, WindAtTheEdge,
    ::testing::Values(
        EdgeCase{"closedRight", false, 1, 0, {". . . . .", ". . . . E", ". . . . .", ". . E . ."}, 0, 1},
        EdgeCase{"wrapsRight", true, 1, 0, {". . . . .", "E . . . .", ". . . . .", ". . E . ."}, 1, 0},
        EdgeCase{"down", false, 0, -1, {". . . . .", ". . . . .", ". . . . E", ". . E . ."}, 1, 0},
        EdgeCase{"up", false, 0, 1, {". . . . E", ". . . . .", ". . . . .", ". . E . ."}, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A shifting tower on a snow level slides first; the wind blows after the slide has settled.
TEST_F(RulesTest, ShiftComesBeforeTheWind) {
    Board b = Open("[3]", {". . . . .", ". . . . .", "E . . W .", ". . . . ."}, "[]", R"(, "windDirection": [1, 0])");
    rules::TurnEvents events;
    float duration = 0;
    Board after = rules::Rules::Apply(b, rules::Placement{0, 1}, events, &duration);
    // Slide right: tower to 1, water to 4; then the wind cannot push the water over the edge.
    EXPECT_EQ(Rows(after), (std::vector<std::string>{". . . . .", ". . . . .", ". E . . W", ". . . . ."}));
    float shiftAt = -1, pushAt = -1;
    for (const TurnEvent& e : events) {
        if (e.kind == TurnEvent::Kind::TilesShifted) shiftAt = e.delay;
        if (e.kind == TurnEvent::Kind::PushFailed) pushAt = e.delay;
    }
    EXPECT_FLOAT_EQ(shiftAt, 0.9f);
    EXPECT_FLOAT_EQ(pushAt, 1.125f + 0.9f);
    EXPECT_FLOAT_EQ(duration, 0.6f + 1.5f + 1.0f);
}

} // namespace
