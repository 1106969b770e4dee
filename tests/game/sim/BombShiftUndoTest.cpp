#include <cmath>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/Tile.h"
#include "game/board/Tileset.h"
#include "game/level/GameManager.h"
#include "game/level/PlaceTower.h"
#include "game/sim/SimAction.h"
#include "game/sim/Simulator.h"

// Bombs and shifting towers in the real game scene, placed, undone and restarted: after every
// step each tile stands in the cell the board model gives it (and has arrived there), and the
// rocks, crystals, switchable rocks, creep, worms and towers on it are the model's.
//
// bomb_undo: the first bomb at (1, 1) blasts the rocks at (1, 2), the creep at (2, 1), the enemy
// crystal at (1, 0) and the one-piece worm at (0, 1); the second at (1, 3) blasts the
// switchable rock at (2, 3), which blocks from the first turn on, and (1, 2) again.
// worm_bomb: a bomb at (3, 0) blasts the middle of a three-piece worm that has nowhere to go.
// shift_undo: a horizontal tower on the energy at (0, 1) slides row 1 (its rocks at (4, 1) go
// round the edge), a vertical tower on the water at (2, 2) slides column 2 the other way, and
// the last horizontal tower on the energy at (4, 2) slides row 2 round the edge with it.

namespace {

using rules::Board;
using rules::PieceKind;

struct Expect {
    int x, y;
    const char* piece; // "rocks", "crystal", "creep", "worm", "switchable rock", "tower"
    bool shown;
};

struct StepCase {
    const char* name;
    const char* level;
    const char* actions; // sim actions, separated by ';'
    std::vector<Expect> after;
};

void PrintTo(const StepCase& c, std::ostream* out) { *out << c.name; }

class BoardTakeBack : public ::testing::TestWithParam<StepCase> {
public:
    void Open(const std::string& level) {
        SimOptions options;
        options.assets = QUORVANE_ASSETS;
        options.levelFile = std::string(QUORVANE_TEST_DATA) + "/levels/" + level;
        sim = std::make_unique<Simulator>(options);
        std::string error;
        ASSERT_TRUE(sim->Open(error)) << error;
        gm = sim->Manager();
        ASSERT_TRUE(gm && gm->tileset && gm->tileset->model) << "the level is played by the board model";
    }

    void Do(const std::string& actions) {
        for (size_t start = 0; start < actions.size();) {
            size_t end = actions.find(';', start);
            if (end == std::string::npos) end = actions.size();
            std::string error;
            std::optional<SimAction> action = SimAction::Parse(actions.substr(start, end - start), error);
            ASSERT_TRUE(action) << error;
            sim->Perform(*action);
            start = end + 1;
        }
    }

    Tileset& board() const { return *gm->tileset; }
    Tile* At(int x, int y) const { return board().GetTileAt(x, y, false); }

    static bool Shown(Tile& t, const std::string& piece) {
        if (piece == "rocks") return t.HasRocks();
        if (piece == "crystal") return t.GetEnemy() != nullptr;
        if (piece == "creep") return t.HasCreep();
        if (piece == "worm") return t.HasWorm();
        if (piece == "switchable rock") return t.HasToggles();
        if (piece == "tower") return t.HasTower();
        ADD_FAILURE() << "no piece " << piece;
        return false;
    }

    // One line for every way the settled scene parts from the model's board now.
    std::string Differences() const {
        const Board& m = board().model->now();
        std::ostringstream out;
        for (const qv::Ref<Tile>& ref : board().allTiles) {
            Tile& t = *ref;
            const int cell = m.CellOfTile(Board::Index(t.startX, t.startY));
            const std::string name = "tile from " + std::to_string(t.startX) + "," + std::to_string(t.startY);
            if (cell != Board::Index(t.x, t.y)) {
                out << name << " stands at " << t.x << "," << t.y << ", the model has it at " << Board::X(cell) << ","
                    << Board::Y(cell) << "\n";
                continue;
            }
            if (At(t.x, t.y) != &t) out << name << " is not the board's tile at its cell\n";
            const qv::Vec3 p = t.transform().position(), home = board().startTilePos[t.x][t.y];
            if (std::abs(p.x - home.x) > 1e-3f || std::abs(p.y - home.y) > 1e-3f)
                out << name << " has not arrived at " << t.x << "," << t.y << "\n";
            const Board::Cell& c = m.cells[static_cast<size_t>(cell)];
            const std::pair<const char*, bool> model[] = {
                {"rocks", m.HasRocks(cell)},           {"crystal", c.Has(PieceKind::EnemyCrystal)},
                {"creep", c.Has(PieceKind::Creep)},     {"worm", c.Has(PieceKind::Worm)},
                {"switchable rock", c.Has(PieceKind::ToggleRocks)}, {"tower", m.HasTower(cell)},
            };
            for (auto [piece, held] : model)
                if (Shown(t, piece) != held)
                    out << piece << " at " << t.x << "," << t.y << ": scene " << !held << ", model " << held << "\n";
        }
        return out.str();
    }

