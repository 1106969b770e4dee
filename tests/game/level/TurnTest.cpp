/*
 * Plays a level frame by frame and checks that placing towers advances turns and that undoing them
 * restores exactly what was there. The usual cycle is Load, WaitForTower until a tower is on
 * offer, Build on a cell, Settle until the turn has played out, and then a look at the counters,
 * the log and the histories. Capture gives a comparable State, so a test keeps the one from before
 * a build and compares it after Restart or RestartAll. Outside warp tiles and wins, turnId equals
 * the number of towers built, and both histories hold one entry more, the opening state.
 */
#include <cmath>
#include <random>

#include "tests/game/level/LevelTestKit.h"

namespace {

// The cells where the offered tower may be dropped now.
std::vector<std::pair<int, int>> Buildable(LevelTest& t) {
    // Walks the 5 by 4 cells in a fixed order, row by row. An index drawn from a seeded generator
    // therefore picks the same cell on every run. At may yield no tile for a cell, hence the null
    // test.
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            if (Tile* tile = t.At(x, y); tile && tile->CanBuild()) out.emplace_back(x, y);
    return out;
}

} // namespace

TEST_F(LevelTest, PreparedLevelOffersTheFirstTowerAndRecordsItsOpeningState) {
    Load("level_turns.json");
    EXPECT_TRUE(log->Contains("Preparing scene 'level_turns.json#0'"));
    // With no tower built this is already 1: it counts the towers handed out, so it runs one ahead
    // of those built until it stops at 6.
    EXPECT_EQ(gm->firstLockedButton, 1);
    EXPECT_EQ(gm->turnId, 0);
    EXPECT_EQ(gm->houses.size(), 3u);
    ASSERT_TRUE(WaitForTower());
    EXPECT_EQ(gm->backHistory.size(), 1u);
    EXPECT_EQ(gm->houseHistory.size(), 1u);
    EXPECT_FALSE(restartButton->interactable()) << "nothing built yet";
}

TEST_F(LevelTest, OneTurnPlaysAndSettlesWithHistoryInStep) {
    Load("level_turns.json");
    ASSERT_TRUE(WaitForTower());
    // Taken only once the first tower is on offer, the same point at which the undone level is
    // compared with it further down.
    const State opening = Capture();
    ASSERT_TRUE(Build(0, 3));
    ASSERT_TRUE(Settle());
    // The log carries the turn's number before the step: "Next turn 0" takes turnId from 0 to 1,
    // and "Undo turn 0" takes it back from 1 to 0.
    EXPECT_EQ(Count("Next turn 0"), 1);
    EXPECT_EQ(gm->turnId, 1);
    EXPECT_EQ(gm->backHistory.size(), 2u);
    EXPECT_EQ(gm->houseHistory.size(), 2u);
    EXPECT_EQ(gm->firstLockedButton, 2);
    // Without this check the comparison after the undo would also pass if the build had changed
    // nothing.
    EXPECT_NE(Capture(), opening) << "the arc on (0, 3) powers its neighbours";
    EXPECT_TRUE(restartButton->interactable());

    gm->Restart();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Count("Undo turn 0"), 1);
    EXPECT_EQ(gm->turnId, 0);
    EXPECT_TRUE(gm->buildTowers.empty());
    EXPECT_EQ(gm->backHistory.size(), 1u);
    EXPECT_EQ(gm->houseHistory.size(), 1u);
    EXPECT_EQ(Capture(), opening) << Describe(Capture()) << "\n" << Describe(opening);
    EXPECT_FALSE(restartButton->interactable());
    EXPECT_TRUE(WaitForTower());
    EXPECT_EQ(button->towerOrderId, 0) << "the undone tower is offered again";
}

