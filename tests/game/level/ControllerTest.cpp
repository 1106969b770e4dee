/*
 * Checks the level controller by its visible effects: turn order, camera shake, preparation of a
 * new level, the win test, a duplicate controller, the rate prompt countdown and the two restart
 * gestures. Apart from the rate prompt test, each runs on the LevelTest fixture: it loads a small
 * level file, usually waits until a tower is offered, then acts through the fixture's moves or
 * sets the controller's fields by hand. Frames are stepped explicitly, and the outcome is read
 * from fields and from the captured log. Loading another level within a test makes the controller
 * prepare again, which several tests rely on.
 */
#include <cmath>

#include "game/board/Worm.h"
#include "tests/game/level/LevelTestKit.h"

namespace {

// A turn subscriber that is no worm (as creep is), writing its name into a shared list.
class TestCreep : public qv::Component {
public:
    std::string label;
    // The list belongs to the test. It must be set before the first turn, because the handlers use
    // it without a null check.
    std::vector<std::string>* calls = nullptr;
    // The handlers read label and calls when the event fires, not when they subscribe. The
    // operation name given with the object is the key that Remove needs later.
    void Subscribe(GameManager& gm) {
        gm.onNextTurn.Add(*this, "OnNextTurn", [this](int32_t t) { calls->push_back(label + " next " + std::to_string(t)); });
        gm.onUndoTurn.Add(*this, "OnUndoTurn", [this](int32_t t) { calls->push_back(label + " undo " + std::to_string(t)); });
    }
};

// The label is copied into each handler, so a temporary will do, but calls is held by reference
// and must outlive every turn played. Passing the worm itself as the subscriber is what lets its
// turnOrder count.
void SubscribeWorm(GameManager& gm, Worm& worm, std::vector<std::string>& calls, const std::string& label) {
    gm.onNextTurn.Add(worm, "OnNextTurn", [&calls, label](int32_t t) { calls.push_back(label + " next " + std::to_string(t)); });
    gm.onUndoTurn.Add(worm, "OnUndoTurn", [&calls, label](int32_t t) { calls.push_back(label + " undo " + std::to_string(t)); });
}

} // namespace

// Creep acts before worms, creeps in the order they subscribed, worms by ascending turnOrder;
// an undo goes in the same order with the same turn number.
TEST_F(LevelTest, SubscribersActCreepFirstThenWormsByTurnOrder) {
    Load("level_turns.json");
    std::vector<std::string> calls;
    auto makeWorm = [&](int order) {
        Worm* w = qv::GameObject::Create("worm" + std::to_string(order))->AddComponent<Worm>();
        w->turnOrder = order;
        return w;
    };
    auto makeCreep = [&](const std::string& label) {
        TestCreep* c = qv::GameObject::Create(label)->AddComponent<TestCreep>();
        c->label = label;
        c->calls = &calls;
        return c;
    };
    // Worm 2 comes before worm 1 and the creeps are mixed in, so subscription order (worm2,
    // creepA, worm1, creepB) differs from the expected order and cannot pass for it.
    Worm* worm2 = makeWorm(2);
    Worm* worm1 = makeWorm(1);
    SubscribeWorm(*gm, *worm2, calls, "worm2");
    makeCreep("creepA")->Subscribe(*gm);
    SubscribeWorm(*gm, *worm1, calls, "worm1");
    TestCreep* creepB = makeCreep("creepB");
    creepB->Subscribe(*gm);

    // Subscribers get the number of the turn being played, 0, and turnId reads 1 afterwards. The
    // undo hands out 0 again and leaves turnId at 0.
    gm->NextTurn();
    EXPECT_EQ(calls, (std::vector<std::string>{"creepA next 0", "creepB next 0", "worm1 next 0", "worm2 next 0"}));
    EXPECT_EQ(gm->turnId, 1);
    calls.clear();
    gm->UndoTurn();
    EXPECT_EQ(calls, (std::vector<std::string>{"creepA undo 0", "creepB undo 0", "worm1 undo 0", "worm2 undo 0"}));
    EXPECT_EQ(gm->turnId, 0);
    EXPECT_TRUE(log->Contains("Next turn 0"));
    EXPECT_TRUE(log->Contains("Undo turn 0"));

    // Removing takes out that (object, operation) pair only; a destroyed subscriber is skipped.
    EXPECT_TRUE(gm->onNextTurn.Remove(*creepB, "OnNextTurn"));
    EXPECT_FALSE(gm->onNextTurn.Remove(*creepB, "OnNextTurn"));
    // No frame runs between this and the next turn, so the event list meets the destroyed worm
    // straight away.
    qv::Object::DestroyImmediate(&worm1->gameObject());
    calls.clear();
    gm->NextTurn();
    EXPECT_EQ(calls, (std::vector<std::string>{"creepA next 0", "worm2 next 0"}));
    calls.clear();
    gm->UndoTurn();
    // creepB is back because only its OnNextTurn entry was removed; its undo entry still stands.
    // worm1 stays absent, as its object is gone.
    EXPECT_EQ(calls, (std::vector<std::string>{"creepA undo 0", "creepB undo 0", "worm2 undo 0"}));
}

