/*
 * Follows towers from being placed to the end of their effects: power spread over neighbouring
 * tiles, bomb blasts, a house tower gathering resources, and the pictures and sprites that go with
 * them. A test places a tower by type with Place, or instantiates a template and hands it to the
 * tile's Build; both give back the length of the effects in seconds. Run then moves simulated time
 * on, and the outcome is read from the tiles and the TowerScript. Settle comes before building in
 * the tests that place towers on a loaded level, and timed effects are checked shortly before and
 * after they are due.
 */
#include <algorithm>

#include "BoardTestKit.h"

#include "engine/anim/Animator.h"
#include "engine/render/SpriteRenderer.h"

#include "game/board/HouseScript.h"
#include "game/board/TowerScript.h"
#include "game/board/Worm.h"

namespace {

// Walks the scene and compares whole names. The bomb tests count explosions with it, as they hold
// no pointers to those objects.
int CountNamed(const std::string& name) {
    int n = 0;
    for (qv::GameObject* o : qv::GameObject::AllInSceneOrder(false))
        if (o->name == name) ++n;
    return n;
}

// The tile must already hold a tower, since the result of GetTower is used without a check.
TowerScript* TowerOn(Tile* t) { return t->GetTower()->GetComponent<TowerScript>(); }

TEST_F(BoardTest, TowersSpreadTheirOwnTilesResource) {
    // The third string is y 1, so energy lies at (0, 1) and water at (3, 1), right under the two
    // towers.
    ASSERT_TRUE(LoadText(LevelText(R"(". . . . .", ". . . . .", "E . . W .", ". . . . .")")));
    Settle();
    Place(0, 0, 1); // arc from (0, 1): (-1, 1) is off the board, (0, 2), (1, 1)
    Place(0, 3, 1); // arc from (3, 1): (2, 1), (3, 2), (4, 1)
    // One second is longer than the 0.6 s spread. Energy then shows as +1 on the tiles it reaches
    // and water as -1.
    Run(1.0);
    EXPECT_EQ(At(0, 2)->powerLvl, 1);
    EXPECT_EQ(At(1, 1)->powerLvl, 1);
    EXPECT_EQ(At(4, 1)->powerLvl, -1);
    EXPECT_EQ(At(3, 2)->powerLvl, -1);
    EXPECT_TRUE(TowerOn(At(0, 1))->isAttachedToTile);
    EXPECT_EQ(TowerOn(At(0, 1))->getTile(), At(0, 1));
    EXPECT_FALSE(TowerOn(At(0, 1))->animator->GetBool("off"));
}

TEST_F(BoardTest, PatternsWrapOnEdgeLoopLevels) {
    ASSERT_TRUE(LoadText(LevelText(R"(". . . . .", ". . . . .", "E . . . .", ". . . . .")", "",
                                   R"("edgeLoop": true)")));
    Settle();
    // The offset that falls on (-1, 1) comes back in on the right, at x -1 + 5 = 4.
    Place(0, 0, 1);
    Run(1.0);
    EXPECT_EQ(At(4, 1)->powerLvl, 1);
}

// The type is what Place takes to pick the tower, and want is the expected duration in seconds. A
// case is a snow level when its level text gives a wind direction.
struct DurationCase {
    const char* name;
    int type;
    bool snow;
    float want;
};

class PlacementDuration : public BoardTest, public ::testing::WithParamInterface<DurationCase> {};

TEST_P(PlacementDuration, IsWhatTheEffectsTake) {
    const DurationCase& c = GetParam();
    ASSERT_TRUE(LoadText(LevelText(R"(". . . . .", ". . . . .", ". . E . .", ". . . . .")", "",
                                   c.snow ? R"("windDirection": [0, -0.5])" : "")));
    Settle();
    // Snow adds 1 s: the arc goes from 0.6 to 1.6 and the bomb from 1.0 to 2.0. A shift tower adds
    // 1.5 s to the spread, and a house tower adds 0.55 s when it has no resources to collect.
    EXPECT_FLOAT_EQ(Place(c.type, 2, 1), c.want);
}

// Fewer than 5 targets: the spread takes delayPowerFx, 0.6 s.
INSTANTIATE_TEST_SUITE_P(Kinds, PlacementDuration,
                         ::testing::Values(DurationCase{"arc", 0, false, 0.6f},
                                           DurationCase{"arc_snow", 0, true, 1.6f},
                                           DurationCase{"shift_snow", 3, true, 0.6f + 1.5f + 1},
                                           DurationCase{"shift", 4, false, 0.6f + 1.5f},
                                           DurationCase{"bomb", 5, false, 1.0f},
                                           DurationCase{"bomb_snow", 5, true, 2.0f},
                                           DurationCase{"house", 6, false, 0.6f + 0.55f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoardTest, AttachingTwiceOrDetachingAFreeTowerChangesNothing) {
    ASSERT_TRUE(LoadText(LevelText(R"(". . . . .", ". . . . .", ". . E . .", ". . . . .")")));
    Settle();
    Place(0, 2, 1);
    TowerScript* ts = TowerOn(At(2, 1));
    // A second attach returns 0 seconds and logs a message, and the tower stays on its tile, as
    // the detach after it shows. DetachFromTile returns the tile that was left, or null once the
    // tower is free.
    EXPECT_EQ(ts->AttachToTile(*At(2, 1)), 0.0f);
    EXPECT_TRUE(log->Contains("Already attached to tile"));
    EXPECT_EQ(ts->DetachFromTile(), At(2, 1));
    EXPECT_TRUE(ts->animator->GetBool("off"));
    EXPECT_FALSE(ts->isAttachedToTile);
    EXPECT_EQ(ts->DetachFromTile(), nullptr);
}

TEST_F(BoardTest, BuildingOnAWarpJumpsInsteadOfAttaching) {
    ASSERT_TRUE(LoadText(LevelText(R"(". . . . .", ". . . . .", ". . . . .", ". . . . .")",
                                   R"({"kind": "warp", "at": [1, 2], "number": 3})")));
    Settle();
    qv::GameObject* tower = qv::Object::Instantiate(*templates.towers[0]);
    // On a warp tile Build has no effects to time, so it returns 0, and the tower ends up with
    // neither a tile nor a parent.
    EXPECT_EQ(At(1, 2)->Build(*tower), 0.0f);
    EXPECT_FALSE(tower->GetComponent<TowerScript>()->isAttachedToTile);
    EXPECT_EQ(tower->parent(), nullptr);
}

TEST_F(BoardTest, APrePlacedTowerWithNoTileUnderItStaysIdle) {
    ASSERT_TRUE(LoadText(LevelText(R"(". . . . .", ". . . . .", ". . . . .", ". . . . .")")));
    qv::GameObject* tower = qv::Object::Instantiate(*templates.towers[1], &At(0, 0)->gameObject());
    // The tower is a child of tile (0, 0) but is moved to x -10, far left of the board. The tile
    // is looked up by world position, not by parent, so none is found.
    tower->transform().SetPosition({-10, 0, 0});
    tower->GetComponent<TowerScript>()->InitAsNotPlayers();
    EXPECT_TRUE(log->Contains("No tile for tower at "));
    EXPECT_FALSE(tower->GetComponent<TowerScript>()->isAttachedToTile);
}

// A bomb placed straight on a tile, outside a turn of the board model: the tile itself decides
// what its blast clears. The model's turn and its undo are played in BombTurnTest.
TEST_F(BoardTest, BombsClearTheirPattern) {
    ASSERT_TRUE(LoadText(LevelText(R"(". . . . .", ". . . . .", ". . E . .", ". . . . .")",
                                   R"({"kind": "rocks", "at": [2, 2]},
                                      {"kind": "creep", "at": [3, 1]},
                                      {"kind": "enemyCrystal", "at": [1, 1]},
                                      {"kind": "toggleRocks", "at": [2, 0]},
                                      {"kind": "worm", "at": [4, 3], "cells": [[4, 3]]})")));
    Settle();
    qv::GameObject* bomb = qv::Object::Instantiate(*templates.towers[5]);
    At(2, 1)->Build(*bomb);
    // This stops at 0.45 s, just short of the blast; the next run goes to 0.55 s, just past it.
    Run(0.45);
    EXPECT_TRUE(At(2, 2)->HasRocks()) << "the blast comes 0.5 s after placement";
    Run(0.1);
    // Rocks, the enemy crystal and the toggle rocks all answer to HasRocks, and each has been
    // cleared exactly once.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{2, 2}, {1, 1}, {2, 0}}) {
        EXPECT_FALSE(At(x, y)->HasRocks()) << x << "," << y;
        EXPECT_EQ(At(x, y)->disableObstacleCount, 1);
    }
    EXPECT_FALSE(At(3, 1)->HasCreep());
    // One explosion for each of the four obstacles next to the bomb, creep included. The worm at
    // (4, 3) is out of reach and adds none.
    EXPECT_EQ(CountNamed("explosion"), 4);
    EXPECT_TRUE(bomb->activeSelf());
    Run(1.0);
    EXPECT_FALSE(bomb->activeSelf()) << "the bomb is gone 1.5 s after placement";

    Tile* left = bomb->GetComponent<TowerScript>()->DetachFromTile();
    EXPECT_EQ(left, At(2, 1));
    EXPECT_TRUE(bomb->activeSelf()) << "taken back, the bomb tower comes back for its flight";
}

TEST_F(BoardTest, ABombCoveringATileTwiceClearsItTwice) {
    ASSERT_TRUE(LoadText(LevelText(R"(". . . . .", ". . . . .", ". . E . .", ". . . . .")",
                                   R"({"kind": "rocks", "at": [3, 1]},
                                      {"kind": "worm", "at": [2, 2], "cells": [[2, 2]]})")));
    Settle();
    qv::GameObject* bomb = qv::Object::Instantiate(*templates.towers[5]);
    // The offsets are replaced before Build. Their y counts downwards, against the board's y: {0,
    // -1} from (2, 1) is the tile above, (2, 2), where the worm is. {1, 0} is listed twice and
    // hits (3, 1) twice.
    bomb->GetComponent<TowerScript>()->bombOffsets = {{1, 0}, {1, 0}, {0, -1}};
    At(2, 1)->Build(*bomb);
    Run(0.6);
    EXPECT_EQ(At(3, 1)->disableObstacleCount, 2);
    EXPECT_EQ(At(2, 2)->disableObstacleCount, 1);
    // Twice on the rock tile, none for the worm's tile itself, and one where the worm is
    // knocked out.
    EXPECT_EQ(CountNamed("explosion"), 3);
    EXPECT_FALSE(At(2, 2)->HasWorm()) << "the worm is knocked out";
}

TEST_F(BoardTest, AHouseTowerCollectsTheResourcesAroundIt) {
    // House tower at (2, 1): (2, 2) energy, (3, 1) water, (2, 0) energy, (1, 1) holds a house.
    ASSERT_TRUE(LoadText(LevelText(R"(". . . . .", ". . E . .", ". . E W .", ". . E . .")",
                                   R"({"kind": "house", "at": [1, 1], "needs": [1]})",
                                   R"("isHouseBuildingLevel": true)")));
    Settle();
    qv::GameObject* tower = qv::Object::Instantiate(*templates.towers[6]);
    auto* ts = tower->GetComponent<TowerScript>();
    ASSERT_EQ(ts->housesImpostors.size(), 3u) << "the template's three pictures";
    float d = At(2, 1)->Build(*tower);
    // Three crystals at 0.35 s each come between the spread and the closing 0.55 s: 0.6 + 1.05 +
    // 0.55 = 2.2 s.
    EXPECT_FLOAT_EQ(d, 0.6f + 3 * 0.35f + 0.55f);
    EXPECT_EQ(ts->powerOffsets.size(), 3u) << "the offset at the house is dropped";
    EXPECT_EQ(ts->energyImpostorsList.size(), 3u);
    EXPECT_EQ(ts->collectedPower, 1) << "its own tile counts at once";
    Run(0.45);
    EXPECT_EQ(ts->collectedPower, 1) << "a count never comes before its crystal arrives";
    // The first crystal arrives between 0.45 and 0.55 s after placement, and all three are in by
    // 1.75 s.
    Run(0.1);
    EXPECT_EQ(ts->collectedPower, 2);
    Run(1.2);
    // The tower's own tile gives 1 and the three neighbours 1 each. The water at (3, 1) counts
    // just like the energy.
    EXPECT_EQ(ts->collectedPower, 4);
    EXPECT_TRUE(ts->energyImpostorsList.empty());
    EXPECT_EQ(ts->textPowerCollectedUpper, "4");
    // There are only three pictures, so a count of 4 shows the last one.
    EXPECT_FALSE(ts->housesImpostors[0]->activeSelf());
    EXPECT_FALSE(ts->housesImpostors[1]->activeSelf());
    EXPECT_TRUE(ts->housesImpostors[2]->activeSelf());
    auto* house = At(1, 1)->GetHouse()->GetComponent<HouseScript>();
    EXPECT_TRUE(house->currentResources.empty()) << "a house tower's power change misses houses";
    EXPECT_EQ(ts->DetachFromTile(), At(2, 1));
    EXPECT_EQ(ts->collectedPower, 0);
}

struct PictureCase {
    int which;
    std::vector<bool> shown;
};

TEST_F(BoardTest, HousePicturesShowTheCount) {
    ASSERT_TRUE(LoadText(LevelText(R"(". . . . .", ". . . . .", ". . . . .", ". . . . .")")));
    qv::GameObject* tower = qv::Object::Instantiate(*templates.towers[6]);
    auto* ts = tower->GetComponent<TowerScript>();
    ASSERT_EQ(ts->housesImpostors.size(), 3u);
    // Count n shows picture n - 1 and no other. Zero shows none, and 5 stays on the last picture,
    // index 2.
    for (const PictureCase& c : std::vector<PictureCase>{{0, {false, false, false}},
                                                        {1, {true, false, false}},
                                                        {3, {false, false, true}},
                                                        {5, {false, false, true}}}) {
        // The same tower goes through all the cases, so each call also has to hide the picture
        // left from the one before: going from 1 to 3 hides index 0.
        ts->SetHouseImpostorVisible(c.which);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(ts->housesImpostors[i]->activeSelf(), c.shown[i]) << c.which << " picture " << i;
    }
}

} // namespace

namespace {

// The red flash goes through the body sprite's material: up to full in 0.03 s, gone by 0.3 s.
TEST_F(BoardTest, FlashRedTweensTheBodysFlashMix) {
    ASSERT_TRUE(LoadText(LevelText(R"(". . . . .", ". . . . .", ". . . . .", ". . . . .")")));
    qv::GameObject* tower = qv::Object::Instantiate(*templates.towers[1]);
    auto* ts = tower->GetComponent<TowerScript>();
    qv::Material& body = ts->sprite->material();
    // The start time is taken before the flash begins, and the later checks are measured from it.
    const double from = engine->time.time;
    ts->FlashRed();
    EXPECT_EQ(body.GetColor("_FlashColor"), (qv::Color{1, 0, 0, 0}));
    float peak = 0;
    // Steps of 5 ms keep the short peak at 0.03 s from being stepped over. The highest mix seen is
    // kept because the value is already falling when the loop ends at 0.06 s.
    while (engine->time.time < from + 0.06) {
        runner->StepFrame(0.005f);
        peak = std::max(peak, body.GetFloat("_FlashMix"));
    }
    EXPECT_GT(peak, 0.95f);
    // At 0.2 s the mix lies between its peak and its end at 0.3 s, so it must be neither full nor
    // zero.
    RunTo(from, 0.2);
    float fading = body.GetFloat("_FlashMix");
    EXPECT_GT(fading, 0.05f);
    EXPECT_LT(fading, 0.95f);
    RunTo(from, 0.35);
    EXPECT_FLOAT_EQ(body.GetFloat("_FlashMix"), 0);
}

// The floor shows only on free tiles; building hides it.
TEST_F(BoardTest, FloorShowsOnlyOnFreeTiles) {
    ASSERT_TRUE(LoadText(LevelText(R"(". . . . .", ". . . . .", ". E . . .", ". . . . .")",
                                   R"({"kind": "house", "at": [0, 1], "needs": [1]},
                                      {"kind": "rocks", "at": [2, 1]},
                                      {"kind": "tower", "at": [3, 1], "type": 4})")));
    Settle();
    struct Case {
        int x, y;
        bool shown;
    };
    // Tile (1, 1) holds energy and still shows its floor: a resource does not take up the tile,
    // while a house, rocks and a tower do.
    for (const Case& c : {Case{0, 1, false}, Case{1, 1, true}, Case{2, 1, false}, Case{3, 1, false}, Case{4, 1, true}}) {
        // The renderer is used on the next line, so a missing one has to stop the test here.
        ASSERT_TRUE(At(c.x, c.y)->_spriterenderer) << c.x;
        EXPECT_EQ(At(c.x, c.y)->_spriterenderer->enabled(), c.shown) << c.x;
    }
    Place(0, 1, 1);
    EXPECT_FALSE(At(1, 1)->_spriterenderer->enabled()) << "a built tower hides it";
}

} // namespace
