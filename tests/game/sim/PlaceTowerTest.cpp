#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/HeadlessRunner.h"
#include "game/board/Tile.h"
#include "game/board/Tileset.h"
#include "game/controls/EventTriggerProxy.h"
#include "game/controls/TowerSpawnerPro.h"
#include "game/level/GameManager.h"
#include "game/level/PlaceTower.h"
#include "game/sim/SimAction.h"
#include "game/sim/Simulator.h"

// The move command on the real game scene (tray, tower button, drag controller) with a small
// level: an energy tile that takes the arc, a tile with no resource, rocks, and an energy tile
// whose arc would reach an enemy crystal.

namespace {

using Refusal = PlaceTower::Refusal;
using Json = nlohmann::ordered_json;

class PlaceTowerTest : public ::testing::Test {
public:
    void SetUp() override {
        SimOptions options;
        options.assets = QUORVANE_ASSETS;
        options.levelFile = std::string(QUORVANE_TEST_DATA) + "/levels/place_refusals.json";
        sim = std::make_unique<Simulator>(options);
        std::string error;
        ASSERT_TRUE(sim->Open(error)) << error;
        gm = sim->Manager();
        ASSERT_NE(gm, nullptr);
    }

    // What a player sees of the board and the tray.
    Json Seen() const {
        Json s = sim->State("seen");
        for (const char* key : {"action", "time", "settled"}) s.erase(key);
        return s;
    }

