/*
 * Checks when a house counts as powered, which of its need markers light, and how that decides the
 * win. The parameterised test writes unit counts straight into the board, so it covers the
 * claiming rule without a turn. The later tests play towers and let the spread deliver the units,
 * then read the resulting board and its events. Boards are given as text rows, top row first, so
 * the third string is y = 1.
 */
#include <string>
#include <vector>

#include "tests/game/rules/RulesTestKit.h"

namespace {

using rules::Board;
using Kind = rules::TurnEvent::Kind;

struct HouseCase {
    const char* name;
    // Pasted into the piece's JSON object, so it can carry further keys such as creep as well as
    // the needs.
    const char* house; // the house's keys after "at"
    int energy, water; // units received
    bool powered;
    // Bit i stands for needs[i], not for the order in which units came.
    unsigned lit; // markers lit, a bit per need
};

class HouseNeeds : public RulesTest, public ::testing::WithParamInterface<HouseCase> {};

// Each unit claims the first unclaimed need of its type; a house without markers (ignoreType,
// or four needs or more) counts units only; a creeped house with needs is never powered.
TEST_P(HouseNeeds, PoweredWhenEveryNeedIsClaimed) {
    const HouseCase& c = GetParam();
    Board b = Open("[0]", {". . . . .", ". . . . .", ". . . . .", ". . . . ."},
                   std::string(R"([{"kind": "house", "at": [1, 1], )") + c.house + "}]");
    // The counters are set directly, so no order of arrival is involved: claiming has to work from
    // the two totals alone.
    b.houses[0].energy = static_cast<uint8_t>(c.energy);
    b.houses[0].water = static_cast<uint8_t>(c.water);
    EXPECT_EQ(b.HousePowered(0), c.powered);
    EXPECT_EQ(b.LitMarkers(0), c.lit);
}

// In threeMixed the one water claims need 0 and one energy claims need 1; the second energy finds
// no need left, so need 2 stays open and the mask is 0b011. With ignoreType two waters satisfy two
// energy needs, yet no marker lights.
INSTANTIATE_TEST_SUITE_P(
    Needs, HouseNeeds,
    ::testing::Values(HouseCase{"oneEnergyMet", R"("needs": [1])", 1, 0, true, 0b1},
                      HouseCase{"oneEnergyGivenWater", R"("needs": [1])", 0, 1, false, 0b0},
                      HouseCase{"energyAndWater", R"("needs": [1, -1])", 1, 1, true, 0b11},
                      HouseCase{"twoEnergyOneShort", R"("needs": [1, 1])", 1, 3, false, 0b01},
                      HouseCase{"threeMixed", R"("needs": [-1, 1, -1])", 2, 1, false, 0b011},
                      HouseCase{"threeMixedMet", R"("needs": [-1, 1, -1])", 1, 2, true, 0b111},
                      HouseCase{"creepedNeverPowered", R"("needs": [1], "creep": true)", 3, 0, false, 0b0},
                      HouseCase{"ignoreTypeCounts", R"("needs": [1, 1], "ignoreType": true)", 0, 2, true, 0b0},
                      HouseCase{"ignoreTypeShort", R"("needs": [1, 1], "ignoreType": true)", 1, 0, false, 0b0},
                      HouseCase{"fourNeedsCountOnly", R"("needs": [1, 1, 1, 1], "ignoreType": true)", 0, 4, true, 0b0}),
    [](const auto& info) { return std::string(info.param.name); });

// A house counts every unit that reaches its cell, wanted or not, in the order of arrival.
TEST_F(RulesTest, HouseCountsDeliveriesAndShakesAtUnwantedOnes) {
    Board b = Open("[0]", {". . . . .", ". . . . .", ". . W . .", ". . . . ."},
                   R"([{"kind": "house", "at": [1, 1], "needs": [1, -1]}])");
    rules::TurnEvents events;
    Board afterWater = Place(b, 2, 1, &events);
    EXPECT_EQ(afterWater.houses[0].water, 1);
    EXPECT_FALSE(afterWater.HousePowered(0));
    // The water skips the energy need at index 0 and claims index 1, hence 0b10.
    EXPECT_EQ(afterWater.LitMarkers(0), 0b10);

    Board flooded = Open("[0]", {". . . . .", ". . . . .", ". . W . .", ". . . . ."},
                         R"([{"kind": "house", "at": [1, 1], "needs": [1]}])");
    // The same events object is passed again, and both houses stand at (1, 1). The exact list
    // below therefore also requires that nothing from the earlier turn remains in it.
    Place(flooded, 2, 1, &events);
    std::vector<Kind> seen;
    for (const rules::TurnEvent& e : events)
        if (e.cell == Board::Index(1, 1)) seen.push_back(e.kind);
    EXPECT_EQ(seen, (std::vector<Kind>{Kind::TileReached, Kind::HouseDelivery, Kind::UnwantedDelivery}));
}

TEST_F(RulesTest, LevelIsWonWhenEveryHouseIsPowered) {
    Board b = Open("[0, 0]", {". . . . .", ". . . . .", ". . E . E", ". . . . ."},
                   R"([{"kind": "house", "at": [1, 1], "needs": [1]}, {"kind": "house", "at": [3, 1], "needs": [1, 1]},
                       {"kind": "warpSwitch", "at": [0, 3], "number": 1}])");
    EXPECT_FALSE(b.IsWon());
    // The tower at (2, 1) reaches both houses: the first gets its only unit, the second one of
    // two. The tower at (4, 1) then brings the missing one.
    Board first = Place(b, 2, 1);
    EXPECT_FALSE(first.IsWon()) << "the second house has one unit of two";
    Board second = Place(first, 4, 1);
    EXPECT_TRUE(second.IsWon()) << "the unpowered warp switch does not hold the win back";
    // Cell (2, 1) already holds a tower and the tray is empty, so this also fixes that a won level
    // is reported ahead of those reasons.
    EXPECT_EQ(rules::Rules::Check(second, rules::Placement{2, 1}).refusal, rules::Refusal::LevelWon);
}

TEST_F(RulesTest, LevelWithoutHousesIsNeverWon) {
    Board b = Open("[0]", {". . . . .", ". . . . .", ". . E . .", ". . . . ."});
    Board after = Place(b, 2, 1);
    EXPECT_FALSE(after.IsWon());
    // The only tower is spent and (2, 1) is occupied; the empty tray is the reason reported.
    EXPECT_EQ(rules::Rules::Check(after, rules::Placement{2, 1}).refusal, rules::Refusal::NothingOffered);
}

} // namespace