// After ScreenShake(0.08) the camera is offset by 0.052, 0.0338, 0.02197, 0.01428 and 0.00928
// in x and y, and is back at the origin in the 6th frame.
TEST_F(LevelTest, CameraShakeDecaysAndReturnsToTheOrigin) {
    Load("level_turns.json");
    Frame();
    EXPECT_EQ(camera->transform().position().x, 0);
    gm->ScreenShake(0.08f);
    // Each offset is 0.65 of the one before, starting from 0.08 * 0.65 = 0.052. A sixth step would
    // give about 0.006, but the shake has been cut to zero by then.
    const std::vector<float> expected = {0.052f, 0.0338f, 0.02197f, 0.014281f, 0.0092827f, 0};
    for (size_t i = 0; i < expected.size(); ++i) {
        Frame();
        qv::Vec3 p = camera->transform().position();
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        // Only the size is compared, so the shake may go either way; the next check ties y to the
        // same signed value.
        EXPECT_NEAR(std::fabs(p.x), expected[i], 1e-5);
        EXPECT_FLOAT_EQ(p.x, p.y);
        EXPECT_FLOAT_EQ(p.z, -10) << "the depth is kept";
    }
    // shakePower is static, so anything left in it would outlast this controller and reach later
    // tests.
    EXPECT_EQ(GameManager::shakePower, 0);
}