// Build at 0: restart and pick locked until at least d + 0.2 + 2/30, the subscribers act at
// d + 0.2, and the snapshot and the next tower come at d + 0.2 + t.
TEST_F(LevelTest, RestartLockTimelineOfOneTurn) {
    Load("level_turns.json");
    ASSERT_TRUE(WaitForTower());
    ASSERT_TRUE(Drop(0, 3));
    // Stops at the first frame in which the tower is registered, because the lock timer has to be
    // read before more frames run it down.
    ASSERT_TRUE(runner->RunUntil([&] { return !gm->buildTowers.empty(); }, 2));
    // TowerBuild ran in the frame that just ended; its lock is d + 0.2 + 2/30 less that frame.
    const double built = Now();
    // Solves the lock formula for d by adding the elapsed frame back and removing the fixed parts.
    // If d were 0.5, the timer would read 0.7667 less one frame, and this line would return 0.5.
    const double d = gm->restartButtonLockTimer + qv::HeadlessRunner::kFrameStep - 0.2 - 2.0 / 30;
    ASSERT_GT(d, 0.3) << "the arc's power takes time to spread";
    const double frame = qv::HeadlessRunner::kFrameStep;

    // The -1 means not seen yet. A button that never unlocks leaves it in place, and the lower
    // bounds at the end then fail.
    double unlockedAt = -1, pickableAt = -1;
    while (Now() < built + d + 1.0) {
        // Remembers how far the log was read, so that only lines added by this frame are stamped.
        // A stamp is the time at the end of the frame, which is why the checks below allow a frame
        // of slack.
        const size_t seen = log->lines.size();
        Frame();
        for (size_t i = seen; i < log->lines.size(); ++i) {
            const std::string& text = log->lines[i].text;
            if (!firstSeen.count(text)) firstSeen[text] = Now();
        }
        if (unlockedAt < 0 && restartButton->interactable()) unlockedAt = Now();
        if (pickableAt < 0 && gm->restartButtonLockTimer <= 0 && gm->buildTowerButtonLockTime <= 0) pickableAt = Now();
    }
    // These come before the lookups because operator[] would quietly enter a missing line with
    // time 0.
    ASSERT_TRUE(firstSeen.count("Next turn 0"));
    ASSERT_TRUE(firstSeen.count("NextTower False"));
    ASSERT_TRUE(firstSeen.count("SaveHistory 1"));
    const double turn = firstSeen["Next turn 0"] - built;
    const double next = firstSeen["NextTower False"] - built;
    const double save = firstSeen["SaveHistory 1"] - built;
    EXPECT_NEAR(turn, d + 0.2, frame + 1e-6);
    // Together with the next check this holds t between 1/30 and 2/30, with two frames of slack at
    // the upper end only.
    EXPECT_GE(next, d + 0.2 + 1.0 / 30 - 1e-6) << "t is at least 1/30";
    EXPECT_LE(next, d + 0.2 + 2.0 / 30 + 2 * frame);
    EXPECT_NEAR(save, next, frame + 1e-6) << "the snapshot is taken as the next tower comes";
    EXPECT_GE(unlockedAt - built, d + 0.2 + 2.0 / 30 - frame) << "restart locked through the spread";
    EXPECT_GE(pickableAt - built, next - 1e-6) << "no pick before the next tower is handed out";
}

TEST_F(LevelTest, RestartIsRefusedWhileLockedAfterAWinAndOnCreepInterfaceLevels) {
    // Each case sets up a single reason for refusal, so a failure names the rule that broke.
    struct Case {
        const char* name;
        std::function<void(LevelTest&)> arrange;
    };
    const std::vector<Case> cases = {
        {"during the lock after a build", [](LevelTest& t) { t.gm->setLockRestartFor(1); }},
        {"after the win", [](LevelTest&) { GameManager::canDoActions = false; }},
        {"on a creep-interface level", [](LevelTest& t) { t.gm->lvlmanager->creepInterface = true; }},
    };
    Load("level_turns.json");
    ASSERT_TRUE(WaitForTower());
    // One tower has to stand, since with nothing built RestartAll returns false anyway and the
    // refusal would prove nothing.
    ASSERT_TRUE(Build(0, 3));
    ASSERT_TRUE(Settle());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange(*this);
        gm->Restart();
        EXPECT_FALSE(gm->RestartAll());
        // Undos of RestartAll come 0.1 apart, so this leaves time for a wrongly started one to
        // reach the log.
        Run(0.3);
        EXPECT_EQ(gm->buildTowers.size(), 1u);
        EXPECT_EQ(gm->turnId, 1);
        EXPECT_EQ(Count("Undo turn 0"), 0);
        // Both flags are put back before the next case. canDoActions is static, so it isn't tied
        // to this level's gm.
        GameManager::canDoActions = true;
        gm->lvlmanager->creepInterface = false;
        ASSERT_TRUE(Settle());
    }
}

