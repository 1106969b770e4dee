/*
 * Checks which placements the rules accept, how a refusal is reported, and what a played turn does
 * to the board value. Check gives the typed reason and Apply returns a new board, so the tests
 * compare boards before and after instead of undoing anything. The remaining tests cover wrapping
 * at the edge, the order of the tray, and the board builder turning down a pattern that is too
 * long.
 */
#include <string>
#include <vector>

#include "tests/game/rules/RulesTestKit.h"

namespace {

using rules::Board;
using rules::Refusal;

struct RefusalCase {
    const char* name;
    // Holds x and y, then two optional flags: the first gives OverInterface, the second makes the
    // tile refuse. Both flagged cases use (0, 3), which takes a tower when neither is set, so the
    // flag alone causes the refusal.
    rules::Placement move;
    Refusal refusal;
    int cell; // the cell the refusal names, -1 for none
};

class Refusals : public RulesTest, public ::testing::WithParamInterface<RefusalCase> {};

// One board holding each reason to refuse an arc tower, checked in the drag controller's order.
TEST_P(Refusals, AreTypedAndNameTheirCell) {
    const RefusalCase& c = GetParam();
    // The pieces text runs on past the end of its list to add inactiveTiles as a sibling key.
    // Pattern offsets count y downwards, so [0, -2] from the mine at (3, 0) lands on the crystal
    // at (3, 2).
    Board b = Open("[0]", {"E . . . .", ". . . . .", "E . E . .", ". . . . E"},
                   R"([{"kind": "house", "at": [1, 3], "needs": [1]}, {"kind": "rocks", "at": [0, 1]},
                       {"kind": "enemyCrystal", "at": [3, 1]},
                       {"kind": "mine", "at": [3, 0], "pattern": [[0, -2]]}, {"kind": "enemyCrystal", "at": [3, 2]}],
                     "inactiveTiles": [[4, 3]])");
    rules::CheckResult r = rules::Rules::Check(b, c.move);
    EXPECT_EQ(r.refusal, c.refusal) << r.Reason();
    // Cases with -1 leave the reported cell unchecked; they do not require it to be -1.
    if (c.cell >= 0) {
        EXPECT_EQ(r.cell, c.cell);
    }
    rules::TurnEvents events;
    // Apply is called even for a move that Check refused, so it must reject the move by itself and
    // hand back an equal board with no events.
    Board after = rules::Rules::Apply(b, c.move, events);
    if (c.refusal != Refusal::None) {
        EXPECT_EQ(after, b) << "a refused placement changes nothing";
        EXPECT_TRUE(events.empty());
    } else {
        EXPECT_EQ(after.turn, 1);
    }
}