// Preparing a level leaves nothing of the one before: no turn of it plays later, its history,
// towers, counters and locks are gone, and the new board and houses are the ones used.
TEST_F(LevelTest, PreparationResetsEverythingOfTheLevelLeft) {
    Load("level_turns.json");
    ASSERT_TRUE(WaitForTower());
    ASSERT_TRUE(Build(0, 3));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(WaitForTower());
    ASSERT_TRUE(Build(1, 0));
    // There is deliberately no Settle after the second tower: its turn must still be pending when
    // the next level loads.
    ASSERT_TRUE(gm->nextTurnRoutine) << "the second turn has not played yet";
    // These values are all set to the opposite of what a prepared level shows, so the checks after
    // the load cannot pass on untouched fields.
    gm->restartUsed = true;
    gm->checkedHousesAndCameTrue = true;
    gm->tintShown = true;
    GameManager::canDoActions = false;
    GameManager::strawberryGot = 1;
    // Load overwrites board, and a raw pointer could not tell that the old one was destroyed; the
    // Ref turns false when it is.
    qv::Ref<Tileset> oldBoard(board);

    Load("level_loop.json");
    EXPECT_TRUE(log->Contains("Preparing scene 'level_loop.json#1'"));
    EXPECT_FALSE(oldBoard) << "the board of the level left is gone";
    ASSERT_NE(board, nullptr) << "the new level's board is found";
    EXPECT_EQ(gm->houses.size(), 1u);
    EXPECT_TRUE(gm->buildTowers.empty());
    EXPECT_EQ(gm->turnId, 0);
    EXPECT_EQ(gm->firstLockedButton, 1) << "the first tower is handed out";
    EXPECT_FALSE(gm->nextTurnRoutine);
    EXPECT_FALSE(gm->restartUsed);
    EXPECT_FALSE(gm->checkedHousesAndCameTrue);
    EXPECT_FALSE(gm->tintShown);
    EXPECT_TRUE(GameManager::canDoActions);
    EXPECT_EQ(GameManager::strawberryGot, 0);
    EXPECT_FALSE(restartButton->interactable());
    EXPECT_EQ(gm->lvlmanager->levelName, "loop");
    EXPECT_EQ(spawner->tileset.get(), board);
    EXPECT_TRUE(spawner->towerContainer);
    EXPECT_LT(gm->timeOnLevel, 0.1f);
    // The opening state may not be recorded yet after a single frame, so zero or one entry is
    // accepted here and exactly one after the run below.
    EXPECT_TRUE(gm->backHistory.size() <= 1u);
    Run(3);
    // Turns count from 0, so the first tower played turn 0 and the pending one would have logged
    // "Next turn 1".
    EXPECT_EQ(Count("Next turn 1"), 0) << "the left level's turn never plays";
    EXPECT_EQ(gm->turnId, 0);
    EXPECT_EQ(gm->backHistory.size(), 1u) << "only the new level's opening state";
    EXPECT_EQ(gm->houseHistory.front().size(), 1u);
}

// Three cases share one test, each starting with its own Load, which clears the flags left by the
// case before. Houses are marked powered by hand, so no tower has to be placed to reach a win.
TEST_F(LevelTest, WinTestCountsWarpSwitchesAndWaitsAFrameOnHouseBuildingLevels) {
    // Every house powered but a warp switch: won.
    Load("level_warp.json");
    ASSERT_TRUE(WaitForTower());
    for (auto& house : gm->houses) house->GetComponent<HouseScript>()->powered = true;
    Frame();
    EXPECT_TRUE(gm->tintShown);
    EXPECT_FALSE(GameManager::canDoActions);
    EXPECT_FALSE(gm->RestartAll()) << "a won level refuses restart";

    // One house still unpowered: not won.
    Load("level_turns.json");
    ASSERT_TRUE(WaitForTower());
    // Starting at 1 leaves the first house unpowered, which alone must hold back the win.
    for (size_t i = 1; i < gm->houses.size(); ++i) gm->houses[i]->GetComponent<HouseScript>()->powered = true;
    Run(0.5);
    EXPECT_FALSE(gm->tintShown);
    EXPECT_EQ(gm->timer, 0);

    // House building: the goals met with every tower placed are seen one frame late.
    Load("level_turns.json");
    ASSERT_TRUE(WaitForTower());
    gm->WinConditionIsHouses = true;
    gm->checkedHousesAndCameTrue = true;
    Run(0.5);
    EXPECT_FALSE(gm->tintShown) << "not every tower is built";
    // Fills the list of built towers up to the level's total with entries that have no tower
    // object, so the count is met without playing the moves.
    for (int i = 0; i < gm->lvlmanager->allTowers; ++i)
        gm->buildTowers.emplace_back(qv::Ref<EventTriggerProxy>(button), qv::Ref<qv::GameObject>());
    Frame();
    EXPECT_FALSE(gm->allPowered) << "the first frame only records it";
    EXPECT_FALSE(gm->tintShown);
    Frame();
    EXPECT_TRUE(gm->allPowered);
    EXPECT_TRUE(gm->tintShown);
}