    std::unique_ptr<Simulator> sim;
    GameManager* gm = nullptr;
};

TEST_P(BoardTakeBack, TheScenesPiecesAreTheModelsAfterEveryStep) {
    const StepCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Open(c.level));
    EXPECT_EQ(Differences(), "") << "as the level opens";
    std::string actions = c.actions;
    for (size_t start = 0; start < actions.size();) {
        size_t end = actions.find(';', start);
        if (end == std::string::npos) end = actions.size();
        const std::string action = actions.substr(start, end - start);
        ASSERT_NO_FATAL_FAILURE(Do(action));
        EXPECT_EQ(Differences(), "") << "after" << actions.substr(0, end);
        start = end + 1;
    }
    for (const Expect& e : c.after) {
        Tile* t = At(e.x, e.y);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(Shown(*t, e.piece), e.shown) << e.piece << " at " << e.x << "," << e.y;
    }
    EXPECT_EQ(board().model->depth(), gm->buildTowers.size());
}

INSTANTIATE_TEST_SUITE_P(
    Steps, BoardTakeBack,
    ::testing::Values(
        StepCase{"oneBomb", "bomb_undo.json", "place 1 1",
                 {{1, 2, "rocks", false}, {2, 1, "creep", false}, {1, 0, "crystal", false}, {0, 1, "worm", false},
                  {1, 1, "tower", false}}},
        StepCase{"oneBombUndone", "bomb_undo.json", "place 1 1; undo",
                 {{1, 2, "rocks", true}, {2, 1, "creep", true}, {1, 0, "crystal", true}, {0, 1, "worm", true}}},
        StepCase{"twoBombs", "bomb_undo.json", "place 1 1; place 1 3",
                 {{2, 3, "switchable rock", false}, {1, 2, "rocks", false}}},
        // The first bomb's blast on (1, 2) still holds when the second is taken back.
        StepCase{"secondBombUndone", "bomb_undo.json", "place 1 1; place 1 3; undo",
                 {{2, 3, "switchable rock", true}, {1, 2, "rocks", false}, {0, 1, "worm", false}}},
        StepCase{"bothUndoneAndPlayedAgain", "bomb_undo.json", "place 1 1; place 1 3; undo; undo; place 1 1",
                 {{1, 2, "rocks", false}, {2, 3, "switchable rock", true}, {0, 1, "worm", false}}},
        StepCase{"bombsRestarted", "bomb_undo.json", "place 1 1; place 1 3; restart",
                 {{1, 2, "rocks", true}, {2, 1, "creep", true}, {2, 3, "switchable rock", true}, {0, 1, "worm", true}}},
        // A blast on the worm's middle piece takes out the whole worm, and the undo brings it all back.
        StepCase{"wormBodyHit", "worm_bomb.json", "place 3 0",
                 {{2, 1, "worm", false}, {3, 1, "worm", false}, {4, 1, "worm", false}}},
        StepCase{"wormBodyHitUndone", "worm_bomb.json", "place 3 0; undo",
                 {{2, 1, "worm", true}, {3, 1, "worm", true}, {4, 1, "worm", true}}},
        // The rocks go round the edge of row 1 with their tile, and come back.
        StepCase{"rowSlid", "shift_undo.json", "place 0 1", {{0, 1, "rocks", true}, {1, 1, "tower", true}}},
        StepCase{"rowSlidBack", "shift_undo.json", "place 0 1; undo", {{4, 1, "rocks", true}, {0, 1, "tower", false}}},
        StepCase{"linesCrossed", "shift_undo.json", "place 0 1; place 2 2", {{0, 1, "rocks", true}}},
        StepCase{"linesUncrossed", "shift_undo.json", "place 0 1; place 2 2; undo; undo",
                 {{4, 1, "rocks", true}, {0, 1, "tower", false}, {2, 2, "tower", false}}},
        StepCase{"threeSlidesRestarted", "shift_undo.json", "place 0 1; place 2 2; place 4 2; restart",
                 {{4, 1, "rocks", true}}},
        StepCase{"undoneAndSlidAgain", "shift_undo.json", "place 0 1; place 2 2; undo; place 2 2; undo; undo",
                 {{4, 1, "rocks", true}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The explosions of one moment: how many are played forwards and how many backwards.
struct Explosions {
    int forwards = 0, backwards = 0;
};

Explosions CountExplosions() {
    Explosions n;
    for (qv::GameObject* o : qv::GameObject::AllInSceneOrder(false)) {
        if (o->name != "explosion") continue;
        auto* animator = o->GetComponentInChildren<qv::Animator>();
        (animator && animator->GetBool("reverse") ? n.backwards : n.forwards) += 1;
    }
    return n;
}

class BombBlast : public BoardTakeBack {};

TEST_F(BombBlast, ExplodesWhereTheModelClearedAndBackwardsOnUndo) {
    ASSERT_NO_FATAL_FAILURE(Open("bomb_undo.json"));
    ASSERT_EQ(PlaceTower(1, 1).Execute(*gm), PlaceTower::Refusal::None);
    for (int frame = 0; frame < 600 && gm->buildTowers.empty(); ++frame) sim->StepFrame();
    ASSERT_EQ(gm->buildTowers.size(), 1u);
    sim->RunFor(0.45);
    EXPECT_TRUE(At(1, 2)->HasRocks()) << "the blast comes 0.5 s after the build";
    EXPECT_EQ(CountExplosions().forwards, 0);
    sim->RunFor(0.1);
    EXPECT_FALSE(At(1, 2)->HasRocks());
    // The rocks, the creep and the crystal each explode; the worm knocked out explodes too.
    EXPECT_EQ(CountExplosions().forwards, 4);
    EXPECT_EQ(At(1, 2)->disableObstacleCount, 1);
    ASSERT_TRUE(sim->Settle());

    // The second blast hits (1, 2) again, where nothing is left: no explosion there.
    ASSERT_NO_FATAL_FAILURE(Do("place 1 3"));
    EXPECT_EQ(At(1, 2)->disableObstacleCount, 2);

    // Each undo's explosions, counted apart from those still playing out.
    auto undoExplosions = [&] {
        const int before = CountExplosions().backwards;
        gm->Restart();
        return CountExplosions().backwards - before;
    };
    EXPECT_EQ(undoExplosions(), 1) << "only the switchable rock comes back";
    EXPECT_EQ(At(1, 2)->disableObstacleCount, 1);
    ASSERT_TRUE(sim->Settle());

    // The rocks, the creep, the crystal and the worm come back, each with its explosion reversed.
    EXPECT_EQ(undoExplosions(), 4);
    EXPECT_EQ(At(1, 2)->disableObstacleCount, 0);
    ASSERT_TRUE(sim->Settle());
    EXPECT_EQ(Differences(), "");
}

class SlideBack : public BoardTakeBack {};

TEST_F(SlideBack, TheRowSlidesBackRoundTheEdgeAndTheTowersTileShowsItsFloorAgain) {
    ASSERT_NO_FATAL_FAILURE(Open("shift_undo.json"));
    Tile* own = At(0, 1);
    Tile* rocks = At(4, 1);
    ASSERT_TRUE(own && own->_spriterenderer && rocks);
    ASSERT_NO_FATAL_FAILURE(Do("place 0 1"));
    ASSERT_EQ(At(1, 1), own) << "the tower's tile slid one cell right";
    ASSERT_EQ(At(0, 1), rocks) << "the rocks' tile came round the edge";
    EXPECT_FALSE(own->_spriterenderer->enabled()) << "a tower hides the floor it stands on";

    gm->Restart();
    EXPECT_EQ(At(0, 1), own) << "the board's map is back at once";
    EXPECT_EQ(At(4, 1), rocks);
    // The rocks' tile leaves by the left edge to come in again from the right.
    sim->RunFor(0.15);
    EXPECT_LT(rocks->transform().position().x, gm->tileset->startTilePos[0][1].x);
    ASSERT_TRUE(sim->Settle());
    EXPECT_EQ(Differences(), "");
    EXPECT_TRUE(own->_spriterenderer->enabled());
}

} // namespace
