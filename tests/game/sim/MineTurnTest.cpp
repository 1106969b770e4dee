/*
 * Plays one arc placement into two chained mines and checks when each mine fires, which mine
 * records the other, and that undo removes both effects. The fixture opens a fresh simulator for
 * each test and looks up the two mines once. The first test places the tower through the move
 * command and steps time by hand to see the moments in between; the second uses parsed actions and
 * compares printed states.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/board/HouseScript.h"
#include "game/board/MineScript.h"
#include "game/board/Tile.h"
#include "game/board/Tileset.h"
#include "game/level/GameManager.h"
#include "game/level/PlaceTower.h"
#include "game/sim/SimAction.h"
#include "game/sim/Simulator.h"

// A mine chain played in the real game scene: the arc built on (0, 0) reaches mine A at (1, 0)
// 0.3 s in (its second of two tiles); A fires at once and reaches mine B at (2, 0), which
// fires too, and whose pattern reaches back to A without linking to it (A already reaches B).

namespace {

using Json = nlohmann::ordered_json;

class MineTurnTest : public ::testing::Test {
public:
    void SetUp() override {
        SimOptions options;
        options.assets = QUORVANE_ASSETS;
        options.levelFile = std::string(QUORVANE_TEST_DATA) + "/levels/mine_chain.json";
        sim = std::make_unique<Simulator>(options);
        std::string error;
        ASSERT_TRUE(sim->Open(error)) << error;
        gm = sim->Manager();
        ASSERT_NE(gm, nullptr);
        a = Mine(1, 0);
        b = Mine(2, 0);
        ASSERT_TRUE(a && b);
    }

    // Gives null for a cell off the board or without a mine, which SetUp turns into a failure
    // before a test dereferences it.
    MineScript* Mine(int x, int y) const {
        Tile* t = gm->tileset->GetTileAt(x, y, false);
        return t ? t->GetMine() : nullptr;
    }
    int Power(int x, int y) const { return gm->tileset->GetTileAt(x, y, false)->powerLvl; }
    static bool On(MineScript* m) { return m->houseScript->powered; }

    // The raw pointers below point into the scene this simulator runs, so they are usable only
    // while it lives.
    std::unique_ptr<Simulator> sim;
    GameManager* gm = nullptr;
    MineScript *a = nullptr, *b = nullptr;
};

TEST_F(MineTurnTest, TheMinesFireWhenThePowerArrivesAndLinkOneWay) {
    EXPECT_FALSE(On(a));
    EXPECT_FALSE(On(b));
    ASSERT_EQ(PlaceTower(0, 0).Execute(*gm), PlaceTower::Refusal::None);
    // An accepted move still has to land, so frames run until the tower is listed as built. The
    // cap of 600 makes a tower that never lands fail the next check instead of looping forever.
    for (int frame = 0; frame < 600 && gm->buildTowers.empty(); ++frame) sim->StepFrame();
    ASSERT_EQ(gm->buildTowers.size(), 1u);

    sim->RunFor(0.2);
    EXPECT_EQ(Power(0, 1), 1) << "the arc's first tile is reached at once";
    EXPECT_FALSE(On(a)) << "the power reaches the mine 0.3 s in";
    EXPECT_EQ(Power(3, 0), 0);

    // Counted from the landing, this makes 0.2 + 0.2 = 0.4 s, past the 0.3 s at which A is
    // reached.
    sim->RunFor(0.2);
    EXPECT_TRUE(On(a));
    EXPECT_TRUE(On(b)) << "a mine's spread is at once: B fires in the same moment as A";
    for (auto [x, y] : {std::pair{1, 1}, std::pair{2, 1}, std::pair{3, 0}})
        EXPECT_EQ(Power(x, y), 1) << x << "," << y;

    ASSERT_TRUE(sim->Settle());
    ASSERT_EQ(b->poweredBy.size(), 1u);
    EXPECT_EQ(b->poweredBy[0].get(), a);
    ASSERT_EQ(a->powers.size(), 1u);
    EXPECT_EQ(a->powers[0].get(), b);
    EXPECT_TRUE(a->poweredBy.empty()) << "B's power reached A, which already reaches B";
    EXPECT_TRUE(b->powers.empty());
}

TEST_F(MineTurnTest, UndoPutsTheMinesBackAsTheBoardWasBeforeThePlacement) {
    const Json before = sim->State("");
    std::string error;
    sim->Perform(*SimAction::Parse("place 0 0", error));
    // Without this, the checks after the undo would also pass if the chain had never fired.
    ASSERT_TRUE(On(b));
    sim->Perform(*SimAction::Parse("undo", error));
    EXPECT_FALSE(On(a));
    EXPECT_FALSE(On(b));
    EXPECT_TRUE(a->powers.empty() && a->poweredBy.empty() && b->powers.empty() && b->poweredBy.empty())
        << "the links go with the turn that made them";
    const Json after = sim->State("");
    for (const char* key : {"board", "mines", "houses", "turn"}) EXPECT_EQ(after[key], before[key]) << key;

    // Played again, the chain links as the first time.
    sim->Perform(*SimAction::Parse("place 0 0", error));
    EXPECT_TRUE(On(b));
    ASSERT_EQ(b->poweredBy.size(), 1u);
    EXPECT_EQ(b->poweredBy[0].get(), a);
}

} // namespace
