/*
 * Checks how the board finds tiles, how it is built from level text, and what a tile reports about
 * the things standing on it. Most tests load a level of 5 by 4 cells through the fixture and then
 * read Tileset and Tile directly; two build the board by hand, to see it before its first frame or
 * without settings. Lookups go through the map indexed by x and y, while the rows keep the order
 * of the level text, top row first, so the two must be kept apart.
 */
#include "BoardTestKit.h"

#include "engine/core/Time.h"
#include "game/board/HouseScript.h"
#include "game/board/WarpScript.h"

namespace {

// Five columns and four rows, so x runs from 0 to 4 and y from 0 to 3. The first string is the top
// row, y 3.
const char* kEmptyRows = R"(". . . . .", ". . . . .", ". . . . .", ". . . . .")";

// A cell off the board wraps only when the level's edgeLoop and the caller's allowWrap are both
// true; the cases cover each of them being false.
struct WrapCase {
    bool edgeLoop;
    int x, y;
    bool allowWrap;
    int wantX, wantY; // -1: none
};

class WrapLookup : public BoardTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(WrapLookup, FindsTheCellOrNone) {
    const WrapCase& c = GetParam();
    ASSERT_TRUE(LoadText(LevelText(kEmptyRows, "", c.edgeLoop ? R"("edgeLoop": true)" : "")));
    Tile* t = Board()->GetTileAt(c.x, c.y, c.allowWrap);
    // Only wantX decides that no tile is expected, and wantY is then not looked at.
    if (c.wantX < 0) {
        EXPECT_EQ(t, nullptr);
        return;
    }
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->x, c.wantX);
    EXPECT_EQ(t->y, c.wantY);
    EXPECT_EQ(t->gameObject().name, "Tile " + std::to_string(c.wantX) + "," + std::to_string(c.wantY));
}

// The lookup shifts a coordinate by one board size at most. On 5 by 4 cells, (9, 7) becomes (4, 3)
// and y -4 becomes 0, but x -6 becomes -1 and y -5 becomes -1, still outside, so there is no tile.
INSTANTIATE_TEST_SUITE_P(Cases, WrapLookup,
                         ::testing::Values(WrapCase{true, -1, 0, true, 4, 0},
                                           WrapCase{true, 5, 3, true, 0, 3},
                                           WrapCase{true, -6, 0, true, -1, -1},
                                           WrapCase{true, 9, 7, true, 4, 3},
                                           WrapCase{true, 2, -4, true, 2, 0},
                                           WrapCase{true, 2, -5, true, -1, -1},
                                           WrapCase{true, -1, 0, false, -1, -1},
                                           WrapCase{false, -1, 0, true, -1, -1},
                                           WrapCase{false, 4, 3, true, 4, 3},
                                           WrapCase{false, 5, 0, true, -1, -1}));

TEST_F(BoardTest, WorldPointsMapToCellsWithFloor) {
    ASSERT_TRUE(LoadText(LevelText(kEmptyRows, "", R"("edgeLoop": true)")));
    Tileset* board = Board();
    // The results fit a board whose corner is at (-2.9, -2.5) with tiles 1.2 wide. For x -3.0 that
    // gives -0.1 / 1.2, about -0.08: floor makes it -1, where cutting off the fraction would give
    // 0 and put a point left of the board into column 0.
    EXPECT_EQ(board->GridX(-3.0f), -1);
    EXPECT_EQ(board->GridX(-2.9f), 0);
    EXPECT_EQ(board->GridX(3.05f), 4);
    EXPECT_EQ(board->GridY(-2.6f), -1);
    EXPECT_EQ(board->GridY(2.25f), 3);
    Tile* wrapped = board->GetTileAt(-3.0f, -1.9f, true);
    ASSERT_NE(wrapped, nullptr);
    EXPECT_EQ(wrapped->x, 4);
    EXPECT_EQ(wrapped->y, 0);
    EXPECT_EQ(board->GetTileAt(-3.0f, -1.9f, false), nullptr);
}

TEST_F(BoardTest, BuildGivesEveryTileItsCellAndKeepsTheDesignersRows) {
    ASSERT_TRUE(LoadText(LevelText(kEmptyRows)));
    Tileset* board = Board();
    ASSERT_EQ(board->tiles.size(), 4u);
    ASSERT_EQ(board->allTiles.size(), 20u);
    for (int row = 0; row < 4; ++row) {
        ASSERT_EQ(board->tiles[row].row.size(), 5u);
        for (int x = 0; x < 5; ++x) {
            Tile* t = board->tiles[row].row[x]->GetComponent<Tile>();
            EXPECT_EQ(t->x, x);
            EXPECT_EQ(t->y, 3 - row);
            // The map is indexed by x, then y counted from the bottom, whereas rows count from the
            // top: row 0 is y 3.
            EXPECT_EQ(board->map[x][3 - row], t);
            EXPECT_EQ(board->startTilePos[x][3 - row], t->transform().position());
        }
    }
    qv::GameObject* settings = qv::GameObject::FindWithTag("LVLmanager");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(board->gameObject().parent(), settings);
    EXPECT_EQ(board->lvlSettings.get(), settings->GetComponent<LVLsettings>());
    EXPECT_NE(qv::GameObject::FindWithTag("TowersContainer"), nullptr);
}