// For both crystal cases the expected cell is the one the tower was dropped on, not the crystal's.
// From (4, 0) the arc reaches the mine at (3, 0), whose pattern then reaches the crystal. The
// accepted drop names its cell too.
INSTANTIATE_TEST_SUITE_P(
    Drops, Refusals,
    ::testing::Values(RefusalCase{"overTheInterface", {0, 3, true, false}, Refusal::OverInterface, -1},
                      RefusalCase{"offTheBoard", {5, 1}, Refusal::NoTile, -1},
                      RefusalCase{"inactiveTile", {4, 3}, Refusal::NoTile, -1},
                      RefusalCase{"unpoweredTile", {1, 1}, Refusal::TileRefuses, Board::Index(1, 1)},
                      RefusalCase{"rocksOnAField", {0, 1}, Refusal::TileRefuses, Board::Index(0, 1)},
                      RefusalCase{"houseTile", {1, 3}, Refusal::TileRefuses, Board::Index(1, 3)},
                      RefusalCase{"takenBack", {0, 3, false, true}, Refusal::TileRefuses, Board::Index(0, 3)},
                      RefusalCase{"crystalInRange", {2, 1}, Refusal::EnemyInRange, Board::Index(2, 1)},
                      RefusalCase{"crystalBehindAMine", {4, 0}, Refusal::EnemyInRange, Board::Index(4, 0)},
                      RefusalCase{"freePoweredTile", {0, 3}, Refusal::None, Board::Index(0, 3)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RulesTest, DropBeyondAnEdgeWrapsOnEdgeLoopLevels) {
    // Five columns wrap once: -1 + 5 = 4, the energy cell, while -6 + 5 = -1 is still off the
    // board.
    Board looped = Open("[0]", {". . . . .", ". . . . .", ". . . . E", ". . . . ."}, "[]", R"(, "edgeLoop": true)");
    EXPECT_EQ(rules::Rules::Check(looped, rules::Placement{-1, 1}).refusal, Refusal::None);
    // A cell stores the tower type plus one, leaving 0 for no tower, so type 0 reads as 1.
    EXPECT_EQ(Place(looped, -1, 1).cells[static_cast<size_t>(Board::Index(4, 1))].tower, 1);
    EXPECT_EQ(rules::Rules::Check(looped, rules::Placement{-6, 1}).refusal, Refusal::NoTile) << "one wrap only";
}

// The tray hands the level's towers out in order; a played turn moves it on.
TEST_F(RulesTest, TrayOffersTheSequenceInOrder) {
    // The -1 entry is passed over without using a turn: type 2 is offered, then type 1, then none,
    // with turn and built both ending at 2.
    Board b = Open("[2, -1, 1]", {". . . . .", ". . . . .", "E . . . .", ". . . . E"});
    EXPECT_EQ(b.Offered(), 2);
    Board first = Place(b, 0, 1);
    EXPECT_EQ(first.Offered(), 1);
    EXPECT_EQ(CellAt(first, 0, 1).tower, 3);
    Board second = Place(first, 4, 0);
    EXPECT_EQ(second.Offered(), Board::kNone);
    EXPECT_EQ(second.turn, 2);
    EXPECT_EQ(second.built, 2);
}

// Undo is the board from before: Apply never touches its input, and the copy is small.
TEST_F(RulesTest, UndoIsTheEarlierValue) {
    Board b = Open("[0, 0]", {". . . . .", ". . . . .", ". . E . .", ". . . . ."},
                   R"([{"kind": "house", "at": [1, 1], "needs": [1, 1]}, {"kind": "mine", "at": [3, 1]}])");
    // A separate copy is needed, since a change made to b in place would go unnoticed if b were
    // compared only with itself.
    const Board before = b;
    Board after = Place(b, 2, 1);
    EXPECT_EQ(b, before);
    EXPECT_NE(after, before);
    EXPECT_LE(sizeof(Board), 512u);
}

TEST_F(RulesTest, BuilderRefusesAPatternLongerThanTheBoardHolds) {
    std::string pattern = "[";
    // The bound is inclusive, so this writes kCapacity + 1 offsets, one more than fits.
    for (int i = 0; i <= rules::Pattern::kCapacity; ++i) pattern += std::string(i ? ", " : "") + "[0, 1]";
    pattern += "]";
    // The house comes first so that the faulty mine is pieces[1], which shows that the error
    // carries the real index.
    std::string text = R"({"format": 1, "scene": "T", "settings": {"towers": [0]}, "resources": [". . . . .",
                       ". . . . .", ". . . . .", ". . . . ."], "pieces": [{"kind": "house", "at": [0, 0], "needs": [1]},
                       {"kind": "mine", "at": [2, 2], "pattern": )" + pattern + "}]}";
    std::string error;
    std::optional<LevelFile> level = LevelFile::Parse(text, "long.json", error);
    // Parsing has to succeed: the length limit belongs to the builder, and level is dereferenced
    // below.
    ASSERT_TRUE(level) << error;
    rules::LevelRules levelRules;
    rules::Board board;
    EXPECT_FALSE(BoardModelBuilder::Build(*level, levelRules, board, error));
    EXPECT_NE(error.find("long.json"), std::string::npos) << error;
    EXPECT_NE(error.find("pieces[1].pattern"), std::string::npos) << error;
}

} // namespace
