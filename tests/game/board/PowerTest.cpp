/*
 * Drives power over a small board and checks which tiles change level, when they do, and how the
 * pieces on them react. A test loads a level from text, usually lets it settle, then builds a
 * tower or calls PowerChange on a tile directly. Game time moves as the runner steps frames, so
 * delays are measured by stepping and reading qv::Time. In these tests level 1 is energy and -1 is
 * water, and a last PowerChange argument of true means a quiet restore, which sets the level
 * without the usual effects.
 */
#include <cmath>
#include <map>

#include "BoardTestKit.h"

#include "engine/core/Time.h"
#include "game/board/DestroyOnDone.h"
#include "game/board/HouseScript.h"
#include "game/board/MineScript.h"
#include "game/board/TowerScript.h"

namespace {

using Offsets = std::vector<TowerScript::PowerOffset>;

// A player's tower with its own pattern, dropped on (x, y).
float PlaceCustom(BoardTest& t, Tile* tile, Offsets pattern) {
    qv::GameObject* o = qv::GameObject::Create("custom tower");
    // Just the tag and the pattern are set; the other TowerScript fields keep their defaults,
    // since no template is involved.
    o->tag = "Tower";
    auto* ts = o->AddComponent<TowerScript>();
    ts->powerOffsets = std::move(pattern);
    (void)t;
    // Build's result is the length of the spread in seconds, 1.2 in the staggered test below.
    return tile->Build(*o);
}

// Steps frame by frame and notes when each watched tile first reaches `level`.
std::map<std::pair<int, int>, double> Arrivals(BoardTest& t, const std::vector<std::pair<int, int>>& cells,
                                               int level, double seconds) {
    std::map<std::pair<int, int>, double> when;
    double start = qv::Time::time();
    while (qv::Time::time() - start < seconds) {
        // The step comes before the look, so a tile that changes at once is noted one frame after
        // the start, not at 0. The first hit stays, as contains() skips the tile from then on, and
        // a tile that never reaches the level gets no entry.
        t.runner->StepFrame(qv::HeadlessRunner::kFrameStep);
        for (auto c : cells)
            if (!when.contains(c) && t.At(c.first, c.second)->powerLvl == level)
                when[c] = qv::Time::time() - start;
    }
    return when;
}

// Rows run from y = 3 at the top down to y = 0, so the E in the third row is at (0, 1).
const char* kRow1Energy = R"(". . . . .", ". . . . .", "E . . . .", ". . . . .")";

// The delay is shared out in offset order: 1.2 s over six offsets gives a gap of 0.2 s, so (1, 1)
// changes at about 0 s and (0, 3) at about 1.0 s. An offset's y is subtracted, which is how {0,
// -2} from (0, 1) reaches (0, 3).
TEST_F(BoardTest, PlayersSpreadIsStaggeredOverItsTiles) {
    ASSERT_TRUE(LoadText(LevelText(kRow1Energy)));
    Settle();
    gm->delayPowerLargeFx = 1.2f;
    float d = PlaceCustom(*this, At(0, 1), {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {0, -1}, {0, -2}});
    EXPECT_FLOAT_EQ(d, 1.2f);
    // The restart button has to stay locked for at least the whole spread; a longer lock also
    // passes.
    EXPECT_GE(gm->restartButtonLockTimer, 1.2f);
    std::vector<std::pair<int, int>> cells = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {0, 2}, {0, 3}};
    auto when = Arrivals(*this, cells, 1, 1.5);
    for (size_t i = 0; i < cells.size(); ++i) {
        // Asserted before the lookup because operator[] would insert 0.0 for a missing tile. The
        // tolerance below is 0.025 s, an eighth of the gap, so tiles powered in the wrong order
        // fail.
        ASSERT_TRUE(when.contains(cells[i])) << "tile " << i << " never powered";
        EXPECT_NEAR(when[cells[i]], 0.2 * static_cast<double>(i), 1.5 / 60) << "tile " << i;
    }
}