TEST_F(LevelTest, RestartAllWithThreeTowersUndoesThemOneTenthApart) {
    Load("level_turns.json");
    ASSERT_TRUE(WaitForTower());
    const State opening = Capture();
    const std::vector<std::pair<int, int>> cells = {{0, 3}, {1, 0}, {0, 1}};
    for (auto [x, y] : cells) {
        ASSERT_TRUE(WaitForTower());
        ASSERT_TRUE(Build(x, y)) << x << "," << y;
        ASSERT_TRUE(Settle());
    }
    ASSERT_EQ(gm->turnId, 3);
    const double start = Now();
    ASSERT_TRUE(gm->RestartAll());
    // Counted before any frame has run, so the newest turn must be undone inside the call itself.
    // The others follow in falling order, turn 1 after 0.1 and turn 0 after 0.2.
    EXPECT_EQ(Count("Undo turn 2"), 1) << "the first undo comes at once";
    EXPECT_FALSE(restartButton->interactable());
    EXPECT_TRUE(gm->restartUsed);
    StepLogging(1.0, {"Undo turn 1", "Undo turn 0"});
    // Both lines must be present before they are looked up, as a missing one would read as time 0.
    ASSERT_EQ(firstSeen.size(), 2u);
    const double frame = qv::HeadlessRunner::kFrameStep;
    EXPECT_NEAR(firstSeen["Undo turn 1"] - start, 0.1, frame + 1e-6);
    EXPECT_NEAR(firstSeen["Undo turn 0"] - start, 0.2, frame + 1e-6);
    EXPECT_EQ(Count("Undo turn 0"), 1) << "the routine ends when no tower is left";
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(gm->buildTowers.empty());
    EXPECT_EQ(gm->turnId, 0);
    EXPECT_EQ(gm->backHistory.size(), 1u);
    EXPECT_EQ(Capture(), opening) << Describe(Capture()) << "\n" << Describe(opening);
    ASSERT_TRUE(WaitForTower());
    EXPECT_EQ(button->towerOrderId, 0) << "the first tower is offered again";
    EXPECT_EQ(gm->firstLockedButton, 1);
}

TEST_F(LevelTest, RestartAllWithNothingBuiltReturnsOnlyATowerInHand) {
    Load("level_turns.json");
    ASSERT_TRUE(WaitForTower());
    EXPECT_FALSE(gm->RestartAll()) << "nothing built, nothing in hand";
    ASSERT_TRUE(Pick());
    ASSERT_TRUE(spawner->draggedTowerInstance);
    // True here means that something was taken back, even though no turn was undone.
    EXPECT_TRUE(gm->RestartAll()) << "the tower in hand went back";
    EXPECT_FALSE(TowerSpawnerPro::dragging);
    EXPECT_TRUE(WaitForTower());
    EXPECT_EQ(button->towerOrderId, 0);
}

// A looping tray hands out towers without end; the count of handed-out towers stops at 6, and
// undoing turns from there still leaves one more than the towers built.
TEST_F(LevelTest, FirstLockedButtonNeverAboveSixAndUndoKeepsItInStep) {
    Load("level_loop.json");
    int built = 0;
    for (int i = 0; i < 9; ++i) {
        ASSERT_TRUE(WaitForTower());
        auto cells = Buildable(*this);
        ASSERT_FALSE(cells.empty());
        // A refused cell uses up one of the nine tries without counting as built, so built can end
        // below 9.
        if (!Build(cells.front().first, cells.front().second)) continue;
        ++built;
        ASSERT_TRUE(Settle());
        EXPECT_EQ(gm->firstLockedButton, std::min(built + 1, 6)) << "after " << built << " towers";
        EXPECT_LE(gm->firstLockedButton, 6);
    }
    // The cap shows from the sixth tower on, where built + 1 would be 7 but the value stays 6.
    // Seven towers make sure that the cap is passed on the way up and again on the way down.
    ASSERT_GE(built, 7);
    while (!gm->buildTowers.empty()) {
        gm->Restart();
        // Lowered before the checks, so they expect the count after the undo. Going from 7 to 6
        // towers keeps firstLockedButton at 6, while going from 5 to 4 brings it to 5.
        --built;
        ASSERT_TRUE(Settle());
        EXPECT_EQ(gm->firstLockedButton, std::min(built + 1, 6)) << "with " << built << " towers left";
        EXPECT_EQ(gm->turnId, built);
        EXPECT_EQ(gm->backHistory.size(), static_cast<size_t>(built + 1));
    }
    EXPECT_TRUE(WaitForTower());
    EXPECT_EQ(button->towerOrderId, 0);
    // And the level plays on: the restart button works again after the next turn.
    auto cells = Buildable(*this);
    ASSERT_TRUE(Build(cells.front().first, cells.front().second));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(gm->firstLockedButton, 2);
    EXPECT_TRUE(restartButton->interactable());
}