TEST_F(LevelTest, ASecondControllerIsDestroyedAndTheFirstKept) {
    Load("level_turns.json");
    ASSERT_TRUE(WaitForTower());
    // Starts a drag, so that there is one to drop when the second controller appears.
    ASSERT_TRUE(Pick());
    qv::Ref<qv::GameObject> other = qv::GameObject::Create("GameManager2");
    other->AddComponent<GameManager>();
    Frame();
    EXPECT_EQ(GameManager::instance.get(), gm);
    EXPECT_FALSE(other) << "the second controller's object is gone";
    EXPECT_FALSE(spawner->draggedTowerInstance) << "the first controller's drag is dropped";
    EXPECT_TRUE(button->locked);
}

// Needs no engine or fixture: the countdown is a static function of the list alone, indexed by
// level, where -1 marks a level not won.
TEST(RatePrompt, CountdownFromTheLevelsWon) {
    struct Case {
        std::vector<int32_t> towersUsedToWin;
        int32_t expected;
    };
    std::vector<int32_t> none(50, -1);
    auto won = [&](std::initializer_list<size_t> levels) {
        std::vector<int32_t> v = none;
        for (size_t l : levels) v[l] = 3;
        return v;
    };
    // Level 1 is the gate: without it, winning 0, 20 and 41 still gives 41. With it the count is
    // 10, with 20 as well 5, and with 41 on top 3. Level 41 without 20 changes nothing, so 1 and
    // 41 stay at 10.
    const std::vector<Case> cases = {
        {none, 41}, {{}, 41}, {won({0, 20, 41}), 41}, {won({1}), 10},
        {won({1, 20}), 5}, {won({1, 20, 41}), 3}, {won({1, 41}), 10},
    };
    for (const Case& c : cases) EXPECT_EQ(GameManager::RatePromptCountdownFor(c.towersUsedToWin), c.expected);
}

TEST_F(LevelTest, HardPressRestartsOnlyFromAPressureOfThree) {
    Load("level_turns.json");
    ASSERT_TRUE(WaitForTower());
    ASSERT_TRUE(Build(0, 3));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(restartButton->interactable());
    fullRestart->touching = true;
    // A pressure of 2.9 held for 0.3 s must do nothing, which also shows that this short press
    // does not count as a hold.
    input().InjectTouch(1, qv::TouchPhase::Began, {540, 576}, 2.9f);
    Run(0.3);
    EXPECT_EQ(gm->buildTowers.size(), 1u);
    EXPECT_FALSE(log->Contains("Returned all towers"));
    // Exactly 3.0 is enough, so the limit is inclusive. The restart is asked for again on the next
    // frame while the finger stays down, hence "Nothing to return".
    input().InjectTouch(1, qv::TouchPhase::Moved, {541, 576}, 3.0f);
    Frame();
    EXPECT_TRUE(log->Contains("Returned all towers"));
    Frame();
    EXPECT_TRUE(log->Contains("Nothing to return")) << "pressed on: nothing left";
    input().InjectTouch(1, qv::TouchPhase::Ended, {541, 576}, 0);
    Frame();
    Frame();
    EXPECT_FALSE(fullRestart->touching);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(gm->buildTowers.empty());
}

// Two towers are built so that a full restart, from 2 to 0, can be told from a single undo, which
// would leave 1.
TEST_F(LevelTest, HoldingTheRestartButtonOverAFifthOfASecondRestartsTheLevel) {
    Load("level_turns.json");
    for (auto [x, y] : {std::pair{0, 3}, std::pair{1, 0}}) {
        ASSERT_TRUE(WaitForTower());
        ASSERT_TRUE(Build(x, y));
        ASSERT_TRUE(Settle());
    }
    // Released after 0.15 s, below the 0.2 s limit; the 0.3 s that follow show that nothing fires
    // late.
    gm->checkHoldRestart();
    Run(0.15);
    gm->checkUpRestart();
    Run(0.3);
    EXPECT_EQ(gm->buildTowers.size(), 2u) << "a short hold undoes nothing by itself";
    // This hold is never released by the test: restartDown must clear itself once the restart has
    // been triggered.
    gm->checkHoldRestart();
    Run(0.5);
    EXPECT_FALSE(gm->restartDown);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(gm->buildTowers.empty());
}
