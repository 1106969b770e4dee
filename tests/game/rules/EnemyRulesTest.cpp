#include <string>
#include <vector>

#include "tests/game/rules/RulesTestKit.h"

// Creep and worms acting after each turn, as the board model plays them.

namespace {

using rules::Board;
using rules::PieceKind;
using rules::TurnEvent;

// The cells holding a piece of `kind`, top row first, "C" for a piece and "." for none.
std::vector<std::string> Map(const Board& b, PieceKind kind) {
    std::vector<std::string> rows;
    for (int y = Board::kHeight - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < Board::kWidth; ++x)
            row += std::string(x ? " " : "") + (b.cells[static_cast<size_t>(Board::Index(x, y))].Has(kind) ? "C" : ".");
        rows.push_back(row);
    }
    return rows;
}

struct CreepHouseCase {
    const char* name;
    int towerX;
    bool creeped;
};

class CreepMeetsAHouse : public RulesTest, public ::testing::WithParamInterface<CreepHouseCase> {};

// Creep does not grow onto a powered house; an unpowered one is creeped and its tile taken.
TEST_P(CreepMeetsAHouse, GrowsOnlyOntoAnUnpoweredHouse) {
    const CreepHouseCase& c = GetParam();
    Board b = Open("[1]", {". . . . .", ". . . . .", ". . . . .", ". . E . E"},
                   R"([{"kind": "creep", "at": [2, 2]}, {"kind": "house", "at": [2, 3], "needs": [1]}])");
    Board after = Place(b, c.towerX, 0);
    EXPECT_EQ(after.houses[0].creeped, c.creeped);
    EXPECT_EQ(CellAt(after, 2, 3).Has(PieceKind::Creep), c.creeped);
    EXPECT_EQ(after.HousePowered(0), !c.creeped);
    // The other neighbours take creep either way, and lose their resource to it.
    EXPECT_TRUE(CellAt(after, 1, 2).Has(PieceKind::Creep));
    EXPECT_TRUE(CellAt(after, 3, 2).Has(PieceKind::Creep));
    EXPECT_TRUE(CellAt(after, 2, 1).Has(PieceKind::Creep));
    EXPECT_EQ(CellAt(after, 2, 1).power, 0);
}

