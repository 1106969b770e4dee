/*
 * Plays out what follows a won level: the white tint, the music fade, the win sound, intermission
 * pictures or the ending, the save, and the move to the next scene. OpenMain opens a level, Win
 * wins it and returns the simulated time of the win, and the runner is then stepped to moments
 * counted from that time. Results are read from the game manager, the completion object and the
 * menus, and Saved reads back what was stored. Other tests call the steps directly to check warps,
 * packs, collectibles, the rating prompt and refused scene changes. The last test leaves the
 * fixture and opens the special scenes named in the game's own catalogue.
 */
#include <cmath>

#include "engine/content/ContentLibrary.h"
#include "engine/storage/Settings.h"
#include "tests/game/completion/CompletionTestKit.h"

namespace {

using Pack = App::LevelPack;
// An event is noticed on the first frame at or after its time, so the timing checks allow a
// tolerance counted in frames.
constexpr double kFrame = qv::HeadlessRunner::kFrameStep;

// Gives -2 when the list is absent or too short. No test expects that value, so a missing entry
// fails its check and is never read out of range.
int32_t Entry(const std::optional<std::vector<int32_t>>& list, size_t at) {
    return list && at < list->size() ? (*list)[at] : -2;
}

TEST_F(CompletionTest, PlainLevelTintsAtThreeSoundsAtTwoAndMovesOnAtFive) {
    OpenMain("C0");
    EXPECT_FALSE(completion->winStarted());
    const double won = Win();
    EXPECT_FALSE(GameManager::canDoActions);
    EXPECT_FLOAT_EQ(gm->powerUpTimeForSceneChange, 5.0f);
    ASSERT_EQ(tints.size(), 1u);
    EXPECT_TRUE(tints[0].fadeIn);
    EXPECT_FLOAT_EQ(tints[0].delay, 3.0f);
    // The tint is requested in the moment of winning and carries its own delay of 3 s; nothing
    // asks for it later.
    EXPECT_NEAR(tints[0].at, won, kFrame / 2);

    // The music stays full for 0.25 s, then fades to silence at 1.25 s.
    Run(0.1);
    EXPECT_FLOAT_EQ(completion->musicVolume, 1.0f);
    // At 0.75 s the fade has run 0.5 s of its 1 s, so the volume is halfway, 0.5.
    runner->RunUntil([&] { return Now() - won >= 0.75; }, 1);
    EXPECT_NEAR(completion->musicVolume, 0.5f, 0.03f);
    runner->RunUntil([&] { return Now() - won >= 1.3; }, 1);
    EXPECT_FLOAT_EQ(completion->musicVolume, 0.0f);

    const bool played = runner->RunUntil([&] { return gm->playedWin; }, 3);
    ASSERT_TRUE(played);
    EXPECT_NEAR(Now() - won, 2.0 + kFrame, 1.5 * kFrame) << "the first frame after 2 s";

    const double left = RunUntilSceneLeaves("C0", 6);
    ASSERT_GT(left, 0);
    EXPECT_NEAR(left - won, 5.0, 1.5 * kFrame);
    EXPECT_EQ(Scene(), "C1");
    // The level number and the win state are checked after a frame of the new scene has run.
    Frame();
    EXPECT_EQ(gm->currentLvl, 1);
    EXPECT_FALSE(gm->tintShown);
    EXPECT_FALSE(completion->winStarted()) << "the next win starts its own sequence";
    EXPECT_EQ(tints.size(), 1u) << "the tint is asked for once per win";
    EXPECT_EQ(Entry(Saved().strawberryGot, 1), 0);
    // The slot of the level just won holds 1; a level that has not been won holds -1.
    EXPECT_EQ(Saved().towersUsedToWin.at(0), 1);
}

TEST_F(CompletionTest, IntermissionLevelShowsItsPictureAtFiveAndAQuarterAndMovesOnAtSeven) {
    OpenMain("C1");
    qv::GameObject* picture = gm->intermission[0].get();
    const double won = Win();
    EXPECT_FLOAT_EQ(gm->powerUpTimeForSceneChange, 7.0f);
    // This stops 0.05 s before the picture is due at 5.25 s, so one shown too early is caught.
    runner->RunUntil([&] { return Now() - won >= 5.2; }, 6);
    EXPECT_FALSE(picture->activeSelf());
    const bool shown = runner->RunUntil([&] { return picture->activeSelf(); }, 1);
    ASSERT_TRUE(shown);
    EXPECT_NEAR(Now() - won, 5.25, 1.5 * kFrame);
    // Only the picture belonging to this level may come up; the rest of the list stays hidden.
    for (size_t i = 1; i < gm->intermission.size(); ++i) EXPECT_FALSE(gm->intermission[i]->activeSelf()) << i;
    Run(0.5);
    EXPECT_FLOAT_EQ(picture->GetComponent<qv::SpriteRenderer>()->color().a, 1.0f) << "faded in over 0.25 s";

    const double left = RunUntilSceneLeaves("C1", 3);
    ASSERT_GT(left, 0);
    EXPECT_NEAR(left - won, 7.0, 1.5 * kFrame);
    EXPECT_EQ(Scene(), "C2");
    EXPECT_FALSE(picture->activeSelf()) << "hidden when the level changes";
}

TEST_F(CompletionTest, WarpLevelWinStoresTheWarpForTheLevelItWasEnteredFrom) {
    OpenMain("C2");
    ASSERT_EQ(gm->currentLvl, 2);
    // The jump only queues the scene. One frame loads CW3, and a second one runs before the game
    // manager's state is read.
    LevelCompletion::JumpWarp(3);
    Frame();
    ASSERT_EQ(Scene(), "CW3");
    Frame();
    EXPECT_TRUE(gm->warpzone);
    EXPECT_EQ(gm->currentLvl, 2) << "entering a warp keeps the level number";
    EXPECT_EQ(LogCount("Warping to CW3"), 1u);

    Win();
    ASSERT_GT(RunUntilSceneLeaves("CW3", 6), 0);
    EXPECT_EQ(Scene(), "C3") << "back to the main level of the warp's number";
    EXPECT_FALSE(gm->warpzone);
    Frame();
    EXPECT_EQ(gm->currentLvl, 3);
    PlayerData saved = Saved();
    // The warp is stored under 2, the level number kept while inside it, and not under 3, the
    // warp's own number.
    EXPECT_EQ(Entry(saved.warpGot, 2), 1);
    EXPECT_EQ(saved.towersUsedToWin.at(2), -1) << "a warp's win is not a win of the level it left";
    EXPECT_EQ(saved.towersUsedToWin.at(3), -1);
}

TEST_F(CompletionTest, PackLevelWinMovesOnInThePackAndItsLastLevelShowsTheTrophy) {
    OpenMain("C0");
    LevelCompletion::ClickedPackLevel(*gm, Pack::WINTER, 0);
    EXPECT_TRUE(gm->onWinterStage);
    Frame();
    ASSERT_EQ(Scene(), "W0");
    EXPECT_EQ(LogCount("ClickLevelWINTER: 0 pack: WINTER"), 1u);
    Frame();

    Win();
    ASSERT_GT(RunUntilSceneLeaves("W0", 6), 0);
    EXPECT_EQ(Scene(), "W1");
    EXPECT_EQ(gm->currentSpecialLvl, 1);
    // The store counts unlocked pack levels by the next position: winning level 0 gives 1, and
    // winning level 1, the last, gives 2.
    EXPECT_EQ(store->GetPackLevelUnlocked(Pack::WINTER), 1);
    Frame();

    const double won = Win();
    // Two frames past the usual 5 s scene change, so a wrongly queued load would already have
    // taken effect.
    runner->RunUntil([&] { return Now() - won >= 5.0 + 2 * kFrame; }, 6);
    EXPECT_EQ(Scene(), "W1") << "a finished pack stays on the level select";
    EXPECT_EQ(store->GetPackLevelUnlocked(Pack::WINTER), 2);
    EXPECT_EQ(Saved().winterLevelUnlocked, 2);
    EXPECT_TRUE(menus->levelSelect->activeSelf());
    EXPECT_FALSE(gm->canHideOptions);
    // The trophy appears and grows to its full scale of 140 within these 2.5 s.
    Run(2.5);
    EXPECT_TRUE(menus->trophy->activeSelf());
    EXPECT_FALSE(menus->trophyNotWon->activeSelf());
    EXPECT_NEAR(menus->trophy->transform().localScale().x, 140.0f, 0.01f);
    // While canHideOptions is false, calling ShowLevels leaves the open level select as it is.
    menus->ShowLevels();
    EXPECT_TRUE(menus->levelSelect->activeSelf()) << "the level select cannot be closed";
}

TEST_F(CompletionTest, ClickingThePackLevelBeingPlayedDoesNothing) {
    OpenMain("C0");
    LevelCompletion::ClickedPackLevel(*gm, Pack::WINTER, 1);
    Frame();
    ASSERT_EQ(Scene(), "W1");
    Frame();
    LevelCompletion::ClickedPackLevel(*gm, Pack::WINTER, 1);
    // The click on the current level is dropped before it is logged or a scene is queued, so the
    // log count also stays at 1.
    EXPECT_FALSE(engine->scenes.hasPendingLoads());
    EXPECT_EQ(LogCount("ClickLevelWINTER"), 1u);
}

// Sets the game manager's state by hand for each kind of level and calls CheckSave without playing
// a win. A main level stores win and strawberry, a warp level only the strawberry, and a pack
// level only the pack position, which is its number plus 1.
TEST_F(CompletionTest, CheckSaveWritesTheWinThePackPositionOrOnlyTheCollectibles) {
    struct Case {
        const char* name;
        Pack pack;
        int32_t special;
        bool warpzone;
        int32_t strawberry;
        int32_t wantWon1;
        int32_t wantStrawberry1;
        int32_t wantWinter;
        bool inCatalogue = true;
    };
    const Case cases[] = {
        {"main level", Pack::UNDEFINED, -1, false, 0, 1, 0, 0},
        {"main level with its strawberry", Pack::UNDEFINED, -1, false, 1, 1, 1, 0},
        {"warp level", Pack::UNDEFINED, -1, true, 1, -1, 1, 0},
        {"pack level 0", Pack::WINTER, 0, false, 1, -1, 0, 1},
        // A level opened by file has no record: nothing of it is stored.
        {"level outside the catalogue", Pack::UNDEFINED, -1, false, 1, -1, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same clean progress; otherwise a win or strawberry stored by
        // one case would pass for the result of the next.
        SaveControl::ResetProgress();
        store->UpdateSaveStatusPack(Pack::WINTER, 0, 0);
        std::fill(store->towersUsedToWin.begin(), store->towersUsedToWin.end(), -1);
        SaveControl::strawberryGot[1] = 0;
        gm->currentLvl = 1;
        gm->currentLvlData = c.inCatalogue ? app->GetLevelFromAll("C1") : nullptr;
        gm->currentLvlPack = c.pack;
        gm->currentSpecialLvl = c.special;
        gm->warpzone = c.warpzone;
        GameManager::strawberryGot = c.strawberry;
        // The save is written before the language changes, so the file still holds the old value.
        // Reading back 3 then proves that CheckSave itself wrote the file.
        store->Save();
        GameManager::languageChosen = 3;
        completion->CheckSave(*gm);
        PlayerData saved = Saved();
        EXPECT_EQ(saved.towersUsedToWin.at(1), c.wantWon1);
        EXPECT_EQ(Entry(saved.strawberryGot, 1), c.wantStrawberry1);
        EXPECT_EQ(saved.winterLevelUnlocked, c.wantWinter);
        // For a level outside the catalogue nothing is promised about the language, so it is
        // checked for the others only.
        if (c.inCatalogue) {
            EXPECT_EQ(saved.languageChosen, 3);
        }
    }
}

TEST_F(CompletionTest, StrawberryIsStoredAtOnceAndTheOneReachingThePackThresholdOpensTheLevelSelect) {
    OpenMain("C1");
    // The strawberry is written on pickup, without waiting for a win, so leaving the level
    // afterwards does not lose it.
    LevelCompletion::GotStrawberry(*gm);
    EXPECT_EQ(GameManager::strawberryGot, 1);
    EXPECT_FALSE(gm->tintShown) << "the level is not won by it";
    EXPECT_EQ(Entry(Saved().strawberryGot, 1), 1);
    EXPECT_EQ(store->CountStrawberries(), 1);
    EXPECT_TRUE(menus->levelSelect->activeSelf()) << "one strawberry opens the winter pack";

    // Closed by hand, so that a second opening would show. Level 4 has its own slot, which takes
    // the count from 1 to 2, past the threshold of 1.
    menus->levelSelect->SetActive(false);
    gm->currentLvl = 4;
    LevelCompletion::GotStrawberry(*gm);
    EXPECT_EQ(store->CountStrawberries(), 2);
    EXPECT_FALSE(menus->levelSelect->activeSelf()) << "past the threshold nothing opens";
}

TEST_F(CompletionTest, EasterPieceIsStoredForTheCurrentLevel) {
    OpenMain("C3");
    LevelCompletion::GotEaster();
    EXPECT_EQ(GameManager::easterGot, 1);
    EXPECT_EQ(Entry(Saved().easterGot, 3), 1);
    // The slot for wins still holds -1: storing the piece does not mark the level as won.
    EXPECT_EQ(Saved().towersUsedToWin.at(3), -1);
}

// Two things must hold: the board has a warp switch, and the level number is at or past the
// build's minimum, which is 2 here. Level 2 itself passes, and 1 does not. Without a minimum in
// the build the cutscene does not start.
TEST_F(CompletionTest, WarpCutsceneStartsOnlyFromTheWarpLevelOnwardsOnABoardWithAWarpSwitch) {
    struct Case {
        const char* name;
        const char* scene;
        int32_t level; // -1: as prepared
        bool minLevelSet;
        bool want;
    };
    const Case cases[] = {
        {"warp switch on the first level that may show it", "C2", -1, true, true},
        {"warp switch before that level", "C2", 1, true, false},
        {"warp switch after that level", "C2", 4, true, true},
        {"no warp switch", "C3", -1, true, false},
        {"no level set in the build", "C2", -1, false, false},
    };
    // Kept so that it can be put back after each case; the build is shared by all of them.
    LevelData* minLevel = app->currentBuild->minLvlToUnlockWarp;
    ASSERT_NE(minLevel, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenMain(c.scene);
        // Set after OpenMain, because opening the level sets the number as well.
        if (c.level >= 0) gm->currentLvl = c.level;
        app->currentBuild->minLvlToUnlockWarp = c.minLevelSet ? minLevel : nullptr;
        EXPECT_EQ(LevelCompletion::ShouldStartWarpCutscene(*gm), c.want);
        app->currentBuild->minLvlToUnlockWarp = minLevel;
    }
    // Comes last, since the game manager has no board from here on.
    gm->tileset.reset();
    EXPECT_FALSE(LevelCompletion::ShouldStartWarpCutscene(*gm)) << "no board";
}

// The prompt needs everything at once: the countdown reaching 0, no earlier offer, no warp in the
// next level, and a level before a fake ending set in the build. Each case after the first breaks
// one of these.
TEST_F(CompletionTest, RatingPromptOnMobileComesOnceAtTheWinThatEndsTheCountdown) {
    struct Case {
        const char* name;
        const char* scene;
        int32_t countdown;
        bool beforeFakeEnd;
        int rateShown;
        bool want;
    };
    const Case cases[] = {
        {"countdown reaches 0", "C0", 1, true, 0, true},
        {"countdown not yet at 0", "C0", 2, true, 0, false},
        {"the next level holds a warp", "C1", 1, true, 0, false},
        {"already offered", "C0", 1, true, 1, false},
        {"no level before a fake ending", "C0", 1, false, 0, false},
    };
    GameManager::IS_MOBILE = true;
    LevelList* main = app->mainLevels();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialog->opened.clear();
        // The setting outlives a case, and a shown prompt sets it to 1, so each case writes its
        // own starting value.
        qv::Settings::Current().SetInt("rateShown", c.rateShown);
        app->currentBuild->levelBeforeFakeEnd = c.beforeFakeEnd ? main->GetNormalLevel(4) : nullptr;
        OpenMain(c.scene);
        gm->ratePromptCountdown = c.countdown;
        gm->allPowered = true;
        completion->NextScene(*gm, true, false);
        // The countdown drops by one on each of these wins, whether or not the prompt is shown.
        EXPECT_EQ(gm->ratePromptCountdown, c.countdown - 1);
        // This has to stop the test on a mismatch, because the first entry is read next.
        ASSERT_EQ(dialog->opened.size(), c.want ? 1u : 0u);
        if (c.want) {
            EXPECT_EQ(dialog->opened[0].title, "Rate Quorvane?");
            EXPECT_EQ(dialog->opened[0].later, "LATER");
            EXPECT_EQ(qv::Settings::Current().GetInt("rateShown"), 1);
        }
        // Lets the scene queued by NextScene load before the next case opens its own level.
        Frame();
    }
}

TEST_F(CompletionTest, NextSceneRefusesWhileWonWithoutAWinAndAfterTheLastLevelLoadsTheEnd) {
    OpenMain("C0");
    // The board counts as powered, but the call does not come from a win (the second argument is
    // false), so moving on is refused.
    gm->allPowered = true;
    completion->NextScene(*gm, false, false);
    EXPECT_FALSE(engine->scenes.hasPendingLoads());

    OpenMain("C4");
    gm->allPowered = false;
    completion->NextScene(*gm, false, false);
    EXPECT_FALSE(engine->scenes.hasPendingLoads()) << "the last level moves on only when won";
    // Passing true for the win is enough here, although allPowered is still false. The level
    // number goes from 4 to 5 and the end scene is loaded.
    completion->NextScene(*gm, true, false);
    EXPECT_EQ(gm->currentLvl, 5) << "one past the last level";
    Frame();
    EXPECT_EQ(Scene(), "END");
}

TEST_F(CompletionTest, LevelBeforeTheFakeEndingShakesTheBoardAndLeadsToTheFakeEnding) {
    LevelList* main = app->mainLevels();
    app->currentBuild->levelBeforeFakeEnd = main->GetNormalLevel(2);
    // The app only points to this local object, so the pointer has to be cleared before the test
    // returns.
    LevelData fakeEnd;
    fakeEnd.SetSceneName("FAKEEND");
    app->fakeEnd = &fakeEnd;
    // Makes the name loadable with a scene that builds nothing and reports success.
    engine->scenes.RegisterScene("FAKEEND", [](qv::Scene&) { return true; });
    OpenMain("C2");
    qv::Transform& board = gm->tileset->transform();
    // A copy of the position, so that it does not move along with the board once the shaking
    // starts.
    const qv::Vec3 rest = board.localPosition();
    const double won = Win();
    runner->RunUntil([&] { return Now() - won >= 1.9; }, 3);
    EXPECT_EQ(board.localPosition(), rest) << "still before 2 s";
    runner->RunUntil([&] { return Now() - won >= 2.5; }, 3);
    EXPECT_NE(board.localPosition(), rest) << "shaking from 2 s";
    ASSERT_GT(RunUntilSceneLeaves("C2", 4), 0);
    EXPECT_EQ(Scene(), "FAKEEND");
    app->fakeEnd = nullptr;
}

TEST_F(CompletionTest, SceneNamesThatAreNoSceneNamesAreRefused) {
    // An empty name, names with a slash and a name with a file ending are turned down before
    // anything is queued.
    for (const char* bad : {"", "../secret", "a/b", "C0.json"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(LevelCompletion::LoadScene(bad));
        EXPECT_FALSE(engine->scenes.hasPendingLoads());
    }
    // A plain level name still goes through, so the refusals above come from the names themselves.
    EXPECT_TRUE(LevelCompletion::LoadScene("C3"));
}

} // namespace

TEST_F(CompletionTest, LevelBeforeTheLastIsHeldOnTheLevelSelectUntilEveryStrawberryIsFound) {
    struct Case {
        const char* name;
        bool strawberryFound;
    };
    for (const Case& c : {Case{"strawberry missing", false}, Case{"every strawberry found", true}}) {
        SCOPED_TRACE(c.name);
        // Level 1 is the only one whose strawberry counts here, hence the text 0 / 1 further down.
        store->UpdateSaveStatus(1, c.strawberryFound ? 1 : 0, 0, 0, 0, false);
        OpenMain("C3");
        const double won = Win();
        if (c.strawberryFound) {
            const double left = RunUntilSceneLeaves("C3", 8);
            EXPECT_NEAR(left - won, 7.0, 1.5 * kFrame) << "moves on after its picture";
            EXPECT_EQ(Scene(), "C4");
            continue;
        }
        // The text is due between 5.4 and 5.6 s after the win, and the level select between 7.1
        // and 7.3 s. Each is checked on both sides of its time.
        runner->RunUntil([&] { return Now() - won >= 5.4; }, 6);
        EXPECT_FALSE(gm->textStrawberriesFinal->activeSelf());
        runner->RunUntil([&] { return Now() - won >= 5.6; }, 1);
        ASSERT_TRUE(gm->textStrawberriesFinal->activeSelf());
        EXPECT_EQ(gm->textStrawberriesFinal->GetComponent<qv::Text>()->text(), "0 / 1");
        runner->RunUntil([&] { return Now() - won >= 7.1; }, 2);
        EXPECT_FALSE(menus->levelSelect->activeSelf());
        runner->RunUntil([&] { return Now() - won >= 7.3; }, 1);
        EXPECT_TRUE(menus->levelSelect->activeSelf());
        EXPECT_FALSE(gm->canHideOptions);
        EXPECT_EQ(GameManager::levelSelectPage, 4);
        // Far longer than the 7 s after which the level would otherwise move on.
        Run(20);
        EXPECT_EQ(Scene(), "C3") << "never moves on by itself";
        menus->ShowLevels();
        EXPECT_TRUE(menus->levelSelect->activeSelf()) << "the player must pick a level";
        // Undoes the lock and closes the level select, so the next case starts without them.
        gm->canHideOptions = true;
        menus->levelSelect->SetActive(false);
    }
}

TEST_F(CompletionTest, LastLevelPlaysTheEndingAndLoadsTheEndAtSixtySevenSeconds) {
    // The ending needs the build's switch and the level marked as final. The objects it animates
    // are added to the game manager before the level opens.
    app->currentBuild->showEndingCutscene = true;
    app->final = app->mainLevels()->GetNormalLevel(4);
    qv::GameObject* gmObject = &gm->gameObject();
    qv::GameObject* baby = Child(gmObject, "SpaceBaby", false);
    baby->AddComponent<qv::SpriteRenderer>();
    gm->spaceBaby = baby;
    qv::GameObject* overlay = Child(gmObject, "SpaceBabyOverlay", false);
    gm->spaceBabyOverlay = overlay->AddComponent<qv::SpriteRenderer>();
    gm->endingAnimOverlay = Child(gmObject, "EndingAnimOverlay", false);
    OpenMain("C4");
    // Collected before the win, because the ending switches the houses off between 2.6 and 2.8 s.
    // The pointers are still used after that.
    std::vector<qv::GameObject*> houses = qv::GameObject::FindGameObjectsWithTag("House");
    ASSERT_FALSE(houses.empty());
    const double won = Win();
    EXPECT_TRUE(tints.empty()) << "no white tint over the ending";
    // Runs to the first frame at least t seconds after the win. Time only goes forward, so the
    // calls below have to come in rising order.
    auto at = [&](double t) { runner->RunUntil([&] { return Now() - won >= t; }, 80); };

    at(1.1);
    EXPECT_FALSE(baby->activeSelf());
    at(1.3);
    EXPECT_TRUE(baby->activeSelf());
    EXPECT_TRUE(overlay->activeSelf());
    // The ending replaces the usual 5 or 7 s before the scene change with 67 s.
    EXPECT_FLOAT_EQ(gm->powerUpTimeForSceneChange, 67.0f);
    at(2.6);
    EXPECT_TRUE(houses[0]->activeSelf());
    at(2.8);
    EXPECT_FALSE(houses[0]->activeSelf());
    at(10.2);
    EXPECT_TRUE(gm->endingAnimOverlay->activeSelf());
    EXPECT_TRUE(gm->intermission[0]->activeSelf());
    at(11);
    EXPECT_NEAR(baby->transform().localScale().x, 400.0f, 0.01f);
    at(13.2);
    EXPECT_FALSE(gm->endingAnimOverlay->activeSelf());
    EXPECT_FALSE(gm->intermission[0]->activeSelf());
    at(25.7);
    EXPECT_TRUE(gm->intermission[1]->activeSelf());
    at(39.9);
    EXPECT_FALSE(gm->OkKoniecKonca);
    // While explosions come, the timer changes from frame to frame. Once OkKoniecKonca is set it
    // stands still, which is how the stop is recognised.
    const float before = gm->timerExplode;
    Frame();
    EXPECT_NE(gm->timerExplode, before) << "explosions still come";
    at(40.1);
    EXPECT_TRUE(gm->OkKoniecKonca) << "the explosions stop at 40 s";
    const float stopped = gm->timerExplode;
    Frame();
    EXPECT_EQ(gm->timerExplode, stopped);
    at(50.2);
    EXPECT_TRUE(gm->intermission[3]->activeSelf());
    EXPECT_FALSE(gm->playedWin) << "the last level plays no win sound";

    // The last check was at 50.2 s, so about 16.8 s remain, within the limit of 20 s.
    const double left = RunUntilSceneLeaves("C4", 20);
    ASSERT_GT(left, 0);
    EXPECT_NEAR(left - won, 67.0, 1.5 * kFrame);
    EXPECT_EQ(Scene(), "END");
    EXPECT_EQ(gm->currentLvl, 5);
    // The music, faded out after a win, is back at full volume once the end scene is reached.
    EXPECT_FLOAT_EQ(completion->musicVolume, 1.0f);
    EXPECT_TRUE(Saved().towersUsedToWin.at(4) == 1);
    // Cleared again, like the fake ending above, so that the app is left with no final level after
    // the test.
    app->final = nullptr;
}

// The game's own catalogue names its end, fake-end and final scenes, and each of them opens.
TEST(CompletionContent, SpecialScenesOfTheGamesCatalogueOpen) {
    // The engine is kept apart from the environment and from stderr, so the result depends only on
    // the assets folder.
    qv::EngineOptions options;
    options.logToStderr = false;
    options.readEnvironment = false;
    qv::Engine engine(options);
    ASSERT_TRUE(GameContent::Prepare(engine, QUORVANE_ASSETS, qv::AudioOutput::Silent));
    engine.System<qv::ContentLibrary>().SetFolders({QUORVANE_ASSETS});
    std::string error;
    // The catalogue owns the app and its level records; it has to stay alive as long as the
    // reference and the pointers below are used.
    std::unique_ptr<Catalogue> catalogue = Catalogue::Read(std::string(QUORVANE_ASSETS) + "/catalogue.json", error);
    ASSERT_TRUE(catalogue) << error;
    const App& app = *catalogue->app;
    LevelSceneSource source;
    source.folders.emplace_back(std::string(QUORVANE_ASSETS) + "/levels");
    // Ties scene names to the level files in the assets folder. It has to come before the loop,
    // which loads scenes by name.
    source.Install(engine);
    ASSERT_TRUE(app.currentBuild);
    EXPECT_TRUE(app.currentBuild->showEndingCutscene);
    for (const LevelData* special : {app.end(), app.fakeEnd, app.final}) {
        ASSERT_NE(special, nullptr);
        SCOPED_TRACE(special->GetSceneName());
        // Looking the name up must lead back to the very same record, so a second level of that
        // name cannot stand in its place.
        EXPECT_EQ(app.GetLevelFromAll(special->GetSceneName()), special);
        // Loads at once and returns the scene, so no frame has to run before its objects are
        // looked up.
        ASSERT_NE(engine.scenes.LoadSceneNow(special->GetSceneName()), nullptr);
        if (special == app.final) EXPECT_NE(qv::GameObject::FindWithTag("Tileset"), nullptr) << "a level like any other";
        else EXPECT_NE(qv::Camera::main(), nullptr) << "a screen of its own, with its camera";
    }
}
