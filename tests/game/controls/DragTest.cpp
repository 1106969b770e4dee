/*
 * Plays drags on the tower button with an injected mouse and checks what they leave on the
 * spawner, the button, the log and the board. Each test loads a level and waits for the first
 * tower at the gate, because the button stays locked until then. Unless the level moves the tower
 * by itself, a release ends in a landing or a flight back. Both take time, so the tests step the
 * engine on before they check the outcome.
 */
#include "tests/game/controls/ControlsTestKit.h"

using DragTest = ControlsTest;

// Cells of controls_three.json: (0,1) and (1,1) hold energy, (0,3) energy, (1,3) rocks,
// (2,1) an enemy crystal, (3,3) nothing.
TEST_F(DragTest, EveryRefusalReturnsTheTowerAndLeavesTheBoardAlone) {
    // drop is a world point, except that an x of -100 stands for the button itself; forceReturn
    // asks for the return through the button before the mouse is let go.
    struct Case {
        const char* name;
        qv::Vec3 drop;
        bool forceReturn;
        PlaceTower::Refusal refusal;
        const char* line; // logged for this refusal, or empty
    };
    using R = PlaceTower::Refusal;
    const Case cases[] = {
        {"R1 over the button", {-100, -100, 0}, false, R::OverInterface, ""},
        {"R2 off the board", {5, 2.5f, 0}, false, R::NoTile, ""},
        {"R3 tile without resource", Cell(3, 3), false, R::TileRefuses, ""},
        {"R3 blocked tile", Cell(1, 3), false, R::TileRefuses, ""},
        {"R3 forced return", Cell(0, 1), true, R::TileRefuses, ""},
        // The arc from (1,1) powers (0,1), (1,2) and (2,1), where the crystal stands.
        {"R4 crystal in reach", Cell(1, 1), false, R::EnemyCrystal, "Got rocks, cant build! 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load("controls_three.json");
        BringFirstTower();
        const std::vector<int> before = BoardState();
        // Drops what loading and the previous case logged, so that the refusal line and the zero
        // count of placings speak for this drop alone.
        log->Clear();
        MousePressButton();
        ASSERT_TRUE(TowerSpawnerPro::dragging) << testing::PrintToString(log->Texts());
        ASSERT_EQ(TowersIn(container), 1);
        EXPECT_TRUE(button->locked) << "picking closes the cover";
        if (c.drop.x == -100) {
            qv::Vec2 p = ButtonScreen();
            input().InjectMouseMove(p.x, p.y);
            Frame();
        } else {
            MouseTo(c.drop);
        }
        // The tile at (0,1) holds energy, so here the forced call gives the refusal, and the
        // release that follows must leave lastDrop as it is.
        if (c.forceReturn) button->PlaceTower(true);
        MouseRelease();
        EXPECT_STREQ(PlaceTower::Describe(spawner->lastDrop), PlaceTower::Describe(c.refusal));
        if (*c.line) {
            EXPECT_TRUE(log->Contains(c.line));
        }
        EXPECT_FALSE(TowerSpawnerPro::dragging);
        EXPECT_EQ(spawner->draggedTowerInstance, nullptr);
        EXPECT_FALSE(button->locked) << "the cover opens again at once";
        EXPECT_GT(gm->restartButtonLockTimer, 0.9f);
        Run(1.2);
        EXPECT_EQ(TowersIn(container), 0) << "the tower flew back and is gone";
        EXPECT_EQ(BoardState(), before);
        EXPECT_EQ(button->towerPrefab, Tower(0)) << "offered again";
        EXPECT_TRUE(button->ButtonComponent()->enabled());
        EXPECT_EQ(Count("Placed tower"), 0);
    }
}

TEST_F(DragTest, DropOnAFreeTileLandsBuildsAndSqueezes) {
    Load("controls_three.json");
    BringFirstTower();
    MousePressButton();
    MouseTo(Cell(0, 3));
    // Taken while the drag lasts, because draggedTowerInstance is emptied when a drag ends, as the
    // refusals above check.
    qv::GameObject* tower = spawner->draggedTowerInstance.get();
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(spawner->previouslyDraggedTile.get(), At(0, 3)) << "the tile below shows the preview";
    MouseRelease();
    const double t0 = engine->time.time;
    EXPECT_FALSE(TowerSpawnerPro::dragging);
    RunTo(t0, 0.18);
    EXPECT_EQ(Count("Placed tower"), 0);
    RunTo(t0, 0.22);
    EXPECT_EQ(Count("Placed tower"), 1);
    EXPECT_TRUE(At(0, 3)->HasTower());
    qv::Vec3 landing = At(0, 3)->transform().position();
    EXPECT_NEAR(tower->transform().position().y, landing.y - 0.05f, 1e-4);
    EXPECT_GT(tower->transform().localScale().x, 1.05f) << "landing squeeze";
    EXPECT_TRUE(button->locked) << "the cover stays closed until the next tower";
}

TEST_F(DragTest, PickingTwiceIsRefusedAndACancelWithNothingDraggedChangesNothing) {
    Load("controls_three.json");
    BringFirstTower();
    EXPECT_FALSE(spawner->ReturnTower());
    MousePressButton();
    spawner->PickTower(*button, Tower(0), 0);
    EXPECT_TRUE(log->Contains("Already dragging a tower tower_arc"));
    EXPECT_EQ(TowersIn(container), 1);
    // Ends the drag first, so that the next pick is refused for its missing template and not for a
    // tower already held.
    EXPECT_TRUE(spawner->ReturnTower());
    spawner->PickTower(*button, nullptr, 0);
    EXPECT_TRUE(log->Contains("Invalid tower prefab! none"));
}

TEST_F(DragTest, AnAutoMoveRefusedByItsTileStillSendsTheTowerBack) {
    Load("controls_auto.json");
    BringFirstTower();
    MousePressButton();
    EXPECT_TRUE(log->Contains("Found target tile for tower 0, x=3, y=3"));
    MouseRelease();
    EXPECT_TRUE(spawner->autoMove) << "releasing during the auto-move does nothing";
    EXPECT_FALSE(spawner->ReturnTower()) << "a cancel waits for the auto-move";
    // The auto-move tries its tile within these 1.6 s; the further 1.2 s below let the refused
    // tower fly back.
    Run(1.6);
    EXPECT_STREQ(PlaceTower::Describe(spawner->lastDrop), PlaceTower::Describe(PlaceTower::Refusal::TileRefuses));
    EXPECT_FALSE(spawner->autoMove);
    Run(1.2);
    EXPECT_EQ(TowersIn(container), 0);
    EXPECT_EQ(button->towerPrefab, Tower(0));
}
