/*
 * Checks how the tray carries its boxes along numbered slots to the gate at slot 0 and what it
 * then offers on the button. Load with false leaves the boxes waiting from slot 5 up, for tests of
 * the state before the tray comes in. Once it is in, NextTower(false) moves the row one slot on
 * and PrevTower one slot back, after which ReturnTower must be called to offer the tower again.
 * Moves take engine time, so arrivals are read after stepping frames.
 */
#include "tests/game/controls/ControlsTestKit.h"

using TrayTest = ControlsTest;

TEST_F(TrayTest, ThreeTowersComeInAndTheFirstIsOfferedAfter325Seconds) {
    Load("controls_three.json", false);
    ASSERT_EQ(tray->allBoxes.size(), 25u);
    ASSERT_EQ(tray->boxes.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Box(i)->SlotId(), static_cast<int>(i) + 5);
        EXPECT_EQ(Box(i)->GetId(), static_cast<int>(i));
        EXPECT_EQ(Box(i)->tweenId, "TowerBoxTween" + std::to_string(i + 5));
        EXPECT_EQ(Box(i)->GetPrefab(), Tower(static_cast<int>(i)));
        // Slots 6 and 7 have no anchor of their own and clamp to the last one, so boxes 1 and 2
        // stand on top of box 0.
        EXPECT_EQ(Box(i)->transform().position(), tray->GetSlotPosition(5)) << "all wait on slot 5";
    }
    EXPECT_FALSE(tray->allBoxes[3]->gameObject().GetComponent<qv::SpriteRenderer>()->enabled());
    EXPECT_EQ(Box(1)->gameObject().GetComponent<qv::SpriteRenderer>()->sprite(), &sprites[1]);

    tray->NextTower(true);
    levelStart = engine->time.time;
    EXPECT_TRUE(log->Contains("NextTower True"));
    EXPECT_EQ(tray->moving, 1);
    RunTo(levelStart, 3.2);
    EXPECT_EQ(button->towerPrefab, nullptr);
    RunTo(levelStart, 3.3);
    EXPECT_EQ(button->towerPrefab, Tower(0));
    EXPECT_EQ(button->towerOrderId, 0);
    EXPECT_FALSE(button->locked);
    EXPECT_EQ(tray->moving, 0);
    RunTo(levelStart, 4);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Box(i)->SlotId(), static_cast<int>(i));
        EXPECT_EQ(Box(i)->transform().position(), tray->GetSlotPosition(static_cast<int>(i)));
    }
}

TEST_F(TrayTest, NextTowerRetiresTheGateBoxAndOffersTheNext) {
    Load("controls_three.json");
    BringFirstTower();
    log->Clear();
    const double t0 = engine->time.time;
    // Slot -1 lies outside the anchors, so box 0 only records it and keeps its place, while box 1
    // glides one slot in 0.35 s, between the two readings below.
    tray->NextTower(false);
    EXPECT_TRUE(log->Contains("Not moving to -1"));
    EXPECT_EQ(Box(0)->SlotId(), -1);
    RunTo(t0, 0.3);
    EXPECT_EQ(button->towerPrefab, Tower(0)) << "the next box is still gliding";
    RunTo(t0, 0.4);
    EXPECT_EQ(button->towerPrefab, Tower(1));
    EXPECT_EQ(button->towerOrderId, 1);
    EXPECT_EQ(Box(0)->transform().position(), tray->GetSlotPosition(0)) << "a used box stays put";
}

TEST_F(TrayTest, LoopingLevelCyclesItsTowersOverThePoolThenStops) {
    Load("controls_loop.json");
    ASSERT_EQ(tray->boxes.size(), 25u);
    for (size_t i = 0; i < 25; ++i) EXPECT_EQ(Box(i)->GetPrefab(), Tower(i % 2 == 0 ? 5 : 3)) << i;
    BringFirstTower();
    // Each turn runs 0.4 s, longer than the 0.35 s glide, so the next box has arrived when its
    // number is read. Turn 24 offers the last of the 25 boxes.
    for (int turn = 1; turn < 25; ++turn) {
        tray->NextTower(false);
        Run(0.4);
        ASSERT_EQ(button->towerOrderId, turn);
    }
    tray->NextTower(false);
    Run(1);
    for (size_t i = 0; i < 25; ++i) EXPECT_LT(Box(i)->SlotId(), 1) << i;
    EXPECT_EQ(button->towerOrderId, 24) << "nothing more is offered";
}

TEST_F(TrayTest, MissingTowerSlotsCloseUp) {
    Load("controls_gap.json");
    ASSERT_EQ(tray->boxes.size(), 2u);
    EXPECT_EQ(Box(0)->GetPrefab(), Tower(4));
    EXPECT_EQ(Box(1)->GetPrefab(), Tower(6));
}

