#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/ui/UiImage.h"
#include "game/board/BuildMarker.h"
#include "game/board/RocketScript.h"
#include "game/board/StrawberryScript.h"
#include "game/board/ToggleRocks.h"
#include "game/board/WarpScript.h"
#include "game/board/WarpSwitch.h"
#include "game/controls/TowerSpawnerPro.h"
#include "game/level/HouseBuildingManager.h"
#include "game/level/HouseGoalScript.h"
#include "tests/game/board/BoardTestKit.h"

namespace {

class SpecialPiecesScene : public BoardTest {
public:
    ToggleRocks* RockAt(int x, int y) { return At(x, y)->gameObject().GetComponentInChildren<ToggleRocks>(); }
    static bool AnimatorOn(ToggleRocks& rock) { return rock.gameObject().GetComponent<qv::Animator>()->GetBool("on"); }
    int MarkerState(int x, int y) { return At(x, y)->buildMarker->canBuildAnimator->GetInteger("state"); }
};

// A flip changes the rock's tag (what the tile counts as) at once and its look after the delay:
// 0.7 s after a turn, 1/15 s after an undo.
TEST_F(SpecialPiecesScene, RockTagFlipsAtOnceAndItsLookAfterTheDelay) {
    ASSERT_TRUE(LoadText(LevelText(R"(". . . . .", ". . . . .", "E E . . .", ". . . . .")",
                                   R"({"kind": "toggleRocks", "at": [1, 1], "blocking": true})")));
    Settle();
    ToggleRocks* rock = RockAt(1, 1);
    ASSERT_NE(rock, nullptr);
    ASSERT_TRUE(At(1, 1)->IsBlocked());

    struct Step {
        float delay;
        bool blocking;
    };
    for (const Step step : {Step{0.7f, false}, Step{1.0f / 15.0f, true}}) {
        const double t0 = engine->time.time;
        Board()->ToggleRocks(step.delay);
        EXPECT_EQ(At(1, 1)->IsBlocked(), step.blocking) << "the tile counts in its new state at once";
        EXPECT_EQ(rock->areBlocking, !step.blocking);
        EXPECT_EQ(AnimatorOn(*rock), !step.blocking) << "the look waits";
        RunTo(t0, step.delay - 0.02);
        EXPECT_EQ(AnimatorOn(*rock), !step.blocking);
        RunTo(t0, step.delay + 0.02);
        EXPECT_EQ(rock->areBlocking, step.blocking);
        EXPECT_EQ(AnimatorOn(*rock), step.blocking) << "after " << step.delay << " s";
        EXPECT_EQ(rock->gameObject().tag, step.blocking ? "Blocker" : "Untagged");
    }
}

// While a tower is held over the board, the rock's tile shows whether it takes the tower now.
TEST_F(SpecialPiecesScene, BuildMarkersFollowTheRocksUnderADraggedTower) {
    ASSERT_TRUE(LoadText(LevelText(R"(". . . . .", ". . . . .", "E E . . .", ". . . . .")",
                                   R"({"kind": "toggleRocks", "at": [1, 1], "blocking": true})")));
    Settle();
    Board()->StartBuilding();
    EXPECT_EQ(MarkerState(1, 1), BuildMarker::CAN_BUILD_OFF);
    TowerSpawnerPro::dragging = true;
    Board()->ToggleRocks(0);
    EXPECT_EQ(MarkerState(1, 1), BuildMarker::CAN_BUILD_ALLOW) << "the sunk rock's tile takes the tower";
    Board()->ToggleRocks(0);
    EXPECT_EQ(MarkerState(1, 1), BuildMarker::CAN_BUILD_OFF);
    TowerSpawnerPro::dragging = false;
    Board()->ToggleRocks(0);
    EXPECT_EQ(MarkerState(1, 1), BuildMarker::CAN_BUILD_OFF) << "no drag, no marker";
}

// Two minutes on the level turn the strawberry bad; a tower built on it still takes it.
TEST_F(SpecialPiecesScene, StrawberryGoesBadAfterTwoMinutesAndIsStillCollected) {
    ASSERT_TRUE(LoadText(LevelText(R"(". . . . .", ". . . . .", ". . . . .", "E . . . .")",
                                   R"({"kind": "strawberry", "at": [0, 0]}, {"kind": "house", "at": [4, 3], "needs": [1]})")));
    Settle();
    StrawberryScript* berry = At(0, 0)->gameObject().GetComponentInChildren<StrawberryScript>();
    ASSERT_NE(berry, nullptr);
    gm->timeOnLevel = 119;
    Run(0.1);
    EXPECT_FALSE(berry->isBroken);
    gm->timeOnLevel = 120.5;
    Run(0.1);
    EXPECT_TRUE(berry->isBroken);
    EXPECT_TRUE(berry->gameObject().GetComponent<qv::Animator>()->GetBool("broken"));
    Place(0, 0, 0);
    EXPECT_TRUE(berry->gotMe);
    Run(3.0);
    EXPECT_EQ(At(0, 0)->gameObject().GetComponentInChildren<StrawberryScript>(), nullptr) << "gone 2.7 s after";
}

// The warp opens the first time its switch is powered and never again: power arriving later
// finds the warp, not a second switch.
TEST_F(SpecialPiecesScene, WarpSwitchOpensOnlyTheFirstTime) {
    ASSERT_TRUE(LoadText(LevelText(R"(". . . . .", ". . . . .", ". . E . .", ". E . . .")",
                                   R"({"kind": "warpSwitch", "at": [1, 1], "number": 3, "forceEnabled": true})",
                                   R"("towers": [0, 0])")));
    Settle();
    WarpSwitch* sw = At(1, 1)->gameObject().GetComponentInChildren<WarpSwitch>();
    ASSERT_NE(sw, nullptr);
    ASSERT_TRUE(sw->gameObject().activeSelf());
    Place(0, 2, 1);
    Run(1.0);
    EXPECT_TRUE(sw->activated);
    EXPECT_FALSE(sw->gameObject().activeSelf());
    std::vector<WarpScript*> warps = At(1, 1)->gameObject().GetComponentsInChildren<WarpScript>();
    ASSERT_EQ(warps.size(), 1u);
    EXPECT_EQ(warps[0]->warpZoneNumber, 3);
    EXPECT_TRUE(At(1, 1)->CanBuild()) << "a warp always takes a tower";
    Place(0, 1, 0);
    Run(1.0);
    EXPECT_EQ(At(1, 1)->gameObject().GetComponentsInChildren<WarpScript>().size(), 1u);
}

// The goal panel: goals (3, 1) are met by houses of levels 1 and 4; a goal flashes only when it
// turns met, and goes dark when an undo takes its house away.
TEST_F(SpecialPiecesScene, GoalPanelLightsGoalsOnTheirTransitionOnly) {
    qv::GameObject* panelObject = engine->System<qv::ContentLibrary>().Instantiate("controls/goal_panel");
    ASSERT_NE(panelObject, nullptr);
    houseBuildingManager* panel = panelObject->GetComponent<houseBuildingManager>();
    ASSERT_NE(panel, nullptr);
    ASSERT_GE(panel->houseGoals.size(), 2u);
    panel->PassGoals({3, 1});
    HouseGoalScript& three = *panel->houseGoals[0];
    HouseGoalScript& one = *panel->houseGoals[1];
    EXPECT_TRUE(three.gameObject().activeSelf());
    EXPECT_TRUE(three.house3Sprite->activeSelf());
    EXPECT_FALSE(three.house1Sprite->activeSelf());
    EXPECT_TRUE(one.house1Sprite->activeSelf());
    EXPECT_FALSE(panel->houseGoals[2]->gameObject().activeSelf()) << "only as many icons as goals";

    auto flash = [](HouseGoalScript& icon) { return icon.whiteOverlay->GetComponent<qv::UiImage>()->color().a; };
    EXPECT_FALSE(panel->UpdateGoalStatus({1}));
    EXPECT_FALSE(three.successSprite->activeSelf());
    EXPECT_TRUE(one.successSprite->activeSelf());
    Run(0.05);
    EXPECT_NEAR(flash(one), 1.0f, 1e-3) << "held white for 0.1 s";
    Run(1.0);
    EXPECT_NEAR(flash(one), 0.0f, 1e-3);

    EXPECT_TRUE(panel->UpdateGoalStatus({1, 4}));
    EXPECT_TRUE(three.successSprite->activeSelf());
    Run(0.05);
    EXPECT_NEAR(flash(three), 1.0f, 1e-3);
    EXPECT_NEAR(flash(one), 0.0f, 1e-3) << "a goal met before flashes no second time";

    EXPECT_FALSE(panel->UpdateGoalStatus({4}));
    EXPECT_FALSE(one.successSprite->activeSelf()) << "the undone house's goal goes dark";
    EXPECT_TRUE(three.successSprite->activeSelf());

    panel->PassGoals({});
    EXPECT_TRUE(panel->UpdateGoalStatus({})) << "no goals: always met";
    EXPECT_FALSE(three.gameObject().activeSelf());
}

} // namespace

namespace {

// The level's rocket is built from its own template: it stands with its shadow and no flame,
// and when it takes off the exhaust fires and the shadow goes.
TEST_F(SpecialPiecesScene, TheRocketFiresItsExhaustAndLosesItsShadowWhenPowered) {
    ASSERT_TRUE(LoadText(LevelText(R"(". . . . .", ". . . . .", ". . E . .", ". . . . .")",
                                   R"({"kind": "house", "at": [2, 2], "needs": [1], "rocket": true})")));
    Settle();
    RocketScript* rocket = At(2, 2)->gameObject().GetComponentInChildren<RocketScript>();
    ASSERT_NE(rocket, nullptr);
    ASSERT_TRUE(rocket->exhaust && rocket->shadow) << "the template names both";
    EXPECT_EQ(rocket->gameObject().tag, "House");
    EXPECT_FALSE(rocket->exhaust->activeSelf());
    EXPECT_TRUE(rocket->shadow->activeSelf());
    rocket->Power();
    EXPECT_TRUE(rocket->exhaust->activeSelf());
    EXPECT_FALSE(rocket->shadow->activeSelf());
}

} // namespace
