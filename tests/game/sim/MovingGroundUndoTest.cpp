#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "game/board/Tile.h"
#include "game/board/Tileset.h"
#include "game/level/GameManager.h"
#include "game/sim/SimAction.h"
#include "game/sim/Simulator.h"

// Undo on the real game scene when tiles have moved: the wind's pushes, a row's slide and the
// enemies acting on what moved are taken back so that every tile object stands in its own cell
// again and the board is the opening board.

namespace {

using Json = nlohmann::ordered_json;

struct UndoCase {
    const char* name;
    const char* level;
    const char* actions;
    // A cell that must show `piece` after the actions, before the undo (the case's point).
    int x, y;
    const char* piece;
};

class MovingGroundUndo : public ::testing::TestWithParam<UndoCase> {};

const Json* TileAt(const Json& state, int x, int y) {
    for (const Json& t : state["tiles"])
        if (t["x"] == x && t["y"] == y) return &t;
    return nullptr;
}

TEST_P(MovingGroundUndo, EveryTileComesHome) {
    const UndoCase& c = GetParam();
    SimOptions options;
    options.assets = QUORVANE_ASSETS;
    options.levelFile = std::string(QUORVANE_TEST_DATA) + "/levels/" + c.level;
    Simulator sim(options);
    std::string error;
    ASSERT_TRUE(sim.Open(error)) << error;
    const Json opening = sim.State("open");
    auto perform = [&](const std::string& text) {
        std::optional<SimAction> action = SimAction::Parse(text, error);
        ASSERT_TRUE(action) << error;
        sim.Perform(*action);
    };
    std::string actions = c.actions;
    for (size_t start = 0; start < actions.size();) {
        size_t end = actions.find(';', start);
        if (end == std::string::npos) end = actions.size();
        perform(actions.substr(start, end - start));
        start = end + 1;
    }
    const Json played = sim.State("played");
    const Json* marked = TileAt(played, c.x, c.y);
    ASSERT_NE(marked, nullptr);
    bool shown = false;
    for (const Json& h : (*marked)["has"]) shown |= h == c.piece;
    EXPECT_TRUE(shown) << c.piece << " at " << c.x << ", " << c.y << ": " << marked->dump();

    perform("restart");
    const Json undone = sim.State("undone");
    EXPECT_EQ(undone["turn"], 0);
    EXPECT_EQ(undone["board"], opening["board"]);
    EXPECT_EQ(undone["tiles"], opening["tiles"]);
    Tileset* board = sim.Manager() ? sim.Manager()->tileset.get() : nullptr;
    ASSERT_NE(board, nullptr);
    for (const qv::Ref<Tile>& t : board->allTiles) {
        ASSERT_TRUE(t);
        EXPECT_EQ(t->x, t->startX) << t->gameObject().name;
        EXPECT_EQ(t->y, t->startY) << t->gameObject().name;
        EXPECT_EQ(board->GetTileAt(t->x, t->y, false), t.get());
        EXPECT_TRUE(t->resourceShiftsSuccessHist.empty()) << t->gameObject().name;
    }
    EXPECT_TRUE(board->windPushes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MovingGroundUndo,
    ::testing::Values(
        // The wind pushes (2, 2) to (3, 2), then the creep grows over it and wipes it: the
        // undo must still swap that tile back although it holds no resource any more.
        UndoCase{"creepOverAPushedResource", "winter_creep_undo.json", "place 0 0", 3, 2, "Creep"},
        UndoCase{"creepTwoTurns", "winter_creep_undo.json", "place 0 0; place 4 0", 2, 2, "Creep"},
        // The worm eats the resource the wind pushed in front of it.
        UndoCase{"wormEatsAPushedResource", "winter_worm_undo.json", "place 0 0", 3, 2, "Worm"},
        // On a wrapping board the edge resource goes round once and the line behind it follows.
        UndoCase{"lineAcrossTheEdge", "winter_wrap_undo.json", "place 2 0; place 0 2", 0, 2, "Tower"},
        // A row slides, then the wind blows down the slid row; then a column slides.
        UndoCase{"slideThenWind", "winter_shift_undo.json", "place 0 1; place 1 2", 0, 1, "House"},
        // The second tower turns the sliding tower's energy into water; the quick restart comes
        // before the tile's look has changed back, and the column still slides back down.
        UndoCase{"slideUnderWaterThenRestart", "shift_water_undo.json", "place 3 1; place 3 0", 3, 1, "House"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