// The mine at (3, 1) is third in the pattern. It still takes its power at 0.4 s, but the rest of
// the list is dropped, including (0, 2) and (0, 3), which lie in another direction from the tower.
TEST_F(BoardTest, PlayersSpreadStopsAtAMineThatIsOff) {
    ASSERT_TRUE(LoadText(LevelText(kRow1Energy, R"({"kind": "mine", "at": [3, 1], "pattern": [[0, 1], [0, -1]]})")));
    Settle();
    PlaceCustom(*this, At(0, 1), {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {0, -1}, {0, -2}});
    auto when = Arrivals(*this, {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {0, 2}, {0, 3}, {3, 2}, {3, 0}}, 1, 2.0);
    EXPECT_NEAR(when[std::pair(1, 1)], 0.0, 1.5 / 60);
    EXPECT_NEAR(when[std::pair(2, 1)], 0.2, 1.5 / 60);
    EXPECT_NEAR(when[std::pair(3, 1)], 0.4, 1.5 / 60);
    // The mine fires its own pattern the moment the power arrives.
    EXPECT_NEAR(when[std::pair(3, 2)], 0.4, 1.5 / 60);
    EXPECT_NEAR(when[std::pair(3, 0)], 0.4, 1.5 / 60);
    EXPECT_FALSE(when.contains(std::pair(4, 1)));
    EXPECT_FALSE(when.contains(std::pair(0, 2)));
    EXPECT_FALSE(when.contains(std::pair(0, 3)));
    EXPECT_TRUE(At(3, 1)->GetMine()->houseScript->powered);
}

