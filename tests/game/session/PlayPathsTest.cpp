#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "game/controls/EventTriggerProxy.h"
#include "game/controls/TowerSpawnerPro.h"
#include "tests/game/session/GameSessionKit.h"

// Paths of play that a player meets and that nothing else walks: the restart hint, a board
// with no houses, the drag tutorial's ghost, a tower taken back by an undo, and the tower
// gate's cover.

namespace {

std::string Level(const std::string& name) { return std::string(QUORVANE_TEST_DATA) + "/levels/" + name; }

TEST(PlayPathsTest, TheRestartHintShowsOnceTheTrayIsEmptyAndGoesWithTheUndo) {
    // One arc tower; its tile powers nothing of the house's.
    GameSession game({.levelFile = Level("no_houses.json")});
    ASSERT_TRUE(game.opened());
    qv::GameObject* hint = game.gm().restartFlareFx.get();
    ASSERT_TRUE(hint);
    EXPECT_FALSE(hint->activeSelf()) << "not while a tower is offered";
    game.Play("place 2 1");
    EXPECT_TRUE(hint->activeSelf()) << "the last tower is built and the level is not won";
    game.Play("undo");
    EXPECT_FALSE(hint->activeSelf()) << "the tower is back in the tray";
}

TEST(PlayPathsTest, ALevelWithNoHousesIsNeverWon) {
    GameSession game({.levelFile = Level("no_houses.json")});
    ASSERT_TRUE(game.opened());
    game.Play("place 2 1; wait 10");
    EXPECT_EQ(game.gm().buildTowers.size(), 1u);
    EXPECT_FALSE(game.gm().tintShown);
    EXPECT_FALSE(game.gm().allPowered);
    EXPECT_EQ(game.Scene(), "NOHOUSES");
}

TEST(PlayPathsTest, TheDragTutorialGhostAppearsOnTheFirstLevelAfterFiveSecondsAndGoesWithThePress) {
    // The game's levels with a catalogue that names a drag-tutorial ghost.
    GameSession game({.scene = "LVL0", .catalogue = std::string(QUORVANE_TEST_DATA) + "/session/catalogue.json"});
    ASSERT_TRUE(game.opened());
    qv::GameObject* ghost = game.gm().towerDragTutorialInstance.get();
    ASSERT_TRUE(ghost) << "the first level makes the ghost";
    game.Wait(4.9 - game.gm().timeOnLevel);
    EXPECT_FALSE(ghost->activeSelf()) << "hidden for the first five seconds";
    game.Wait(0.2);
    EXPECT_TRUE(ghost->activeSelf()) << "shown after five seconds";
    // The first press on the tower button takes it away for good.
    game.Play("place 2 1");
    EXPECT_FALSE(game.gm().towerDragTutorialInstance);
}

TEST(PlayPathsTest, TheDragTutorialGhostIsOnlyOnTheFirstLevel) {
    GameSession game({.scene = "LVL1", .catalogue = std::string(QUORVANE_TEST_DATA) + "/session/catalogue.json"});
    ASSERT_TRUE(game.opened());
    game.Wait(6);
    EXPECT_FALSE(game.gm().towerDragTutorialInstance);
}

TEST(PlayPathsTest, AnUndoneTowerExplodesSqueezesAndFliesBackToTheGate) {
    GameSession game({.scene = "LVL1"});
    ASSERT_TRUE(game.opened());
    game.Play("place 2 0");
    ASSERT_EQ(game.gm().buildTowers.size(), 1u);
    qv::GameObject* tower = game.gm().buildTowers.back().tower.get();
    ASSERT_TRUE(tower);
    qv::Ref<qv::GameObject> towerRef(tower);
    const qv::Vec3 onTile = tower->transform().position();
    const size_t explosionsBefore = game.Count("explosion");

    game.sim().ClickOn(game.gm().restartButton->gameObject(), 0, /*settle=*/false);
    game.Wait(0.1);
    ASSERT_TRUE(towerRef) << "the tower is still on its way";
    EXPECT_EQ(game.Count("explosion"), explosionsBefore + 1) << "an explosion where the tower stood";
    const qv::Vec3 scale = towerRef->transform().localScale();
    EXPECT_TRUE(std::abs(scale.x - 1) > 0.01f || std::abs(scale.y - 1) > 0.01f) << "the tower squeezes";
    const qv::Vec3 gate = game.gm().towerButton->transform().position();
    const qv::Vec3 midway = towerRef->transform().position();
    EXPECT_LT(std::hypot(midway.x - gate.x, midway.y - gate.y), std::hypot(onTile.x - gate.x, onTile.y - gate.y))
        << "it flies towards the gate";

    game.Wait(0.4);
    EXPECT_FALSE(towerRef) << "the tower is gone once it reached the gate";
    EXPECT_TRUE(game.gm().buildTowers.empty());
    game.sim().Settle();
    EXPECT_EQ(TowerSpawnerPro::TowerTypeOf(game.gm().towerButton->towerPrefab), 0) << "and is offered again";
    EXPECT_FALSE(game.gm().towerButton->locked);
}

TEST(PlayPathsTest, TheGateCoverFliesOffForAnOfferedTowerAndClosesWhenItIsTaken) {
    GameSession game({.scene = "LVL0"});
    ASSERT_TRUE(game.opened());
    EventTriggerProxy& button = *game.gm().towerButton;
    qv::SpriteRenderer& cover = *button.gateSpriteFilled;
    const qv::Vec3 closed = button.gateSpritePos;
    // Unlocked: the cover hops, falls 5 below and 1.5 aside, turns by 25 degrees and fades.
    game.Wait(2);
    qv::Vec3 away = cover.transform().position();
    EXPECT_NEAR(away.x, closed.x + 1.5f, 0.01f);
    EXPECT_NEAR(away.y, closed.y - 5, 0.01f);
    EXPECT_NEAR(std::remainder(cover.transform().eulerAngles().z, 360.0f), -25, 0.1f);
    EXPECT_NEAR(cover.color().a, 0, 0.01f);
    // Taking the level's only tower locks the gate: the cover is back, whole and upright.
    game.Play("place 2 1");
    qv::Vec3 back = cover.transform().position();
    EXPECT_NEAR(back.x, closed.x, 0.001f);
    EXPECT_NEAR(back.y, closed.y, 0.001f);
    EXPECT_NEAR(std::remainder(cover.transform().eulerAngles().z, 360.0f), 0, 0.1f);
    EXPECT_NEAR(cover.color().a, 1, 0.001f);
    EXPECT_TRUE(button.locked);
}

} // namespace

