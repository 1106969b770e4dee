/*
 * Checks the way from a level's JSON to a playable board, and what the board then shows and holds.
 * A level text is parsed, built into a scene and run for one frame by the fixture, after which the
 * tests read tiles, pieces and settings; a refused text must instead give an error that names the
 * file and the key, and leave no scene objects. Further tests drive the build markers directly and
 * through a drag preview, whose calls come in pairs of start and cancel. The last one compares the
 * rules model with the tiles once the opening power has spread.
 */
#include "BoardTestKit.h"

#include "engine/anim/Animator.h"
#include "game/board/BuildMarker.h"
#include "game/board/HouseScript.h"
#include "game/board/MineScript.h"
#include "game/board/TowerScript.h"
#include "game/board/Worm.h"

namespace {

// A marker's animator parameter: "state" and "warp" of the build indicator, the others of the
// preview; bools read as 0 or 1.
int Param(BuildMarker* m, const std::string& name) {
    // The parameter's name alone picks the animator, so a new parameter of the build indicator has
    // to be added to this condition or it will be looked for in the preview's animator.
    qv::Animator* a = (name == "state" || name == "warp") ? m->canBuildAnimator.get() : m->willPowerAnimator.get();
    if (!a) return -100;
    // Integer parameters must be listed here; a name that is not listed is read as a bool and
    // comes back as 0 or 1.
    if (name == "state" || name == "power" || name == "shift") return a->GetInteger(name);
    return a->GetBool(name) ? 1 : 0;
}

// Five columns by four rows, top row first, so the E in the third row is the energy field at (2,
// 1): y counts up from 0 at the bottom.
const char* kRows = R"(". . . . .", ". . . . .", ". . E . .", ". . . . .")";

TEST_F(BoardTest, TheContractsExampleLevelIsBuiltAndWonByOneArc) {
    ASSERT_TRUE(LoadFile("example.json"));
    Settle();
    auto* settings = qv::GameObject::FindWithTag("LVLmanager")->GetComponent<LVLsettings>();
    EXPECT_EQ(settings->levelName, "1");
    EXPECT_EQ(settings->allTowers, 1);
    ASSERT_NE(settings->TowerPrefab(0), nullptr);
    EXPECT_EQ(settings->TowerPrefab(0)->name, "tower_arc");
    // Type 0 is placed from the shared templates and not from the level's slot, which is why the
    // slot's template name is checked separately above.
    Place(0, 2, 1);
    Run(1.0);
    for (qv::GameObject* h : qv::GameObject::FindGameObjectsWithTag("House"))
        EXPECT_TRUE(h->GetComponent<HouseScript>()->powered);
}

TEST_F(BoardTest, PiecesAreMadeOnTheirTilesInOrder) {
    ASSERT_TRUE(LoadText(LevelText(kRows,
                                   R"({"kind": "strawberry", "at": [2, 1]},
                                      {"kind": "worm", "at": [0, 0], "cells": [[0, 0], [1, 0], [1, 1]], "turnOrder": 2},
                                      {"kind": "toggleRocks", "at": [4, 0], "blocking": false},
                                      {"kind": "house", "at": [4, 3], "needs": [1, -1], "size": 2, "ignoreType": true})",
                                   R"("autoMoveTargets": [null, [2, 1], null, null, null])",
                                   R"(, "inactiveTiles": [[3, 3]])")));
    // The strawberry shares its cell with the energy field from kRows, and neither may push the
    // other out.
    EXPECT_EQ(At(2, 1)->GetStrawberry()->parent(), &At(2, 1)->gameObject());
    EXPECT_TRUE(At(2, 1)->HasEnergyField());
    EXPECT_TRUE(At(0, 0)->HasWorm());
    EXPECT_TRUE(At(1, 0)->HasWorm());
    EXPECT_TRUE(At(1, 1)->HasWorm());
    // The worm covers three tiles, but its object is a child of the head's tile, the one named by
    // "at".
    EXPECT_EQ(At(0, 0)->gameObject().FindChild("worm")->GetComponent<Worm>()->turnOrder, 2);
    EXPECT_TRUE(At(4, 0)->HasToggles());
    EXPECT_FALSE(At(4, 0)->HasRocks()) << "a switchable rock that does not block is not a Blocker";
    auto* house = At(4, 3)->GetHouse()->GetComponent<HouseScript>();
    EXPECT_EQ(house->requiredResources, (std::vector<int>{1, -1}));
    EXPECT_EQ(house->size, 2);
    EXPECT_TRUE(house->ignorResourceType);
    // The house has two needs, yet it gets no markers because it ignores the resource type.
    EXPECT_TRUE(house->markers.empty());
    auto* settings = Board()->lvlSettings.get();
    EXPECT_EQ(settings->autoMoveTargets[1].get(), At(2, 1));
    EXPECT_FALSE(settings->autoMoveTargets[0]);
    // An inactive tile keeps its place in the grid: it can still be looked up, and it is counted
    // among the 5 * 4 = 20 tiles below.
    EXPECT_FALSE(At(3, 3)->gameObject().activeSelf());
    EXPECT_EQ(settings->tiles.size(), 20u);
}

