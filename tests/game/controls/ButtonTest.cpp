/*
 * Drives the tower button through picking, locking, dragging and releasing, with a mouse in one
 * fixture and with touches in the other. Most tests load a level and bring the first tower before
 * acting, then judge the outcome by the button's state, the log and the number of placements.
 */
#include "tests/game/controls/ControlsTestKit.h"

using ButtonTest = ControlsTest;
using ButtonTouchTest = ControlsTouchTest;

TEST_F(ButtonTest, LockTimersRefuseAPick) {
    struct Case { float restart, build; };
    // Each pass sets one timer and leaves the other at 0, so either alone is shown to refuse the
    // pick.
    for (Case c : {Case{0.5f, 0}, Case{0, 0.5f}}) {
        Load("controls_three.json");
        BringFirstTower();
        log->Clear();
        gm->restartButtonLockTimer = c.restart;
        gm->buildTowerButtonLockTime = c.build;
        EXPECT_FALSE(button->PickTower(nullptr));
        EXPECT_TRUE(log->Contains("naciskasz a wieze zakolejkowane wracaja"));
        EXPECT_FALSE(TowerSpawnerPro::dragging);
        gm->restartButtonLockTimer = gm->buildTowerButtonLockTime = 0;
    }
}

TEST_F(ButtonTest, ClosedCoverAndSwitchedOffButtonRefuseAPick) {
    Load("controls_three.json", false);
    EXPECT_FALSE(button->PickTower(nullptr));
    EXPECT_TRUE(log->Contains("Cant pick tower, locked"));
    // With a tower set and the cover unlocked, the disabled button component is the reason left to
    // refuse, hence the different message.
    button->SetTowerPrefab(Tower(0), 0, false);
    button->Unlock();
    button->ButtonComponent()->SetEnabled(false);
    EXPECT_FALSE(button->PickTower(nullptr));
    EXPECT_TRUE(log->Contains("Cant pick tower, button not enabled"));
}

TEST_F(ButtonTest, LockAndUnlockTwiceDoNothingTheSecondTime) {
    Load("controls_three.json");
    BringFirstTower();
    EXPECT_EQ(Count("Unlock"), 1);
    button->Unlock();
    EXPECT_EQ(Count("Unlock"), 1);
    button->Lock();
    qv::Vec3 rest = button->gateSpriteFilled->transform().position();
    EXPECT_EQ(rest, button->gateSpritePos);
    // Lets the squeeze get under way, so that a restart by the second Lock would show as a jump in
    // scale.
    Run(0.1);
    qv::Vec3 squeezed = button->gateSpriteFilled->transform().localScale();
    button->Lock();
    EXPECT_EQ(button->gateSpriteFilled->transform().localScale(), squeezed) << "no second squeeze restart";
}

TEST_F(ButtonTest, ReleaseOnADesktopPlacesAtOnce) {
    Load("controls_three.json");
    BringFirstTower();
    MousePressButton();
    MouseTo(Cell(0, 3));
    MouseRelease();
    EXPECT_EQ(Count("PlaceOrReturnTower"), 1);
    // drop marks a release waiting for confirmation; the mouse release leaves it false and the
    // tower is already placed.
    EXPECT_FALSE(button->drop);
}

TEST_F(ButtonTest, AtMostTenShakesALevelThenTheFlareStaysHidden) {
    Load("controls_three.json");
    BringFirstTower();
    EXPECT_TRUE(button->flareObject->activeSelf());
    Run(2.8 * 12);
    EXPECT_EQ(button->repeatToDisable, 0);
    EXPECT_FALSE(button->flareObject->activeSelf());
}

TEST_F(ButtonTouchTest, LiftedFingerDropsAfterTheConfirmationTime) {
    Load("controls_three.json");
    BringFirstTower();
    TouchButton();
    ASSERT_TRUE(TowerSpawnerPro::dragging) << testing::PrintToString(log->Texts());
    TouchMove(Cell(0, 3));
    TouchLift(Cell(0, 3));
    EXPECT_TRUE(button->drop);
    // Both checks are timed from the lift, which brackets the confirmation time between 0.15 and
    // 0.25 seconds.
    const double t0 = engine->time.time;
    RunTo(t0, 0.15);
    EXPECT_EQ(Count("PlaceOrReturnTower"), 0);
    RunTo(t0, 0.25);
    EXPECT_EQ(Count("PlaceOrReturnTower"), 1);
}

TEST_F(ButtonTouchTest, TouchingAgainNearTheLiftPointContinuesFarConfirmsAtTheNewPoint) {
    // The second touch differs from the lift point in x alone, so away is the distance: 0.3
    // resumes the drag, 0.6 places the tower.
    struct Case { float away; bool placed; };
    for (Case c : {Case{0.3f, false}, Case{0.6f, true}}) {
        SCOPED_TRACE(c.away);
        Load("controls_three.json");
        BringFirstTower();
        log->Clear();
        TouchButton();
        qv::Vec3 lift = Cell(0, 3);
        // The tower hangs 0.25 above the finger.
        lift.y -= TowerSpawnerPro::towerOffset->y;
        TouchMove(lift);
        TouchLift(lift);
        ASSERT_TRUE(button->drop);
        qv::Vec3 again{lift.x + c.away, lift.y, 0};
        input().InjectTouch(2, qv::TouchPhase::Began, ScreenOf(again));
        Frame();
        EXPECT_EQ(Count("PlaceOrReturnTower"), c.placed ? 1 : 0);
        // Either way the pending drop is cleared: a near touch turns it back into a drag, a far
        // one settles it at once.
        EXPECT_EQ(button->drag, !c.placed);
        EXPECT_FALSE(button->drop);
        input().InjectTouch(2, qv::TouchPhase::Ended, ScreenOf(again));
        // Outlasts the confirmation time, so the near case can finish its new drop before the next
        // pass loads the level.
        Run(1.5);
    }
}

TEST_F(ButtonTouchTest, TouchDevicesHoldTheTowerAboveTheFinger) {
    // No level is loaded here, so the offset must already be set once the fixture is up.
    EXPECT_FLOAT_EQ(TowerSpawnerPro::towerOffset->y, 0.25f);
}
