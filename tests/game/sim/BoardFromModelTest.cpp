#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/board/HouseScript.h"
#include "game/board/LevelFile.h"
#include "game/board/MineScript.h"
#include "game/board/Stoney.h"
#include "game/board/Tile.h"
#include "game/board/Tileset.h"
#include "game/level/GameManager.h"
#include "game/rules/Rules.h"
#include "game/sim/ModelTwin.h"
#include "game/sim/SimAction.h"
#include "game/sim/Simulator.h"
#include "game/solver/HintSearch.h"
#include "game/solver/SolvableLevel.h"

// The game scene shows the board its model plays: the opening board (the designer's fields, the
// level's own towers and what they set off), the stones lit where the model lights them, and on
// a creep-interface level the creep each build leaves, with undo and restart refused.

namespace {

using rules::Board;
using Json = Simulator::Json;

std::string Fixture(const std::string& name) { return std::string(QUORVANE_TEST_DATA) + "/levels/" + name; }

// A level open in the real game scene through the simulator.
class Scene {
public:
    explicit Scene(const std::string& level) {
        SimOptions options;
        options.assets = QUORVANE_ASSETS;
        options.levelFile = Fixture(level);
        sim_ = std::make_unique<Simulator>(options);
        std::string error;
        opened_ = sim_->Open(error);
        EXPECT_TRUE(opened_) << error;
    }
    bool opened() const { return opened_; }
    void Do(const std::string& text) {
        std::string error;
        std::optional<SimAction> action = SimAction::Parse(text, error);
        ASSERT_TRUE(action) << error;
        sim_->Perform(*action);
    }
    Json State() const { return sim_->State(""); }
    Tileset& Board() const { return *sim_->Manager()->tileset; }
    const BoardState& Model() const { return *Board().model; }
    Tile* At(int x, int y) const { return Board().GetTileAt(x, y, false); }
    Stoney* StoneAt(int x, int y) const { return At(x, y)->gameObject().GetComponentInChildren<Stoney>(); }

private:
    std::unique_ptr<Simulator> sim_;
    bool opened_ = false;
};

bool ShowsLit(Stoney& stone) {
    qv::Animator* animator = stone.gameObject().GetComponent<qv::Animator>();
    return animator && animator->GetBool("powered");
}

// Every tile, house, mine and stone of the scene is as the model's board now has it.
void ExpectSceneIsModel(const Scene& scene, const std::string& when) {
    SCOPED_TRACE(when);
    const Board& board = scene.Model().now();
    for (int cell = 0; cell < Board::kCells; ++cell) {
        const Tile* tile = scene.At(Board::X(cell), Board::Y(cell));
        const Board::Cell& c = board.cells[static_cast<size_t>(cell)];
        EXPECT_EQ(tile->powerLvl, c.power) << "power at cell " << cell;
        if (Stoney* stone = scene.StoneAt(Board::X(cell), Board::Y(cell))) {
            EXPECT_EQ(ShowsLit(*stone), (c.flags & Board::StoneLit) != 0) << "stone at cell " << cell;
        }
        const int mine = board.MineAt(cell);
        if (mine >= 0) {
            EXPECT_EQ(tile->GetMine()->houseScript->powered, board.mines[static_cast<size_t>(mine)].on) << "mine at " << cell;
        }
    }
    for (int h = 0; h < board.houseCount; ++h) {
        const Board::House& held = board.houses[static_cast<size_t>(h)];
        auto* house = scene.At(Board::X(held.cell), Board::Y(held.cell))->GetHouse()->GetComponent<HouseScript>();
        EXPECT_EQ(static_cast<int>(house->currentResources.size()), held.Received()) << "house at " << int(held.cell);
        EXPECT_EQ(house->powered, board.HousePowered(h)) << "house at " << int(held.cell);
    }
}

// The opening: the arc the level places at (0, 1) powers the tile above it and the mine at
// (1, 1), which sends energy on to the house at (1, 2) and the stone at (2, 1) (lit already by
// its own field); the rocks at (0, 0) keep their field from the tile; the house tower the level
// places at (0, 2) stands idle; the house at (4, 0) is powered by its own water.
TEST(BoardFromModelTest, TheBoardOpensAsTheModelOpensIt) {
    Scene scene("opening_pieces.json");
    ASSERT_TRUE(scene.opened());
    const Json s = scene.State();
    EXPECT_EQ(s["board"], Json::parse(R"([". . E . E", "E E . . .", "E E E . .", ". . . . W"])"));
    EXPECT_EQ(s["mines"], Json::parse(R"([{"x": 1, "y": 1, "on": true}])"));
    EXPECT_EQ(s["houses"][0]["received"], Json::parse("[1]")) << "the mine's energy reached the house";
    EXPECT_FALSE(s["houses"][0]["powered"].get<bool>());
    EXPECT_TRUE(s["houses"][2]["powered"].get<bool>()) << s["houses"].dump();
    EXPECT_TRUE(scene.StoneAt(2, 1)->activated);
    EXPECT_FALSE(scene.StoneAt(3, 3)->activated);
    EXPECT_EQ(GameManager::easterGot, 1) << "the stone lit as the level opened is found";
    ExpectSceneIsModel(scene, "opening");
}

// An opening of more events than one list holds (fifteen mines with long patterns setting each
// other off) still shows the board it ends on.
TEST(BoardFromModelTest, AnOpeningTooLongForItsListShowsTheBoardItEndsOn) {
    Scene scene("opening_overflow.json");
    ASSERT_TRUE(scene.opened());
    ASSERT_TRUE(scene.Model().openingEvents().overflowed()) << "the level must make more events than a list holds: " << scene.Model().openingEvents().size();
    ExpectSceneIsModel(scene, "opening");
}

// Stones light when the model's turn lights them: never at a house tower's 0, at the first
// energy, once per visit however often the turn is undone and played again.
TEST(BoardFromModelTest, StonesLightWhereTheModelLightsThem) {
    Scene scene("opening_pieces.json");
    ASSERT_TRUE(scene.opened());
    Stoney* stone = scene.StoneAt(3, 3);
    scene.Do("place 2 3"); // the house tower beside the stone sends it nothing but 0
    EXPECT_FALSE(stone->activated);
    EXPECT_FALSE(ShowsLit(*stone));
    ExpectSceneIsModel(scene, "after the house tower");
    scene.Do("place 4 3"); // the arc's energy reaches the stone
    EXPECT_TRUE(stone->activated);
    EXPECT_TRUE(ShowsLit(*stone));
    EXPECT_EQ(scene.Model().now().eastersFound, 2);
    ExpectSceneIsModel(scene, "after the arc");
    scene.Do("undo");
    EXPECT_EQ(scene.Model().now().eastersFound, 1);
    EXPECT_TRUE(stone->activated) << "a stone found stays found for the visit";
    scene.Do("place 4 3");
    EXPECT_EQ(scene.Model().now().eastersFound, 2);
    EXPECT_TRUE(ShowsLit(*stone));
}

std::set<std::pair<int, int>> Marked(const Board& board) {
    std::set<std::pair<int, int>> marked;
    for (int cell = 0; cell < Board::kCells; ++cell)
        if (board.cells[static_cast<size_t>(cell)].flags & Board::CreepMarked) marked.insert({Board::X(cell), Board::Y(cell)});
    return marked;
}

// A creep-interface level: every tile a build's energy reaches, the mine's spread included,
// takes creep, rocks and houses too; the level's own opening leaves none. Undo and restart are
// refused by the scene and the model alike, and the two stay the same board throughout.
TEST(BoardFromModelTest, ACreepInterfaceLevelMarksWhatEachBuildReachesAndKeepsItsMoves) {
    ModelTwin twin(QUORVANE_ASSETS, Fixture("creep_interface.json"), false);
    std::string error;
    ASSERT_TRUE(twin.Open(error)) << error;
    EXPECT_EQ(twin.Differences(), "");
    EXPECT_TRUE(Marked(twin.board()).empty());
    twin.Place(1, 1);
    using Cells = std::set<std::pair<int, int>>;
    EXPECT_EQ(Marked(twin.board()), (Cells{{0, 1}, {1, 2}, {2, 1}, {2, 0}}));
    EXPECT_EQ(twin.Differences(), "");
    for (const char* action : {"undo", "restart"}) {
        SCOPED_TRACE(action);
        if (std::string(action) == "undo") twin.Undo();
        else twin.Restart();
        EXPECT_EQ(twin.depth(), 1u) << "the move stands";
        EXPECT_EQ(twin.board().turn, 1);
        EXPECT_EQ(twin.Differences(), "") << "the scene kept the move too";
    }
    twin.Place(4, 1);
    EXPECT_TRUE(twin.board().IsWon());
    EXPECT_EQ(Marked(twin.board()), (Cells{{0, 1}, {1, 2}, {2, 1}, {2, 0}, {3, 1}, {4, 2}}));
    EXPECT_EQ(twin.Differences(), "");
}

// A hint never counts on an undo the level refuses: after a wasted tower the creep-interface
// level has nothing to say, where the same level without the interface says one undo.
TEST(BoardFromModelTest, AHintOnACreepInterfaceLevelNeverAsksForAnUndo) {
    rules::LevelRules towers;
    std::string error;
    ASSERT_TRUE(SolvableLevel::ReadGameTowers(QUORVANE_ASSETS, towers, error)) << error;
    std::optional<LevelFile> file = LevelFile::Read(Fixture("creep_interface.json"), error);
    ASSERT_TRUE(file) << error;
    for (bool creepInterface : {true, false}) {
        SCOPED_TRACE(creepInterface ? "creep interface" : "no creep interface");
        file->creepInterface = creepInterface;
        std::unique_ptr<SolvableLevel> level = SolvableLevel::Make(*file, towers, error);
        ASSERT_TRUE(level) << error;
        const Board wasted = rules::Rules::Play(level->opening, rules::Placement{4, 3});
        ASSERT_EQ(wasted.built, 1);
        const HintAnswer hint = HintSearch::Find({level->opening, wasted});
        EXPECT_EQ(hint.kind, creepInterface ? HintAnswer::Kind::None : HintAnswer::Kind::Undo);
        EXPECT_EQ(hint.undos, creepInterface ? 0 : 1);
        const HintAnswer fresh = HintSearch::Find({level->opening});
        EXPECT_EQ(fresh.kind, HintAnswer::Kind::Place) << "the level itself can be won";
    }
}

} // namespace