// The look's number is the house's size less one: size 1 gives crystalSpread0 and size 3 gives
// waterSpread2. Size -1 gives the spread look without a number, and a field with no house keeps
// its plain name.
TEST_F(BoardTest, ResourcesUnderHousesTakeTheLookOfTheHousesSize) {
    ASSERT_TRUE(LoadText(LevelText(R"(". . . . .", ". . . . .", "E W E W .", ". . . . .")",
                                   R"({"kind": "house", "at": [0, 1], "needs": [1], "size": 1},
                                      {"kind": "house", "at": [1, 1], "needs": [1], "size": 3},
                                      {"kind": "house", "at": [2, 1], "needs": [1], "size": -1})")));
    Settle();
    EXPECT_EQ(At(0, 1)->GetResource()->name, "crystalSpread0");
    EXPECT_EQ(At(1, 1)->GetResource()->name, "waterSpread2");
    EXPECT_EQ(At(2, 1)->GetResource()->name, "crystalSpread");
    EXPECT_EQ(At(3, 1)->GetResource()->name, "water");
    EXPECT_EQ(At(0, 1)->GetHouse()->GetComponent<HouseScript>()->currentResources, std::vector<int>{1})
        << "the designer's field reaches the house as any power does";
}

TEST_F(BoardTest, AMineIsATowerTaggedPieceWithItsPattern) {
    // The pattern's pairs are x and y offsets from the mine's own tile and must reach powerOffsets
    // in the order written.
    ASSERT_TRUE(LoadText(LevelText(kRows, R"({"kind": "mine", "at": [1, 2], "pattern": [[1, 0], [0, 1]]})")));
    Tile* t = At(1, 2);
    ASSERT_TRUE(t->HasTower());
    EXPECT_NE(t->GetMine(), nullptr);
    auto* ts = t->GetTower()->GetComponent<TowerScript>();
    EXPECT_EQ(ts->id, 7);
    EXPECT_EQ(ts->powerOffsets, (std::vector<TowerScript::PowerOffset>{{1, 0}, {0, 1}}));
    EXPECT_FALSE(ts->playerTower);
    EXPECT_FALSE(t->GetTower()->CompareTag("House"));
}

// The key is a piece of text that the error must contain, mostly the path of the refused value,
// with list positions counted from 0.
struct RefusalCase {
    const char* name;
    std::string text;
    const char* key;
};

class RefusedLevel : public BoardTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusedLevel, NamesTheFileAndTheKeyAndLeavesNothing) {
    const RefusalCase& c = GetParam();
    EXPECT_FALSE(LoadText(c.text));
    EXPECT_NE(lastError.find("test.json"), std::string::npos) << lastError;
    EXPECT_NE(lastError.find(c.key), std::string::npos) << lastError;
    // The engine is fresh for each case, so these tags could be present just because the refused
    // level had left something behind.
    EXPECT_EQ(qv::GameObject::FindWithTag("LVLmanager"), nullptr);
    EXPECT_EQ(qv::GameObject::FindWithTag("Tileset"), nullptr);
}

// Rows and settings are valid here, so a refusal can come from the pieces alone.
std::string WithPieces(const std::string& pieces) { return LevelText(kRows, pieces); }

// The path must lead to the value at fault, not merely to its list. A worm going from (0, 0) to
// (2, 0) skips (1, 0), so cells[1] is named; a house and a warpSwitch on one cell clash, and the
// later piece, pieces[1], is named. Column 5 is refused because the five columns run from 0 to 4.
// Four needs are refused for a house that tells types apart, while HouseTest.cpp loads four with
// ignoreType. The case names become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedLevel,
    ::testing::Values(
        RefusalCase{"not_json", "{", "JSON"},
        RefusalCase{"unknown_top_key", LevelText(kRows, "", "", R"(, "tilez": [])"), "tilez"},
        RefusalCase{"missing_scene", R"({"format": 1, "settings": {}, "resources": []})", "scene"},
        RefusalCase{"wrong_format", R"({"format": 2, "scene": "A", "settings": {}, "resources": []})", "format"},
        RefusalCase{"bad_scene_name", R"({"format": 1, "scene": "a b", "settings": {}, "resources": []})", "scene"},
        RefusalCase{"three_rows", LevelText(R"(". . . . .", ". . . . .", ". . . . .")"), "resources"},
        RefusalCase{"bad_token", LevelText(R"(". . . . .", ". X . . .", ". . . . .", ". . . . .")"), "resources[1]"},
        RefusalCase{"six_towers", LevelText(kRows, "", R"("towers": [0, 0, 0, 0, 0, 0])"), "settings.towers"},
        RefusalCase{"tower_type_7", LevelText(kRows, "", R"("towers": [7])"), "settings.towers[0]"},
        // Beyond the signed 64-bit range: must not wrap around to -1, "no tower".
        RefusalCase{"tower_type_past_64_bits", LevelText(kRows, "", R"("towers": [18446744073709551615])"),
                    "settings.towers[0]"},
        RefusalCase{"cell_past_64_bits", WithPieces(R"({"kind": "rocks", "at": [18446744073709551615, 0]})"),
                    "pieces[0].at"},
        RefusalCase{"nested_too_deep", LevelText(kRows, "", "", ", \"inactiveTiles\": " + std::string(40, '[') +
                                                                   std::string(40, ']')),
                    "(file): is nested deeper than 32"},
        RefusalCase{"unknown_setting", LevelText(kRows, "", R"("edgeLoops": true)"), "settings.edgeLoops"},
        RefusalCase{"goal_out_of_range", LevelText(kRows, "", R"("houseGoals": [4])"), "settings.houseGoals[0]"},
        RefusalCase{"four_auto_targets", LevelText(kRows, "", R"("autoMoveTargets": [null, null, null, null])"), "settings.autoMoveTargets"},
        RefusalCase{"cell_outside_grid", WithPieces(R"({"kind": "rocks", "at": [5, 0]})"), "pieces[0].at"},
        RefusalCase{"unknown_kind", WithPieces(R"({"kind": "tree", "at": [1, 0]})"), "pieces[0].kind"},
        RefusalCase{"house_without_needs", WithPieces(R"({"kind": "house", "at": [1, 0]})"), "pieces[0].needs"},
        RefusalCase{"house_with_no_needs", WithPieces(R"({"kind": "house", "at": [1, 0], "needs": []})"), "pieces[0].needs"},
        RefusalCase{"house_of_four_typed_needs", WithPieces(R"({"kind": "house", "at": [1, 0], "needs": [1, 1, -1, 1]})"), "pieces[0].needs"},
        RefusalCase{"house_need_2", WithPieces(R"({"kind": "house", "at": [1, 0], "needs": [2]})"), "pieces[0].needs[0]"},
        RefusalCase{"house_size_4", WithPieces(R"({"kind": "house", "at": [1, 0], "needs": [1], "size": 4})"), "pieces[0].size"},
        RefusalCase{"key_of_another_kind", WithPieces(R"({"kind": "rocks", "at": [1, 0], "needs": [1]})"), "pieces[0].needs"},
        RefusalCase{"two_houses_on_a_cell", WithPieces(R"({"kind": "house", "at": [1, 0], "needs": [1]},
                                                        {"kind": "warpSwitch", "at": [1, 0], "number": 2})"), "pieces[1].at"},
        RefusalCase{"two_rocks_on_a_cell", WithPieces(R"({"kind": "rocks", "at": [1, 0]}, {"kind": "rocks", "at": [1, 0]})"), "pieces[1].at"},
        RefusalCase{"worm_with_a_gap", WithPieces(R"({"kind": "worm", "at": [0, 0], "cells": [[0, 0], [2, 0]]})"), "pieces[0].cells[1]"},
        RefusalCase{"worm_head_elsewhere", WithPieces(R"({"kind": "worm", "at": [1, 1], "cells": [[0, 0]]})"), "pieces[0].at"},
        RefusalCase{"warp_without_number", WithPieces(R"({"kind": "warp", "at": [1, 0]})"), "pieces[0].number"},
        RefusalCase{"tower_without_type", WithPieces(R"({"kind": "tower", "at": [1, 0]})"), "pieces[0].type"},
        RefusalCase{"bad_mine_pattern", WithPieces(R"({"kind": "mine", "at": [1, 0], "pattern": [[1]]})"), "pieces[0].pattern[0]"},
        RefusalCase{"inactive_tile_twice", LevelText(kRows, "", "", R"(, "inactiveTiles": [[1, 1], [1, 1]])"), "inactiveTiles[1]"},
        RefusalCase{"final_switch_without_final_level", WithPieces(R"({"kind": "finalSwitch", "at": [1, 0]})"), "pieces[0]"},
        RefusalCase{"three_statues", LevelText(kRows, "", "", R"(, "finalLevel": {"statues": [[0, 2.5], [1, 2.5], [2, 2.5]]})"),
                    "finalLevel.statues"},
        RefusalCase{"statue_off_the_screen",
                    LevelText(kRows, "", "", R"(, "finalLevel": {"statues": [[0, 2.5], [1, 2.5], [2, 2.5], [40, 2.5]]})"),
                    "finalLevel.statues[3]"},
        RefusalCase{"final_level_typo",
                    LevelText(kRows, "", "", R"(, "finalLevel": {"statues": [[0, 2], [1, 2], [2, 2], [3, 2]], "underwold": [0, 0]})"),
                    "finalLevel.underwold"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoardTest, AFileThatCannotBeReadIsRefusedByName) {
    EXPECT_FALSE(LoadFile("no_such_level.json"));
    // Loading from a path takes no error string as the text route does, so the message is looked
    // for in the captured log and not in lastError.
    EXPECT_TRUE(log->Contains("no_such_level.json: can't be read"));
    EXPECT_EQ(qv::GameObject::FindWithTag("LVLmanager"), nullptr);
}

struct TowerCountCase {
    const char* settings;
    int allTowers;
    bool slot1Empty;
};

// A slot of -1 is empty and does not count towards allTowers: [-1, 2, -1, 4, -1] gives 2. With
// loopTowers the count is 20 even though the list is empty and slot 1 has no template.
TEST_F(BoardTest, TowerCountAndSlots) {
    for (const TowerCountCase& c : {TowerCountCase{"", 0, true},
                                    TowerCountCase{R"("towers": [-1, 2, -1, 4, -1])", 2, false},
                                    TowerCountCase{R"("towers": [0, -1, 3])", 2, true},
                                    TowerCountCase{R"("towers": [], "loopTowers": true)", 20, true}}) {
        ASSERT_TRUE(LoadText(LevelText(kRows, "", c.settings)));
        auto* s = Board()->lvlSettings.get();
        EXPECT_EQ(s->allTowers, c.allTowers) << c.settings;
        EXPECT_EQ(s->TowerPrefab(1) == nullptr, c.slot1Empty) << c.settings;
        // The slots run from 0 to 4, and an index on either side of them must give null instead of
        // reading past the list.
        EXPECT_EQ(s->TowerPrefab(5), nullptr);
        EXPECT_EQ(s->TowerPrefab(-1), nullptr);
    }
    ASSERT_TRUE(LoadText(LevelText(kRows, "", R"("towers": [-1, 2, -1, 4, -1])")));
    // Slots keep their position when others are empty: the 4 stays in slot 3 and does not move up
    // to become the second tower.
    EXPECT_EQ(Board()->lvlSettings->TowerPrefab(3)->name, "tower_vertical");
}

TEST_F(BoardTest, SnowLevelsAreThoseWithWind) {
    // One component other than zero is enough, on either axis and with either sign.
    for (auto [wind, snow] : std::vector<std::pair<const char*, bool>>{
             {"[0, 0]", false}, {"[0, -0.5]", true}, {"[1, 0]", true}}) {
        ASSERT_TRUE(LoadText(LevelText(kRows, "", std::string(R"("windDirection": )") + wind)));
        EXPECT_EQ(Board()->lvlSettings->isSnowLevel(), snow) << wind;
    }
}

TEST_F(BoardTest, EdgeLoopWithoutTeleporterTemplateStillWraps) {
    ASSERT_TRUE(LoadText(LevelText(kRows, "", R"("edgeLoop": true)")));
    Run(0.05);
    EXPECT_TRUE(log->Contains("Missing prefab!"));
    // The missing template costs a log message but not the wrapping: one step left of column 0
    // lands on column 4 of the same row.
    EXPECT_EQ(Board()->GetTileAt(-1, 0, true), At(4, 0));
}

// Build marker parameters.
TEST_F(BoardTest, BuildMarkerStates) {
    ASSERT_TRUE(LoadText(LevelText(kRows)));
    BuildMarker* m = At(0, 0)->buildMarker.get();
    ASSERT_NE(m, nullptr);
    // The first two arguments are the direction of the shift. The third says whether it can
    // happen, and "blocked" shows its opposite.
    m->StartWillShift(-1, 0, true);
    EXPECT_EQ(Param(m, "shift"), BuildMarker::CAN_SHIFT_LEFT);
    EXPECT_FALSE(Param(m, "blocked"));
    EXPECT_TRUE(m->willPowerMarker->activeSelf());
    m->StartWillShift(0, 1, false);
    EXPECT_EQ(Param(m, "shift"), BuildMarker::CAN_SHIFT_UP);
    EXPECT_TRUE(Param(m, "blocked"));
    m->StartWillShift(0, 0, true);
    EXPECT_EQ(Param(m, "shift"), BuildMarker::CAN_SHIFT_UP) << "any other pair leaves shift unchanged";
    // Cancelling sets shift back to 0 and hides the preview object, so no direction is left over
    // for the next preview.
    m->CancelWillShift();
    EXPECT_EQ(Param(m, "shift"), 0);
    EXPECT_FALSE(m->willPowerMarker->activeSelf());
    m->StartBuild(true, true, false);
    EXPECT_EQ(Param(m, "state"), BuildMarker::CAN_BUILD_ALLOW);
    EXPECT_TRUE(Param(m, "warp"));
    // The first argument is still true, but with the second false and the third true the indicator
    // goes off.
    m->StartBuild(true, false, true);
    EXPECT_EQ(Param(m, "state"), BuildMarker::CAN_BUILD_OFF);
    EXPECT_TRUE(Param(m, "warp")) << "warp is never set back";
    // With true as the first argument the -1 is shown as 0; with false it reaches the animator
    // unchanged.
    m->StartWillPowerUp(true, -1);
    EXPECT_EQ(Param(m, "power"), 0);
    m->StartWillPowerUp(false, -1);
    EXPECT_EQ(Param(m, "power"), -1);
    m->OverBuild(false);
    EXPECT_EQ(Param(m, "state"), BuildMarker::CAN_BUILD_DISALLOW);
}

TEST_F(BoardTest, DragPreviewLightsTheMarkers) {
    ASSERT_TRUE(LoadText(LevelText(R"(". . . . .", ". . . . .", "E . W E .", ". . . . .")",
                                   R"({"kind": "enemyCrystal", "at": [1, 2]})", R"("edgeLoop": true)")));
    Settle();
    Board()->StartBuilding();
    // Starting to build lights the free tile that has energy, (0, 1), and leaves (1, 1) off
    // because it has no field.
    EXPECT_EQ(Param(At(0, 1)->buildMarker.get(), "state"), BuildMarker::CAN_BUILD_ALLOW);
    EXPECT_EQ(Param(At(1, 1)->buildMarker.get(), "state"), BuildMarker::CAN_BUILD_OFF);

    // An arc over (2, 1): (1, 1) and (3, 1) would take water, (2, 2) too; none has a crystal.
    qv::GameObject* arc = qv::Object::Instantiate(*templates.towers[0]);
    auto* ts = arc->GetComponent<TowerScript>();
    // The arc is held over (1, 1), a tile without a field, so that tile refuses it. Its pattern is
    // still previewed on the neighbours: (0, 1) lights up but is marked as blocked, and (1, 2)
    // refuses because of its enemy crystal.
    At(1, 1)->SetAsBuildTarget(&ts->powerOffsets, At(1, 1)->powerLvl, ts);
    EXPECT_EQ(Param(At(1, 1)->buildMarker.get(), "state"), BuildMarker::CAN_BUILD_DISALLOW);
    EXPECT_EQ(Param(At(1, 2)->buildMarker.get(), "state"), BuildMarker::CAN_BUILD_DISALLOW) << "the crystal's tile refuses";
    EXPECT_TRUE(At(0, 1)->buildMarker->willPowerMarker->activeSelf());
    EXPECT_TRUE(Param(At(0, 1)->buildMarker.get(), "blocked")) << "previewed from a tile that refuses";
    At(1, 1)->CancelBuildTarget(ts, false);
    EXPECT_FALSE(At(0, 1)->buildMarker->willPowerMarker->activeSelf());
    // Ending one preview returns the tile to the state that StartBuilding gave it, not to off,
    // because building mode is still on.
    EXPECT_EQ(Param(At(0, 1)->buildMarker.get(), "state"), BuildMarker::CAN_BUILD_ALLOW);

    // A horizontal shifter on water marks its row with the reversed direction, each tile once.
    qv::GameObject* shifter = qv::Object::Instantiate(*templates.towers[3]);
    auto* hs = shifter->GetComponent<TowerScript>();
    // The tile's own power is handed in, and its sign decides the direction: over the water at (2,
    // 1) the shift points left on the other four tiles of the row.
    At(2, 1)->SetAsBuildTarget(&hs->powerOffsets, At(2, 1)->powerLvl, hs);
    EXPECT_EQ(Param(At(2, 1)->buildMarker.get(), "state"), BuildMarker::CAN_BUILD_PLACE);
    for (int x : {0, 1, 3, 4}) {
        EXPECT_EQ(Param(At(x, 1)->buildMarker.get(), "shift"), BuildMarker::CAN_SHIFT_LEFT) << x;
        EXPECT_FALSE(Param(At(x, 1)->buildMarker.get(), "blocked"));
    }
    At(2, 1)->CancelBuildTarget(hs, false);
    EXPECT_EQ(Param(At(4, 1)->buildMarker.get(), "shift"), 0);

    qv::GameObject* bomb = qv::Object::Instantiate(*templates.towers[5]);
    auto* bs = bomb->GetComponent<TowerScript>();
    // Power 1 is passed by hand here. The tile above, (3, 2), lies in the bomb's pattern and must
    // lose its "bombed" flag when the preview is cancelled.
    At(3, 1)->SetAsBuildTarget(&bs->powerOffsets, 1, bs);
    EXPECT_TRUE(Param(At(3, 2)->buildMarker.get(), "bombed"));
    At(3, 1)->CancelBuildTarget(bs, false);
    EXPECT_FALSE(Param(At(3, 2)->buildMarker.get(), "bombed"));

    // A tower goes up while building mode is still on, and its tile must stop offering itself at
    // once, without waiting for a frame.
    Place(0, 0, 1);
    EXPECT_EQ(Param(At(0, 1)->buildMarker.get(), "state"), BuildMarker::CAN_BUILD_OFF);
    Board()->CancelBuilding();
    // Tile (3, 1) has energy and no tower, so its marker is off because building mode has ended.
    EXPECT_EQ(Param(At(3, 1)->buildMarker.get(), "state"), BuildMarker::CAN_BUILD_OFF);
}

} // namespace

namespace {

TEST_F(BoardTest, BuildingOnAStrawberryCollectsItForTheLevel) {
    ASSERT_TRUE(LoadText(LevelText(kRows, R"({"kind": "strawberry", "at": [2, 1]})")));
    Settle();
    // The counter is static and outlives the engine of a single test, so it is cleared before the
    // one expected pick-up is counted.
    GameManager::strawberryGot = 0;
    ASSERT_NE(At(2, 1)->GetStrawberry(), nullptr);
    Place(0, 2, 1);
    Run(1.0);
    EXPECT_EQ(GameManager::strawberryGot, 1) << "a tower built on the strawberry collects it at once";
}

} // namespace

namespace {

// The loader hands the board its model when the model plays everything the level holds (every
// level the format describes); the opening board is the one the tiles show.
TEST_F(BoardTest, ALoadedBoardHoldsTheModelOfItsLevel) {
    struct Case {
        const char* what;
        std::string level;
        bool model;
    };
    const char* rows = R"(". . . . .", ". E . . .", ". . E . .", "W . . . .")";
    // The cases differ in the piece or setting they add to the same rows. The flag tells whether a
    // model is expected, and the rows listed here all expect one.
    const Case cases[] = {
        {"houses, rocks, a mine and a pre-placed tower",
         LevelText(rows, R"({"kind": "house", "at": [4, 3], "needs": [1]}, {"kind": "rocks", "at": [0, 3]},
                            {"kind": "mine", "at": [3, 1]}, {"kind": "tower", "at": [2, 1], "type": 0})"),
         true},
        {"creep", LevelText(rows, R"({"kind": "creep", "at": [4, 0]})"), true},
        {"a worm", LevelText(rows, R"({"kind": "worm", "at": [4, 0], "cells": [[4, 0]]})"), true},
        {"a shifting tower", LevelText(rows, "", R"("towers": [0, 3])"), true},
        {"wind", LevelText(rows, "", R"("windDirection": [1, 0])"), true},
        {"house-building goals", LevelText(rows, "", R"("towers": [6], "isHouseBuildingLevel": true, "houseGoals": [1])"), true},
        {"a creep interface", LevelText(rows, "", R"("creepInterface": true)"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(LoadText(c.level)) << lastError;
        // The mine and the pre-placed tower need time to spread their power; compared earlier, the
        // tiles could still lag behind the model.
        Settle();
        ASSERT_EQ(Board()->model != nullptr, c.model);
        if (!c.model) continue;
        const rules::Board& opening = Board()->model->now();
        // A depth of 0 means that no move has been played, so now() is the opening position.
        EXPECT_EQ(Board()->model->depth(), 0u);
        // The whole grid is compared, empty cells included, so power that the model puts on a
        // wrong cell is caught as well as power it lacks.
        for (int x = 0; x < Tileset::MAP_WIDTH; ++x)
            for (int y = 0; y < Tileset::MAP_HEIGHT; ++y)
                EXPECT_EQ(opening.cells[static_cast<size_t>(rules::Board::Index(x, y))].power, At(x, y)->powerLvl)
                    << "cell " << x << ", " << y;
    }
}

} // namespace