namespace {

TEST(PlayPathsTest, ADropWithNothingInHandOrOfAnotherTowerIsRefusedWithAWarning) {
    GameSession game({.scene = "LVL1"});
    ASSERT_TRUE(game.opened());
    TowerSpawnerPro& drag = *game.gm().towerspawner;
    EventTriggerProxy& button = *game.gm().towerButton;
    const qv::ObjectTemplate* offered = button.towerPrefab;
    ASSERT_TRUE(offered);
    const qv::ObjectTemplate* other = drag.towerPrefabs.at(3).get();
    ASSERT_NE(other, offered);

    // Nothing is in hand: the drop is refused and the offer stays.
    drag.PlaceTower(button, offered, false);
    EXPECT_TRUE(game.Logged("Nothing to place"));
    drag.PlaceOrReturnTower(false);
    EXPECT_EQ(game.LoggedCount("Nothing to place"), 2u);
    EXPECT_TRUE(game.gm().buildTowers.empty());
    EXPECT_FALSE(button.locked);

    // In hand is the offered tower; a drop of another is refused and leaves it in hand.
    drag.PickTower(button, offered, 0);
    ASSERT_TRUE(drag.draggedTowerInstance);
    drag.PlaceTower(button, other, false);
    EXPECT_TRUE(game.Logged("Invalid tower to place " + other->name + ", expected " + offered->name));
    EXPECT_TRUE(drag.draggedTowerInstance) << "still in hand";
    EXPECT_TRUE(game.gm().buildTowers.empty());
    EXPECT_TRUE(drag.ReturnTower());
    game.sim().Settle();
    EXPECT_FALSE(button.locked) << "the tower is offered again";
}

} // namespace