TEST_F(TrayTest, PrevTowerBeforeTheTrayCameInDoesNothing) {
    Load("controls_three.json", false);
    // Marks the button with a tower the tray did not give, because a PrevTower that does act
    // empties the button at once, as the next test checks.
    button->SetTowerPrefab(Tower(2), 7, false);
    tray->PrevTower();
    Run(1);
    EXPECT_EQ(button->towerPrefab, Tower(2)) << "the button is not emptied";
    EXPECT_EQ(tray->moving, 0);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Box(i)->SlotId(), static_cast<int>(i) + 5);
}

TEST_F(TrayTest, PrevTowerStepsBackAndReturnTowerOffersTheGateBoxAgain) {
    Load("controls_three.json");
    BringFirstTower();
    tray->NextTower(false);
    Run(0.5);
    ASSERT_EQ(button->towerOrderId, 1);
    tray->PrevTower();
    EXPECT_EQ(tray->moving, -1);
    EXPECT_EQ(button->towerPrefab, nullptr);
    Run(0.5);
    EXPECT_EQ(Box(0)->SlotId(), 0);
    EXPECT_EQ(Box(1)->SlotId(), 1);
    EXPECT_EQ(Box(1)->transform().position(), tray->GetSlotPosition(1));
    EXPECT_EQ(button->towerPrefab, nullptr) << "nothing is offered until the tower is back";
    tray->ReturnTower();
    EXPECT_EQ(button->towerPrefab, Tower(0));
    EXPECT_EQ(button->towerOrderId, 0);
}

TEST_F(TrayTest, ReturnTowerWithNoBoxAtTheGateIsAnErrorAndChangesNothing) {
    Load("controls_three.json", false);
    tray->ReturnTower();
    EXPECT_TRUE(log->Contains("ReturnTower - failed! BUG?"));
    EXPECT_EQ(button->towerPrefab, nullptr);
    EXPECT_TRUE(button->locked);
}

TEST_F(TrayTest, SlotPositionsClampToTheAnchors) {
    struct Case { int slot, anchor; };
    for (Case c : {Case{-3, 0}, Case{0, 0}, Case{3, 3}, Case{5, 5}, Case{9, 5}})
        EXPECT_EQ(tray->GetSlotPosition(c.slot), tray->slots[static_cast<size_t>(c.anchor)]->transform().position())
            << c.slot;
}

TEST_F(TrayTest, BeltStepsAtMostOneFrameAFrameAndWrapsBothWays) {
    std::vector<qv::Sprite> frames(3);
    qv::GameObject* belt = qv::GameObject::Create("Belt");
    tray->beltRenderer = belt->AddComponent<qv::SpriteRenderer>();
    tray->beltFrames = {&frames[0], &frames[1], &frames[2]};
    tray->frameDuration = 0.1f;
    struct Case { int moving; float dt; int frames; int expected; };
    // A frame of 0.25 s spans two and a half durations but moves the belt by one picture: two
    // frames give 0, 1, 2 and four wrap round through 1, 2, 0 to 1. Three frames of 0.05 s add up
    // to one step, and one step back from 0 wraps to 2.
    for (Case c : {Case{1, 0.25f, 2, 2}, Case{1, 0.05f, 3, 1}, Case{1, 0.25f, 4, 1}, Case{-1, 0.25f, 1, 2},
                   Case{0, 0.25f, 3, 0}}) {
        tray->nextFrame = 0;
        tray->timer = 0;
        tray->moving = c.moving;
        for (int i = 0; i < c.frames; ++i) runner->StepFrame(c.dt);
        EXPECT_EQ(tray->nextFrame, c.expected) << c.moving << " " << c.dt << " x" << c.frames;
        // The standing case is left out, since the renderer may still hold the picture of the case
        // before.
        if (c.moving != 0) {
            EXPECT_EQ(tray->beltRenderer->sprite(), &frames[static_cast<size_t>(c.expected)]);
        }
    }
}

TEST_F(TrayTest, MovesOutsideTheVisibleSlotsAreOnlyRecorded) {
    Load("controls_three.json", false);
    TowerBox* box = Box(2);
    bool done = false;
    box->MoveToSlot(9, 0, [&](TowerBox&) { done = true; });
    Run(2);
    EXPECT_TRUE(log->Contains("Not moving to 9"));
    EXPECT_EQ(box->SlotId(), 9);
    EXPECT_FALSE(done);
    // The steps count from the recorded slot 9, not from anchor 5 where the box is seen: 9 to 3
    // takes 6 x 0.35 = 2.1 s, so with the delay it arrives at 2.6 s.
    box->MoveToSlot(3, 0.5f, [&](TowerBox&) { done = true; });
    const double t0 = engine->time.time;
    RunTo(t0, 0.5 + 0.35 * 6 - 0.05);
    EXPECT_FALSE(done) << "six steps of 0.35 s after the delay";
    RunTo(t0, 0.5 + 0.35 * 6 + 0.05);
    EXPECT_TRUE(done);
    EXPECT_EQ(box->transform().position(), tray->GetSlotPosition(3));
}