INSTANTIATE_TEST_SUITE_P(Creep, CreepMeetsAHouse,
                         ::testing::Values(CreepHouseCase{"powered", 2, false}, CreepHouseCase{"unpowered", 4, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RaceCase {
    const char* name;
    const char* pieces;
    int winnerX, winnerY;
    std::vector<std::string> creep;
};

class CreepRace : public RulesTest, public ::testing::WithParamInterface<RaceCase> {};

// Two pieces beside one free tile: the one that acts first (board order: top row first, left to
// right, whatever the order in the file) grows there; pieces grown in a turn wait for the next.
TEST_P(CreepRace, FirstInOrderTakesTheTile) {
    const RaceCase& c = GetParam();
    Board b = Open("[0, 0]", {". . . . .", ". . . . .", ". . . . .", "E . . . E"}, c.pieces);
    rules::TurnEvents events;
    Board first = Place(b, 0, 0, &events);
    int from = -1;
    for (const TurnEvent& e : events)
        if (e.kind == TurnEvent::Kind::CreepSpread && e.to == Board::Index(2, 2)) {
            EXPECT_EQ(from, -1) << "two pieces grew onto one tile";
            from = e.cell;
        }
    EXPECT_EQ(from, Board::Index(c.winnerX, c.winnerY));
    EXPECT_EQ(Map(first, PieceKind::Creep), c.creep);
    EXPECT_FALSE(CellAt(first, 0, 3).Has(PieceKind::Creep));
    Board second = Place(first, 4, 0);
    EXPECT_TRUE(CellAt(second, 0, 3).Has(PieceKind::Creep));
}

INSTANTIATE_TEST_SUITE_P(
    Creep, CreepRace,
    ::testing::Values(RaceCase{"leftFirst", R"([{"kind": "creep", "at": [3, 2]}, {"kind": "creep", "at": [1, 2]}])", 1, 2,
                               {". C . C .", "C C C C C", ". C . C .", ". . . . ."}},
                      RaceCase{"upperFirst", R"([{"kind": "creep", "at": [2, 1]}, {"kind": "creep", "at": [2, 3]}])", 2, 3,
                               {". C C C .", ". . C . .", ". C C C .", ". . C . ."}}),
    [](const auto& info) { return std::string(info.param.name); });

// On a snow level the wind pushes before the enemies act: the creep grows onto the cell the
// resource was pushed into, wiping it, and the cell the resource left stays free.
TEST_F(RulesTest, WindBlowsBeforeTheCreepSpreads) {
    Board b = Open("[1]", {". . . . .", ". . E . .", ". . . . .", "E . . . ."},
                   R"([{"kind": "creep", "at": [4, 2]}, {"kind": "rocks", "at": [0, 1]}])",
                   R"(, "windDirection": [1, 0])");
    Board after = Place(b, 0, 0);
    EXPECT_FALSE(CellAt(after, 2, 2).Has(PieceKind::Creep));
    EXPECT_EQ(CellAt(after, 2, 2).power, 0);
    EXPECT_TRUE(CellAt(after, 3, 2).Has(PieceKind::Creep));
    EXPECT_EQ(CellAt(after, 3, 2).power, 0);
}

// A bomb clears creep; the cleared piece no longer spreads.
TEST_F(RulesTest, BombedCreepStopsSpreading) {
    Board b = Open("[5, 0]", {". . . . .", ". . . . .", ". . E . .", "E . . . ."},
                   R"([{"kind": "creep", "at": [2, 2]}])");
    Board bombed = Place(b, 2, 1);
    EXPECT_EQ(Map(bombed, PieceKind::Creep), (std::vector<std::string>(4, ". . . . .")));
    Board next = Place(bombed, 0, 0);
    EXPECT_EQ(Map(next, PieceKind::Creep), (std::vector<std::string>(4, ". . . . .")));
}

struct TurnCase {
    const char* name;
    const char* worm;
    const char* resources[4];
    int headX, headY;
};

class WormHead : public RulesTest, public ::testing::WithParamInterface<TurnCase> {};

// The head tries its preferred direction first and turns clockwise after each failure; a worm
// lying in a row first looks back at its own body, one in a column looks straight ahead.
TEST_P(WormHead, TurnsClockwiseToTheFirstResource) {
    const TurnCase& c = GetParam();
    Board b = Open("[1]", {c.resources[0], c.resources[1], c.resources[2], c.resources[3]},
                   std::string(R"([{"kind": "worm", "at": )") + c.worm + "]");
    // The up tower at the top-right corner reaches nothing.
    rules::TurnEvents events;
    Board after = Place(b, 4, 3, &events);
    const int head = after.CellOfTile(after.worms[0].tiles[0]);
    EXPECT_EQ(Board::X(head), c.headX);
    EXPECT_EQ(Board::Y(head), c.headY);
    EXPECT_EQ(after.cells[static_cast<size_t>(head)].power, 0) << "the head ate the resource";
}

INSTANTIATE_TEST_SUITE_P(
    Worms, WormHead,
    ::testing::Values(
        // Lying in a row facing right: left (its body), then up, right, down.
        TurnCase{"rowGoesUp", R"([2, 1], "cells": [[2, 1], [1, 1]], "moveCount": 1})",
                 {". . . . E", ". . E . .", ". . . E .", ". . E . ."}, 2, 2},
        TurnCase{"rowThenRight", R"([2, 1], "cells": [[2, 1], [1, 1]], "moveCount": 1})",
                 {". . . . E", ". . . . .", ". . . E .", ". . E . ."}, 3, 1},
        TurnCase{"rowThenDown", R"([2, 1], "cells": [[2, 1], [1, 1]], "moveCount": 1})",
                 {". . . . E", ". . . . .", ". . . . .", ". . E . ."}, 2, 0},
        // Lying in a column facing up: straight up before turning right.
        TurnCase{"columnStraightOn", R"([2, 1], "cells": [[2, 1], [2, 0]], "moveCount": 1})",
                 {". . . . E", ". . E . .", ". . . E .", ". . . . ."}, 2, 2},
        TurnCase{"boxedInStays", R"([2, 1], "cells": [[2, 1], [2, 0]]})",
                 {". . . . E", ". . . . .", ". . . . .", ". . . . ."}, 2, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Two steps along a line: the head eats both resources and the body follows, freeing the tail.
TEST_F(RulesTest, WormEatsTwoAndTheBodyFollows) {
    Board b = Open("[1]", {". . E . E", ". . E . .", ". . . . .", ". . . . ."},
                   R"([{"kind": "worm", "at": [2, 1], "cells": [[2, 1], [2, 0]]}])");
    rules::TurnEvents events;
    Board after = Place(b, 4, 3, &events);
    EXPECT_EQ(Map(after, PieceKind::Worm), (std::vector<std::string>{". . C . .", ". . C . .", ". . . . .", ". . . . ."}));
    EXPECT_EQ(Rows(after), (std::vector<std::string>{". . . . E", ". . . . .", ". . . . .", ". . . . ."}));
    std::vector<float> steps;
    for (const TurnEvent& e : events)
        if (e.kind == TurnEvent::Kind::WormStep) steps.push_back(e.delay);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_FLOAT_EQ(steps[1] - steps[0], 0.5f);
    EXPECT_FALSE(after.IsBlocked(Board::Index(2, 0)));
}

struct OrderCase {
    const char* name;
    int leftOrder, rightOrder;
    int winnerX; // the head that took (2, 2) came from here
};

class TwoWorms : public RulesTest, public ::testing::WithParamInterface<OrderCase> {};

// Two heads after the same tile: the lower turn order takes it; equal orders go by board order.
TEST_P(TwoWorms, LowerTurnOrderTakesTheTile) {
    const OrderCase& c = GetParam();
    const std::string pieces = R"([{"kind": "worm", "at": [1, 2], "cells": [[1, 2], [0, 2]], "moveCount": 1, "turnOrder": )" +
                               std::to_string(c.leftOrder) +
                               R"(}, {"kind": "worm", "at": [3, 2], "cells": [[3, 2], [4, 2]], "moveCount": 1, "turnOrder": )" +
                               std::to_string(c.rightOrder) + "}]";
    Board b = Open("[1]", {". . . . .", ". . E . .", ". . . . .", "E . . . ."}, pieces);
    rules::TurnEvents events;
    Board after = Place(b, 0, 0, &events);
    int winner = -1;
    for (const TurnEvent& e : events)
        if (e.kind == TurnEvent::Kind::WormStep) {
            EXPECT_EQ(winner, -1) << "both heads moved";
            winner = e.cell;
        }
    EXPECT_EQ(winner, Board::Index(c.winnerX, 2));
    EXPECT_TRUE(CellAt(after, 2, 2).Has(PieceKind::Worm));
}

INSTANTIATE_TEST_SUITE_P(Worms, TwoWorms,
                         ::testing::Values(OrderCase{"leftLower", 1, 2, 1}, OrderCase{"rightLower", 2, 1, 3},
                                           OrderCase{"equalGoesByBoardOrder", 0, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A head on the right edge of a wrapping board crosses to the left edge; a closed board stops it.
TEST_F(RulesTest, WormCrossesAWrappingEdge) {
    const char* worm = R"([{"kind": "worm", "at": [4, 1], "cells": [[4, 1], [3, 1]], "moveCount": 1}])";
    const std::vector<std::string> resources = {"E . . . .", ". . . . .", "E . . . .", ". . . . ."};
    Board wrapping = Place(Open("[1]", resources, worm, R"(, "edgeLoop": true)"), 0, 3);
    EXPECT_EQ(Map(wrapping, PieceKind::Worm), (std::vector<std::string>{". . . . .", ". . . . .", "C . . . C", ". . . . ."}));
    Board closed = Place(Open("[1]", resources, worm), 0, 3);
    EXPECT_EQ(Map(closed, PieceKind::Worm), (std::vector<std::string>{". . . . .", ". . . . .", ". . . C C", ". . . . ."}));
}

// A bomb that hits one piece knocks the whole worm out: its tiles are free and it eats nothing
// in the turns after (until the bomb is undone, which is the board from before it).
TEST_F(RulesTest, BombedWormIsOutUntilTheBombIsUndone) {
    Board b = Open("[5, 0]", {". . . E .", ". . . . .", ". . E . .", "E . . . ."},
                   R"([{"kind": "worm", "at": [3, 2], "cells": [[3, 2], [2, 2], [1, 2]]}])");
    rules::TurnEvents events;
    Board bombed = Place(b, 2, 1, &events);
    EXPECT_TRUE(bombed.worms[0].out);
    EXPECT_EQ(Map(bombed, PieceKind::Worm), (std::vector<std::string>(4, ". . . . .")));
    int knocked = 0;
    for (const TurnEvent& e : events) knocked += e.kind == TurnEvent::Kind::WormKnockedOut;
    EXPECT_EQ(knocked, 1);
    Board later = Place(bombed, 0, 0);
    EXPECT_EQ(CellAt(later, 3, 3).power, 1) << "a knocked-out worm eats nothing";
    EXPECT_TRUE(later.worms[0].out);
}

// Creep and worms each block the other.
TEST_F(RulesTest, CreepAndWormsBlockEachOther) {
    Board b = Open("[1]", {". . . . E", ". . E . .", ". . . . .", ". . . . ."},
                   R"([{"kind": "worm", "at": [2, 1], "cells": [[2, 1], [2, 0]]}, {"kind": "creep", "at": [2, 3]},
                       {"kind": "creep", "at": [3, 1]}])");
    Board after = Place(b, 4, 3);
    EXPECT_FALSE(CellAt(after, 2, 1).Has(PieceKind::Creep)) << "the worm's tile takes no creep";
    EXPECT_TRUE(CellAt(after, 2, 2).Has(PieceKind::Creep)) << "creep acts first and takes the worm's food";
    EXPECT_EQ(after.CellOfTile(after.worms[0].tiles[0]), Board::Index(2, 1)) << "the worm finds nothing to eat";
}

} // namespace