TEST_F(LevelTest, TowerOnAWarpStartsNoTurnAndRecordsNoHistory) {
    Load("level_warp.json");
    ASSERT_TRUE(WaitForTower());
    ASSERT_TRUE(At(3, 1)->CanBuild()) << "a warp tile takes a tower";
    ASSERT_TRUE(Build(3, 1));
    // Runs for a fixed time, as no turn is expected to settle; a turn started by mistake would
    // have time to show in the log.
    Run(4);
    EXPECT_EQ(gm->buildTowers.size(), 1u);
    EXPECT_EQ(gm->turnId, 0);
    EXPECT_FALSE(gm->nextTurnRoutine);
    EXPECT_EQ(Count("Next turn 0"), 0);
    EXPECT_EQ(gm->backHistory.size(), 1u) << "only the opening state";
    EXPECT_EQ(Count("NextTower False"), 0) << "no next tower: the level is being left";
}

// One undo: the player's, or after a win (which refuses it) the undo without checks.
void LevelTest::Undo() {
    // The random play below needs both branches, because its last build may win and its towers are
    // still undone one by one from there.
    if (GameManager::canDoActions) gm->Restart();
    else gm->restartSingle();
}

// Any sequence of placements and undos, undone back to the start, gives the opening state;
// and every undo gives back exactly the state recorded after the turn before.
TEST_F(LevelTest, RandomPlayUndoneRestoresEveryRecordedState) {
    struct Case {
        std::string level;
        unsigned seed;
        bool gameLevel;
    };
    std::vector<Case> cases = {
        {"level_turns.json", 1, false}, {"level_turns.json", 2, false}, {"level_turns.json", 3, false},
        {"level_loop.json", 4, false},  {"level_loop.json", 5, false},  {"level_warp.json", 6, false},
    };
    // The game's first ten levels, two plays each.
    for (unsigned i = 0; i < 10; ++i)
        for (unsigned seed : {11u, 12u}) cases.push_back({"LVL" + std::to_string(i) + ".json", seed * 10 + i, true});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level + " seed " + std::to_string(c.seed));
        if (c.gameLevel) LoadGameLevel(c.level);
        else Load(c.level);
        ASSERT_TRUE(WaitForTower());
        // The sequence of mt19937 is fixed by the standard, and plain remainders are used in place
        // of library distributions, so a failing seed replays the same choices.
        std::mt19937 rng(c.seed);
        // Works as a stack: states[k] is the level with k towers standing, so its size is always
        // one more than the number of towers.
        std::vector<State> states = {Capture()};
        for (int step = 0; step < 14; ++step) {
            // The generator is drawn from only when there is a tower to undo. The first step
            // therefore always tries to build, and later about one step in three is an undo.
            const bool undo = !gm->buildTowers.empty() && rng() % 3 == 0;
            if (undo) {
                Undo();
                ASSERT_TRUE(Settle());
                // Drops the state of the undone turn, which leaves the one before it on top for
                // the comparison.
                states.pop_back();
                ASSERT_EQ(Capture(), states.back()) << "step " << step << "\n" << Describe(Capture()) << "\n"
                                                    << Describe(states.back());
                continue;
            }
            if (!WaitForTower(6)) break; // every tower of the level is used
            auto cells = Buildable(*this);
            if (cells.empty()) break;
            auto [x, y] = cells[rng() % cells.size()];
            // A tower on a warp starts no turn and records no history, which would break the
            // counts checked below. The step is spent and the tower stays on offer.
            if (At(x, y)->HasWarp()) continue; // the level would be left
            if (!Build(x, y)) {
                ASSERT_TRUE(Settle());
                continue; // refused: a crystal in reach
            }
            ASSERT_TRUE(Settle());
            states.push_back(Capture());
            // The winning state is already pushed, so the stack still matches the towers. The
            // break skips the two count checks, which are made only for turns after which play
            // goes on.
            if (gm->tintShown) break; // won: the play ends here
            ASSERT_EQ(gm->backHistory.size(), gm->buildTowers.size() + 1);
            ASSERT_EQ(gm->turnId, static_cast<int>(gm->buildTowers.size()));
        }
        // Unwinds whatever the play left, down to the opening state, comparing at each tower.
        while (!gm->buildTowers.empty()) {
            Undo();
            ASSERT_TRUE(Settle());
            states.pop_back();
            ASSERT_EQ(Capture(), states.back()) << Describe(Capture()) << "\n" << Describe(states.back());
        }
        EXPECT_EQ(gm->turnId, 0);
        EXPECT_EQ(gm->backHistory.size(), 1u);
        EXPECT_EQ(gm->houseHistory.size(), 1u);
    }
}