// The type 2 tower at (2, 1) lists (1, 1) first, and that tile holds a mine that is off. For a
// player's tower the spread would end there; here (3, 1), (0, 1) and (4, 1) are powered as well.
TEST_F(BoardTest, PrePlacedTowersPowerAtOnceAndIgnoreTheMineRule) {
    ASSERT_TRUE(LoadText(LevelText(R"(". . . . .", ". . . . .", ". . E . .", ". . . . .")",
                                   R"({"kind": "tower", "at": [2, 1], "type": 2},
                                      {"kind": "mine", "at": [1, 1], "pattern": [[0, 1]]},
                                      {"kind": "tower", "at": [4, 3], "type": 3})")));
    // Right after the board build, before any further frame.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{1, 1}, {3, 1}, {0, 1}, {4, 1}})
        EXPECT_EQ(At(x, y)->powerLvl, 1) << x << "," << y;
    EXPECT_EQ(At(1, 0)->powerLvl, 1) << "the mine fired at once";
    auto* side = At(2, 1)->GetTower()->GetComponent<TowerScript>();
    EXPECT_TRUE(side->isAttachedToTile);
    EXPECT_FALSE(side->playerTower);
    auto* shifter = At(4, 3)->GetTower()->GetComponent<TowerScript>();
    EXPECT_FALSE(shifter->isAttachedToTile) << "pre-placed types above 2 stay idle";
    EXPECT_FALSE(shifter->playerTower);
}

// The swap has two steps: the crystal is destroyed between 0.08 and 0.10 s, and the water appears
// by 0.115 s, so for a moment the tile has no resource at all.
TEST_F(BoardTest, WaterReplacesACrystalAfterItsFadeAndKeepsWaterUntouched) {
    ASSERT_TRUE(LoadText(LevelText(R"(". . . . .", ". . . . .", "E W W . .", ". . . . .")")));
    Settle();
    Tile* energy = At(0, 1);
    Tile* water = At(2, 1);
    // Held as Refs because a Ref reads as empty once its object is destroyed, which the checks
    // below rely on.
    qv::Ref<qv::GameObject> crystal = energy->GetResource();
    qv::Ref<qv::GameObject> pool = water->GetResource();
    ASSERT_TRUE(crystal);
    ASSERT_EQ(crystal->tag, "EnergyField");
    Place(0, 1, 1); // arc on water: (0, 1), (1, 2), (2, 1)
    runner->StepFrame(qv::HeadlessRunner::kFrameStep); // the first tile's change comes next frame
    double t0 = qv::Time::time();
    EXPECT_EQ(energy->powerLvl, -1);
    // Steps of 1/240 s, about 4 ms, are fine enough to land inside the 15 ms between the last two
    // checks.
    auto runTo = [&](double t) {
        while (qv::Time::time() - t0 < t) runner->StepFrame(1.0f / 240);
    };
    runTo(0.08);
    EXPECT_TRUE(crystal) << "the crystal is still fading";
    runTo(0.10);
    EXPECT_FALSE(crystal);
    EXPECT_EQ(energy->GetResource(), nullptr);
    runTo(0.115);
    ASSERT_NE(energy->GetResource(), nullptr);
    EXPECT_EQ(energy->GetResource()->tag, "WaterField");
    Run(1.0);
    EXPECT_EQ(water->GetResource(), pool.get()) << "a tile keeps its resource when the level is the same";
}

TEST_F(BoardTest, BlockedTilesKeepTheirLevelButTheirPiecesStillHear) {
    ASSERT_TRUE(LoadText(LevelText(R"(". . . . .", ". . . . .", "E . . . .", ". . . . .")",
                                   R"({"kind": "rocks", "at": [1, 1]},
                                      {"kind": "toggleRocks", "at": [2, 1]},
                                      {"kind": "creep", "at": [3, 1]},
                                      {"kind": "house", "at": [3, 1], "needs": [1]})")));
    Settle();
    // Cleared so that the message looked for at the end must come from this tower and not from the
    // level's set-up.
    log->Clear();
    PlaceCustom(*this, At(0, 1), {{1, 0}, {2, 0}, {3, 0}});
    Run(1.0);
    EXPECT_EQ(At(1, 1)->powerLvl, 0) << "fixed rocks block";
    EXPECT_TRUE(At(1, 1)->resourceFlash) << "the flash still plays on the rock tile";
    EXPECT_EQ(At(2, 1)->powerLvl, 1) << "a switchable rock never blocks";
    EXPECT_EQ(At(3, 1)->powerLvl, 0) << "creep blocks";
    auto* house = At(3, 1)->GetHouse()->GetComponent<HouseScript>();
    EXPECT_EQ(house->currentResources, std::vector<int>{1}) << "the house on the creep tile counts it";
    EXPECT_TRUE(log->Contains("power change na zasob"));
}

// Covers a flash's whole life on one tile: none during set-up, one shared by later changes, and a
// new one after the old has gone.
TEST_F(BoardTest, NoFlashInTheFirstSecondThenOneFlashThatIsReplayed) {
    ASSERT_TRUE(LoadText(LevelText(kRow1Energy)));
    Tile* t = At(2, 2);
    t->PowerChange(nullptr, 1, false);
    EXPECT_FALSE(t->resourceFlash) << "the level's set-up is silent";
    Settle();
    t->PowerChange(nullptr, -1, false);
    ASSERT_TRUE(t->resourceFlash);
    qv::Ref<qv::GameObject> flash = t->resourceFlash;
    EXPECT_EQ(flash->name, "waterUpFlashEffect");
    EXPECT_EQ(flash->parent(), &t->gameObject());
    EXPECT_FLOAT_EQ(flash->transform().localPosition().y, 0.02f);
    Run(0.5);
    t->PowerChange(nullptr, 1, false);
    EXPECT_EQ(t->resourceFlash.get(), flash.get()) << "a live flash is replayed, not doubled";
    // 0.5 + 0.6 = 1.1 s since the flash was made. The replay at 0.5 s did not restart its age, or
    // it would still be alive here.
    Run(0.6);
    EXPECT_FALSE(flash) << "the flash destroys itself once older than a second";
    t->PowerChange(nullptr, 1, false);
    EXPECT_TRUE(t->resourceFlash);
}

// The same tile, with a tower on it, gets three changes in a row: energy is refused and leaves 0,
// water is taken, and a quiet energy change is taken too.
TEST_F(BoardTest, HouseBuildingEnergySkipsTowerTilesButWaterDoesNot) {
    ASSERT_TRUE(LoadText(LevelText(R"(". . . . .", ". . . . .", ". . . . .", ". . . . .")",
                                   R"({"kind": "tower", "at": [3, 3], "type": 4})",
                                   R"("isHouseBuildingLevel": true)")));
    Settle();
    Tile* t = At(3, 3);
    t->PowerChange(nullptr, 1, false);
    EXPECT_EQ(t->powerLvl, 0);
    t->PowerChange(nullptr, -1, false);
    EXPECT_EQ(t->powerLvl, -1);
    t->PowerChange(nullptr, 1, true);
    EXPECT_EQ(t->powerLvl, 1) << "a quiet restore is never refused";
}

// The tower at (0, 1) powers A at (1, 1), and A's pattern powers B at (2, 1), which records the
// link on both sides. B's pattern reaches back to A, but a second link would close a loop, so none
// is made.
TEST_F(BoardTest, MinesChainWithoutLinkingBack) {
    ASSERT_TRUE(LoadText(LevelText(kRow1Energy, R"({"kind": "mine", "at": [1, 1]},
                                                   {"kind": "mine", "at": [2, 1]})")));
    Settle();
    MineScript* a = At(1, 1)->GetMine();
    MineScript* b = At(2, 1)->GetMine();
    Place(0, 0, 1);
    Run(1.0);
    EXPECT_TRUE(a->houseScript->powered);
    EXPECT_TRUE(b->houseScript->powered);
    ASSERT_EQ(a->powers.size(), 1u);
    EXPECT_EQ(a->powers[0].get(), b);
    ASSERT_EQ(b->poweredBy.size(), 1u);
    EXPECT_EQ(b->poweredBy[0].get(), a);
    EXPECT_TRUE(a->poweredBy.empty()) << "B's pattern reached A, which already reaches B";
    EXPECT_TRUE(b->powers.empty());
    EXPECT_TRUE(a->Chained(b));
    EXPECT_FALSE(b->Chained(a));
    EXPECT_EQ(At(3, 1)->powerLvl, 1) << "B fired its own pattern";

    // A quiet restore switches A off with no effect...
    Run(1.2);
    // The flash must have expired by now; otherwise the check after the quiet change could not
    // tell a new flash from the old one.
    ASSERT_FALSE(At(1, 1)->resourceFlash);
    At(1, 1)->PowerChange(nullptr, 0, true);
    EXPECT_FALSE(a->houseScript->powered);
    EXPECT_FALSE(At(1, 1)->resourceFlash);
    // ...its links survive, so B's power no longer switches it on.
    b->towerScript->PowerUp();
    EXPECT_FALSE(a->houseScript->powered);
    // A quiet restore of a powered level switches it on again, without firing.
    At(1, 1)->PowerChange(nullptr, 1, true);
    EXPECT_TRUE(a->houseScript->powered);
}

// The links a to b to c are set by hand, with no power involved, so this tests the search alone.
// It follows powers forwards, and a mine does not count as chained to itself without a loop.
TEST_F(BoardTest, ChainedFollowsLinksDepthFirst) {
    ASSERT_TRUE(LoadText(LevelText(kRow1Energy, R"({"kind": "mine", "at": [1, 3]},
                                                   {"kind": "mine", "at": [2, 3]},
                                                   {"kind": "mine", "at": [3, 3]})")));
    MineScript* a = At(1, 3)->GetMine();
    MineScript* b = At(2, 3)->GetMine();
    MineScript* c = At(3, 3)->GetMine();
    a->powers.emplace_back(b);
    b->powers.emplace_back(c);
    EXPECT_TRUE(a->Chained(c));
    EXPECT_TRUE(b->Chained(c));
    EXPECT_FALSE(c->Chained(a));
    EXPECT_FALSE(a->Chained(a));
}

// The loud change counts 1 for the house. The two quiet ones move the tile to 0 and back to 1, and
// a second entry in the count would show that a restore had been counted.
TEST_F(BoardTest, QuietRestoresNeverTouchAHousesCount) {
    ASSERT_TRUE(LoadText(LevelText(kRow1Energy, R"({"kind": "house", "at": [4, 2], "needs": [1]})")));
    Settle();
    Tile* t = At(4, 2);
    t->PowerChange(nullptr, 1, false);
    auto* house = t->GetHouse()->GetComponent<HouseScript>();
    EXPECT_TRUE(house->powered);
    t->PowerChange(nullptr, 0, true);
    t->PowerChange(nullptr, 1, true);
    EXPECT_EQ(house->currentResources, std::vector<int>{1});
    EXPECT_EQ(t->powerLvl, 1);
}

// The tower is instantiated but not built, as the question is what it would reach from (0, 1). The
// crystal at (2, 1) is on the tower's own offset (2, 0) and on the mine's [1, 0], yet is listed
// once; the one at (0, 2) is on neither.
TEST_F(BoardTest, ReachTestFollowsMinesEvenWhenTheyAreOff) {
    ASSERT_TRUE(LoadText(LevelText(kRow1Energy, R"({"kind": "mine", "at": [1, 1], "pattern": [[1, 0]]},
                                                   {"kind": "enemyCrystal", "at": [2, 1]},
                                                   {"kind": "enemyCrystal", "at": [0, 2]})")));
    Settle();
    qv::GameObject* tower = qv::Object::Instantiate(*templates.towers[2]);
    auto* ts = tower->GetComponent<TowerScript>(); // side: (-1,0) (1,0) (-2,0) (2,0)
    std::vector<qv::GameObject*> rocks;
    Board()->WillPowerRocks(rocks, *At(0, 1), *ts);
    ASSERT_EQ(rocks.size(), 1u);
    // The list holds the pieces themselves, so the tile is found as the parent.
    EXPECT_EQ(rocks[0]->parent(), &At(2, 1)->gameObject());
}

} // namespace