    std::unique_ptr<Simulator> sim;
    GameManager* gm = nullptr;
};

TEST_F(PlaceTowerTest, CheckNamesTheRefusalAndChangesNothing) {
    struct Case {
        int x, y;
        Refusal want;
    };
    const Case cases[] = {
        {0, 1, Refusal::None},         // energy, free
        {2, 2, Refusal::TileRefuses},  // no resource, unpowered
        {1, 0, Refusal::TileRefuses},  // rocks on a powered tile
        {4, 3, Refusal::TileRefuses},  // the house's tile
        {3, 0, Refusal::EnemyCrystal}, // the arc reaches (4, 0)
        {5, 0, Refusal::NoTile},
        {0, -1, Refusal::NoTile},
    };
    const Json before = Seen();
    for (const Case& c : cases) {
        SCOPED_TRACE("cell " + std::to_string(c.x) + ", " + std::to_string(c.y));
        EXPECT_STREQ(PlaceTower::Describe(PlaceTower(c.x, c.y).Check(*gm)), PlaceTower::Describe(c.want));
    }
    EXPECT_EQ(Seen(), before);
    EXPECT_FALSE(gm->towerspawner->draggedTowerInstance);
}

TEST_F(PlaceTowerTest, ARefusedMoveSendsTheTowerBackAndTheSameTowerIsOfferedAgain) {
    for (auto [x, y] : {std::pair{2, 2}, std::pair{3, 0}, std::pair{7, 1}}) {
        SCOPED_TRACE("cell " + std::to_string(x) + ", " + std::to_string(y));
        const Json before = Seen();
        EXPECT_NE(PlaceTower(x, y).Execute(*gm), Refusal::None);
        // The tower was taken and is flying back: the button takes no other move meanwhile.
        EXPECT_EQ(PlaceTower(0, 1).Check(*gm), Refusal::NotOffered);
        ASSERT_TRUE(sim->Settle());
        EXPECT_EQ(Seen(), before);
    }
}

TEST_F(PlaceTowerTest, AnAcceptedMoveLandsPlaysItsTurnAndOffersTheNextTower) {
    EXPECT_EQ(PlaceTower(0, 1).Execute(*gm), Refusal::None);
    // Landing: no second move until the turn has played and the next tower is offered.
    EXPECT_EQ(PlaceTower(0, 2).Check(*gm), Refusal::NotOffered);
    EXPECT_EQ(PlaceTower(0, 2).Execute(*gm), Refusal::NotOffered);
    ASSERT_TRUE(sim->Settle());
    Json s = Seen();
    EXPECT_EQ(s["built"], 1);
    EXPECT_EQ(s["turn"], 1);
    EXPECT_EQ(s["offered"], 0);
    // The arc from (0, 1) powers (0, 2) and (1, 1); (-1, 1) is off the board. The rocks at
    // (1, 0) show no field.
    EXPECT_EQ(s["board"], Json::parse(R"([". . . . .", "E . . . .", "E E . . .", "E . . E ."])"));
}

// The keyboard and controller pick the tower at the button and move it themselves; the move
// command then places the tower they hold.
TEST_F(PlaceTowerTest, ATowerAlreadyTakenAtTheButtonIsPlacedWhereTheMoveSays) {
    ASSERT_TRUE(gm->towerButton->PickTower(nullptr));
    ASSERT_TRUE(gm->towerspawner->draggedTowerInstance);
    EXPECT_EQ(PlaceTower(0, 1).Check(*gm), Refusal::None);
    EXPECT_EQ(PlaceTower(0, 1).Execute(*gm), Refusal::None);
    ASSERT_TRUE(sim->Settle());
    EXPECT_EQ(Seen()["built"], 1);
}

// The board component's model is the state the move plays on: an accepted move is played on it
// when the tower lands, a refused one leaves it be, and an undo puts its board back; the tiles
// show the model's power levels all along.
TEST_F(PlaceTowerTest, TheBoardModelPlaysEachMoveAndUndoPutsItsBoardBack) {
    Tileset* board = gm->tileset.get();
    ASSERT_NE(board, nullptr);
    ASSERT_NE(board->model, nullptr);
    const rules::Board opening = board->model->now();
    auto tilesShowTheModel = [&] {
        const rules::Board& now = board->model->now();
        for (int x = 0; x < Tileset::MAP_WIDTH; ++x)
            for (int y = 0; y < Tileset::MAP_HEIGHT; ++y)
                EXPECT_EQ(board->GetTileAt(x, y, false)->powerLvl,
                          now.cells[static_cast<size_t>(rules::Board::Index(x, y))].power)
                    << "cell " << x << ", " << y;
    };

    EXPECT_EQ(PlaceTower(2, 2).Execute(*gm), Refusal::TileRefuses);
    ASSERT_TRUE(sim->Settle());
    EXPECT_EQ(board->model->depth(), 0u);
    EXPECT_TRUE(board->model->now() == opening);

    EXPECT_EQ(PlaceTower(0, 1).Execute(*gm), Refusal::None);
    ASSERT_TRUE(sim->Settle());
    const rules::Board& played = board->model->now();
    EXPECT_EQ(board->model->depth(), 1u);
    EXPECT_EQ(played.turn, 1);
    EXPECT_EQ(played.cells[static_cast<size_t>(rules::Board::Index(0, 1))].tower, 1) << "the arc stands there";
    EXPECT_EQ(played.cells[static_cast<size_t>(rules::Board::Index(1, 1))].power, 1);
    tilesShowTheModel();

    std::string error;
    std::optional<SimAction> undo = SimAction::Parse("undo", error);
    ASSERT_TRUE(undo) << error;
    sim->Perform(*undo);
    ASSERT_TRUE(sim->Settle());
    EXPECT_EQ(board->model->depth(), 0u);
    EXPECT_TRUE(board->model->now() == opening);
    tilesShowTheModel();
    EXPECT_EQ(PlaceTower(0, 1).Check(*gm), Refusal::None) << "the same tower is offered again";
}

TEST_F(PlaceTowerTest, NoMoveOnceTheLevelIsWon) {
    GameManager::canDoActions = false;
    EXPECT_EQ(PlaceTower(0, 1).Execute(*gm), Refusal::NotOffered);
    GameManager::canDoActions = true;
    EXPECT_FALSE(gm->towerspawner->draggedTowerInstance);
    EXPECT_EQ(gm->buildTowers.size(), 0u);
}

} // namespace