TEST_F(BoardTest, LookupBeforeActivationBuildsTheBoard) {
    LevelFile level = *LevelFile::Parse(LevelText(kEmptyRows), "t.json", lastError);
    // Build returns before a frame has run, so the first GetTileAt has to initialize the board
    // itself. The later frame must neither double the 20 tiles nor replace them, or tile pointers
    // taken early would no longer match.
    qv::GameObject* root = LevelBuilder::Build(level, templates, lastError);
    ASSERT_NE(root, nullptr);
    Tileset* board = root->GetComponentInChildren<Tileset>();
    ASSERT_FALSE(board->initialized);
    Tile* t = board->GetTileAt(3, 2, false);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->gameObject().name, "Tile 3,2");
    EXPECT_TRUE(board->initialized);
    runner->StepFrame(qv::HeadlessRunner::kFrameStep); // the activation build registers again
    EXPECT_EQ(board->allTiles.size(), 20u);
    EXPECT_EQ(board->GetTileAt(3, 2, false), t);
}

TEST_F(BoardTest, RebuiltMapFollowsMovedTilesWhileRowsKeepTheirOrder) {
    ASSERT_TRUE(LoadText(LevelText(kEmptyRows)));
    Tileset* board = Board();
    Tile* a = At(0, 1);
    Tile* b = At(1, 1);
    // Only the x fields change places; the objects and their rows stay as they are until the map
    // is rebuilt from the fields.
    std::swap(a->x, b->x);
    board->RebuildTileMap();
    EXPECT_EQ(board->GetTileAt(1, 1, false), a);
    EXPECT_EQ(board->GetTileAt(0, 1, false), b);
    // Row 2 is y 1. Tile a is still first in it although its x is now 1.
    EXPECT_EQ(board->tiles[2].row[0]->GetComponent<Tile>(), a);
}

TEST_F(BoardTest, MissingSettingsAreReportedAndTheBoardDoesNotWrap) {
    qv::GameObject* boardObject = qv::GameObject::Create("Tileset");
    auto* board = boardObject->AddComponent<Tileset>();
    runner->StepFrame(qv::HeadlessRunner::kFrameStep);
    EXPECT_TRUE(board->initialized);
    // The text has to match the logged message letter for letter, spelling included.
    EXPECT_TRUE(log->Contains("Mising LVLsettings"));
    EXPECT_FALSE(board->edgeLoop);
}

TEST_F(BoardTest, TileQueries) {
    ASSERT_TRUE(LoadText(LevelText(R"(". . . . .", ". . . . .", "E . . . .", "E W . . .")",
                                   R"({"kind": "house", "at": [1, 1], "needs": [1]},
                                      {"kind": "warp", "at": [3, 0], "number": 4},
                                      {"kind": "rocks", "at": [4, 0]},
                                      {"kind": "creep", "at": [4, 1]})")));
    Settle();
    EXPECT_TRUE(At(0, 1)->CanBuild());
    EXPECT_TRUE(At(1, 0)->CanBuild());
    EXPECT_FALSE(At(2, 0)->CanBuild()) << "no resource";
    EXPECT_TRUE(At(3, 0)->CanBuild()) << "a warp entrance takes a tower without a resource";
    EXPECT_FALSE(At(4, 0)->CanBuild());
    EXPECT_TRUE(At(4, 0)->IsBlocked());
    EXPECT_TRUE(At(4, 1)->IsBlocked());
    EXPECT_TRUE(At(1, 1)->HasHouse());
    EXPECT_FALSE(At(1, 1)->CanBuild());

    // An inactive energy field: not counted, but now the tile's resource, so no building.
    Tile* t = At(0, 0);
    At(0, 0)->GetResource()->SetActive(false);
    EXPECT_FALSE(t->HasEnergyField());
    EXPECT_EQ(t->resource.get(), t->GetResource());
    EXPECT_FALSE(t->CanBuild());

    // An inactive tower is found but does not count as standing there.
    qv::GameObject* tower = qv::GameObject::Create("tower", &At(2, 2)->gameObject());
    tower->tag = "Tower";
    tower->SetActive(false);
    EXPECT_EQ(At(2, 2)->GetTower(), tower);
    EXPECT_FALSE(At(2, 2)->HasTower());

    EXPECT_EQ(At(2, 3)->ToString(), "Tile{[2,3], active=True}");
    At(0, 1)->gameObject().SetActive(false);
    EXPECT_EQ(At(0, 1)->ToString(), "Tile{[0,1], active=False}");
}

TEST_F(BoardTest, CreepMarkerIsPlacedOnce) {
    ASSERT_TRUE(LoadText(LevelText(kEmptyRows)));
    Tile* t = At(2, 1);
    // hasCreep would be true after one call or two, so the children are counted to show that the
    // second call adds nothing.
    size_t before = t->gameObject().children().size();
    t->SpawnCreep();
    t->SpawnCreep();
    EXPECT_TRUE(t->hasCreep);
    EXPECT_EQ(t->gameObject().children().size(), before + 1);
}

} // namespace
