/*
 * Plays whole runs of the game against a scripted service and checks what ends up in the local
 * save, the cloud and the achievements. The fixture installs the fake before a game starts; a test
 * fills the fake's cloud or sets its errors, starts the game, and calls DeliverAll when the
 * waiting answers should arrive. Starting with a phone platform takes the sign-in path, a plain
 * start the desktop one. The data folder outlives game.Stop(), so one test can start several times
 * over the same progress.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/PersistentFolder.h"
#include "game/content/App.h"
#include "game/level/GameManager.h"
#include "game/platform/DesktopGameServices.h"
#include "game/platform/FakeGameServices.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/level/LevelSelectMenu.h"
#include "game/progress/AchievementsPanel.h"
#include "game/progress/PlayerData.h"
#include "game/progress/SaveControl.h"
#include "game/progress/ServicesManager.h"
#include "tests/support/GameRun.h"
#include "tests/support/TempFolder.h"

// The game services through the whole game (the game scene, the real catalogue): a phone's
// sign-in, the cloud saved game and its merge at start, played by the test fake; the
// achievements, once a run; the desktop's own achievements file.

namespace {

using Platform = qv::RuntimePlatform;

// Builds a record with the first `levels` slots won with 3 towers each and -1, not won, in the
// rest: Won(2) begins 3, 3, -1. LastWonLevel gives the same number back, which is also the index
// of the first level still open. `levels` must not exceed LEVEL_SLOTS.
PlayerData Won(int levels) {
    PlayerData data;
    data.towersUsedToWin.assign(SaveControl::LEVEL_SLOTS, -1);
    for (int i = 0; i < levels; ++i) data.towersUsedToWin[static_cast<size_t>(i)] = 3;
    return data;
}

// One folder, one fake and one game for each test. The installed services, the platform flags and
// the achievement ids already called are static, so they would carry over into the next test if
// TearDown did not reset them.
class GameServicesTest : public ::testing::Test {
protected:
    void SetUp() override { GameServices::Set(fake); }
    void TearDown() override {
        // The game stops while its services are still installed; the static state is reset after
        // that.
        game.Stop();
        GameServices::Set(nullptr);
        GameManager::IS_MOBILE = GameManager::IS_ANDROID = GameManager::IS_IOS = false;
        ServicesManager::calledThisSession.clear();
    }

    // A local save with the first `levels` main levels won, written by the game itself.
    void LocalSave(int levels, int winterPack = 0) {
        // A desktop start, so the fake takes no part and the cloud holds just what the test puts
        // there.
        ASSERT_TRUE(game.Start(data.path()));
        PlayerData record = Won(levels);
        record.winterLevelUnlocked = winterPack;
        SaveControl::instance->ProcessPlayerData(record);
        SaveControl::instance->Save(false);
        game.Stop();
    }
    // Writes into the fake that is current at the time of the call, so a loop that makes a new
    // fake must do so first.
    void CloudHolds(const PlayerData& record) { fake->cloud[CloudSaveControl::SAVED_GAME_NAME] = record.ToBytes(); }
    // Compares whole lines, so the expected text must match the game's message character for
    // character. A message with a varying tail needs a prefix search instead, as in the check for
    // refused blocks.
    bool Logged(const std::string& line) const {
        for (const auto& entry : game.log->lines)
            if (entry.text == line) return true;
        return false;
    }
    std::string ActiveScene() const { return game.engine->scenes.GetActiveScene().name(); }

    // Declared before `game`, so it is destroyed after it and the folder is there for as long as
    // the game is.
    qv::test::TempFolder data{"qv-services"};
    std::shared_ptr<FakeGameServices> fake = std::make_shared<FakeGameServices>();
    qv::test::GameRun game;
};

// Each side is better in one respect: the local record has two wins and winter progress 3, the
// cloud six wins and no winter progress set. The merged record must have six wins and still the 3.
// Slots 0 to 5 are won, so slot 6 is the first open one and LVL6 is the scene to expect.
TEST_F(GameServicesTest, BetterCloudCopyIsMergedAtStartAndItsNextLevelOpens) {
    LocalSave(2, 3);
    CloudHolds(Won(6));
    ASSERT_TRUE(game.Start(data.path(), "en_US", Platform::Android));
    EXPECT_EQ(fake->runtimeInitialisations, 1);
    fake->DeliverAll();
    game.Run(1.0);

    EXPECT_TRUE(Logged("Saved game data has been retrieved successfully!"));
    SaveControl* store = SaveControl::instance.get();
    EXPECT_EQ(store->LastWonLevel(), 6);
    EXPECT_EQ(ActiveScene(), "LVL6") << "the first level not yet won opens";
    EXPECT_TRUE(fake->writes.empty()) << "the merged record is not sent back";
    EXPECT_TRUE(store->cloudSave->IsWorking());

    // What the merge wrote is the local file: a plain desktop start reads it back, with the
    // pack progress the cloud lacked.
    game.Stop();
    // With the fake gone and a desktop start, the six wins can come only from the file on disk.
    GameServices::Set(nullptr);
    ASSERT_TRUE(game.Start(data.path()));
    EXPECT_EQ(SaveControl::instance->LastWonLevel(), 6);
    EXPECT_EQ(SaveControl::instance->GetPlayerData().winterLevelUnlocked, 3);
}

TEST_F(GameServicesTest, CloudCopiesThatAreNotBetterChangeNothing) {
    struct Case {
        const char* what;
        std::vector<uint8_t> block;
        const char* logged;
        // A block that cannot be read is reported, and the read goes no further.
        bool refused;
    };
    // The "retrieved" line tells only that bytes arrived, so the unreadable block logs it as well
    // and is refused afterwards. The empty block has a line of its own and is not reported as a
    // failed read.
    const Case cases[] = {
        {"a shorter copy", Won(1).ToBytes(), "Saved game data has been retrieved successfully!", false},
        {"an empty saved game", {}, "The saved game has no data!", false},
        {"a block that is no record", {1, 2, 3, 4, 5}, "Saved game data has been retrieved successfully!", true},
    };
    // Written once for the three cases. Each must leave the three wins as they were, since the
    // next case starts from the same folder.
    LocalSave(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake = std::make_shared<FakeGameServices>();
        GameServices::Set(fake);
        fake->cloud[CloudSaveControl::SAVED_GAME_NAME] = c.block;
        ASSERT_TRUE(game.Start(data.path(), "en_US", Platform::Android));
        // Taken before the answers are delivered, because a merge that takes the cloud copy may
        // jump to another level.
        std::string before = ActiveScene();
        fake->DeliverAll();
        game.Run(0.5);
        EXPECT_TRUE(Logged(c.logged));
        // rfind with position 0 matches only at the start of the line; the reason that follows the
        // prefix is left open.
        const bool refusal = std::any_of(game.log->lines.begin(), game.log->lines.end(), [](const auto& line) {
            return line.text.rfind("Failed to read the cloud player info ", 0) == 0;
        });
        EXPECT_EQ(refusal, c.refused);
        EXPECT_EQ(SaveControl::instance->LastWonLevel(), 3);
        EXPECT_EQ(ActiveScene(), before);
        game.Stop();
    }
}

TEST_F(GameServicesTest, ServiceErrorsAreLoggedAndPlayGoesOnLocally) {
    // A null `logged` means that the case checks no line. `working` is whether the saved game is
    // expected to be open after the start, which also decides whether a later save is uploaded.
    struct Case {
        const char* what;
        bool signIn;
        std::string openError, readError;
        const char* logged;
        bool working;
    };
    const Case cases[] = {
        {"sign-in fails", false, "", "", nullptr, false},
        {"the saved game does not open", true, "no network", "", nullptr, false},
        {"reading fails", true, "", "timed out", "Reading saved game data failed with error: timed out", true},
    };
    LocalSave(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake = std::make_shared<FakeGameServices>();
        fake->signInWorks = c.signIn;
        fake->openError = c.openError;
        fake->readError = c.readError;
        // Eight wins against the local two: if a failed case took the copy after all, LastWonLevel
        // would show 8.
        CloudHolds(Won(8));
        GameServices::Set(fake);
        ASSERT_TRUE(game.Start(data.path(), "en_US", Platform::Android));
        fake->DeliverAll();
        game.Run(0.3);
        if (c.logged) {
            EXPECT_TRUE(Logged(c.logged));
        }
        EXPECT_EQ(SaveControl::instance->LastWonLevel(), 2);
        EXPECT_EQ(SaveControl::instance->cloudSave->IsWorking(), c.working);
        // A failed read leaves the saved game open, so this save still goes up; after a failed
        // sign-in or open there is nothing to write to and the count stays 0.
        SaveControl::instance->Save();
        fake->DeliverAll();
        EXPECT_EQ(fake->writes.size(), c.working ? 1u : 0u);
        game.Stop();
    }
}

// Once the saved game is open every save goes up; a saved game the service closed is opened
// again for that write, once.
TEST_F(GameServicesTest, SavesAreWrittenToTheCloudAndReopenedOnce) {
    // A readable record without a win: the saved game opens normally and brings no progress of its
    // own, so the four wins found in the upload later come from this run.
    CloudHolds(Won(0));
    ASSERT_TRUE(game.Start(data.path(), "en_US", Platform::IOS));
    fake->DeliverAll();
    SaveControl* store = SaveControl::instance.get();
    ASSERT_TRUE(store->cloudSave->IsWorking());
    store->ProcessPlayerData(Won(4));
    store->Save();
    fake->DeliverAll();
    ASSERT_EQ(fake->writes.size(), 1u);
    // Decoding the uploaded bytes shows that the current record went up, which the number of
    // writes alone would not.
    PlayerData up;
    std::string error;
    ASSERT_TRUE(PlayerData::FromBytes(fake->writes[0], up, error)) << error;
    EXPECT_EQ(SaveControl::LastWonLevel(up), 4);
    EXPECT_TRUE(Logged("Clodu save: Saved game data has been written successfully!"));

    // The first save made one write. This one finds the saved game closed, opens it again and
    // writes, which makes two.
    fake->CloseSavedGame();
    store->Save();
    fake->DeliverAll();
    EXPECT_TRUE(Logged("Clodu save: Saved game not opened for write, reopening"));
    EXPECT_EQ(fake->writes.size(), 2u);

    // A reopen that fails is not tried again: that save stays local.
    fake->CloseSavedGame();
    fake->openError = "signed out";
    store->Save();
    // The total stays at 2 and nothing is left waiting, so neither a write nor another attempt to
    // open is pending.
    fake->DeliverAll();
    EXPECT_EQ(fake->writes.size(), 2u);
    EXPECT_EQ(fake->waiting(), 0u);
}

// A merge whose read completes where no level controller exists takes the copy and saves it,
// and skips the jump to a level instead of failing.
TEST_F(GameServicesTest, MergeWithoutALevelControllerSkipsTheJump) {
    LocalSave(1);
    CloudHolds(Won(5));
    ASSERT_TRUE(game.Start(data.path(), "en_US", Platform::Android));
    qv::Object::Destroy(&GameManager::instance->gameObject());
    // The frame lets the destruction take effect. The assertion after it guards the point of the
    // test: no controller may be left when the read is delivered.
    game.Frame();
    ASSERT_FALSE(GameManager::instance);
    fake->DeliverAll();
    game.Run(0.3);
    EXPECT_EQ(SaveControl::instance->LastWonLevel(), 5);
}

// The fake stays installed here, so zero calls show that the game did not ask, not that there was
// nobody to ask.
TEST_F(GameServicesTest, OnADesktopNothingSignsIn) {
    CloudHolds(Won(9));
    ASSERT_TRUE(game.Start(data.path()));
    EXPECT_EQ(fake->runtimeInitialisations, 0);
    EXPECT_EQ(fake->waiting(), 0u);
    SaveControl::instance->Save();
    EXPECT_EQ(fake->waiting(), 0u) << "no cloud write";
    ServicesManager::ShowAchievements();
    EXPECT_EQ(fake->screensShown + fake->clientInitialisations, 0);
}

TEST_F(GameServicesTest, EachAchievementIsRequestedOncePerRun) {
    struct Case {
        void (*unlock)();
        const char* id;
    };
    const Case cases[] = {
        {ServicesManager::UnlockPerfectionistAchievement, "Perfectionist"},
        {ServicesManager::UnlockBuilderAchievement, "Architect of the future"},
        {ServicesManager::UnlockRocketAchievement, "Rocket Launched"},
        {ServicesManager::FreeganinAchievement, "Freeganin"},
        {ServicesManager::CrazyStrawberryAchievement, "What's going on there?"},
        {ServicesManager::WhatNowAchievement, "What Now?!"},
        {ServicesManager::SpaceBabyAchievement, "Space Baby"},
        {ServicesManager::WinterWonAchievement, "Winter Survivor"},
        {ServicesManager::HouseBuildingWonAchievement, "Colony Founded!"},
        {ServicesManager::TileShiftingWonAchievement, "Tile Shifting Champion"},
        {ServicesManager::SecretEndingAchievment, "Secret Ending!"},
    };
    ASSERT_TRUE(game.Start(data.path(), "en_US", Platform::Android));
    App* app = App::Inst();
    ASSERT_TRUE(app && app->currentBuild);
    ASSERT_TRUE(app->achievementsActive()) << "the game's catalogue has achievements on";
    std::vector<std::string> expected;
    // Each unlock is called twice: the first call must send the request, the second only log the
    // warning. `expected` gets each id once, so the comparison after the loop catches a repeated
    // request as well as a missing or misplaced one.
    for (const Case& c : cases) {
        c.unlock();
        c.unlock();
        expected.push_back(c.id);
        EXPECT_TRUE(Logged(std::string("Achievement already called this session: ") + c.id));
    }
    EXPECT_EQ(fake->unlockRequests, expected);

    // With achievements off the ids are still recorded: the next request warns, nothing is sent.
    game.Stop();
    ASSERT_TRUE(game.Start(data.path(), "en_US", Platform::Android));
    // The same fake serves both starts and still holds the eleven requests of the first.
    fake->unlockRequests.clear();
    App::Inst()->currentBuild->achievementsActive = false;
    ServicesManager::UnlockRocketAchievement();
    ServicesManager::UnlockRocketAchievement();
    EXPECT_TRUE(fake->unlockRequests.empty());
    EXPECT_TRUE(Logged("Achievement already called this session: Rocket Launched"));
}

TEST_F(GameServicesTest, PhonesShowTheServicesScreenAfterSigningIn) {
    ASSERT_TRUE(game.Start(data.path(), "en_US", Platform::Android));
    // The first call only starts the client's sign-in and the second one shows the screen. No
    // DeliverAll is needed in between.
    ServicesManager::ShowAchievements();
    EXPECT_EQ(fake->clientInitialisations, 1);
    EXPECT_EQ(fake->screensShown, 0) << "nothing shows before the client is signed in";
    ServicesManager::ShowAchievements();
    EXPECT_EQ(fake->screensShown, 1);
}

// The desktop keeps its achievements in the data folder, written whole each time, and a
// broken file is set aside rather than trusted or lost silently.
TEST_F(GameServicesTest, DesktopKeepsAchievementsInTheDataFolder) {
    // With no services set, Current() supplies the desktop's own, which the cast below confirms.
    GameServices::Set(nullptr);
    ASSERT_TRUE(game.Start(data.path()));
    GameServices& desktop = GameServices::Current();
    ASSERT_NE(dynamic_cast<DesktopGameServices*>(&desktop), nullptr);
    ServicesManager::UnlockRocketAchievement();
    ServicesManager::FreeganinAchievement();
    EXPECT_EQ(desktop.UnlockedAchievements(), (std::vector<std::string>{"Rocket Launched", "Freeganin"}));
    const auto written = data.FileNames();
    // Looks for names that begin with the file's name but go on after it, such as
    // achievements.json.tmp.
    EXPECT_TRUE(std::none_of(written.begin(), written.end(), [](const std::string& name) {
        return name.find("achievements.json") == 0 && name != "achievements.json";
    })) << "no temporary file is left beside it";
    game.Stop();

    // The next run knows them, and asks again only for a new one.
    qv::test::TempFolder::WriteText(data / DesktopGameServices::FILE_NAME,
                                    qv::test::TempFolder::ReadText(data / DesktopGameServices::FILE_NAME));
    ASSERT_TRUE(game.Start(data.path()));
    // Already in the file from the run before, so the list must stay at two.
    ServicesManager::UnlockRocketAchievement();
    EXPECT_EQ(GameServices::Current().UnlockedAchievements().size(), 2u);
    game.Stop();

    // Valid JSON, but 3 is not a text, so the file counts as broken as a whole. The list starts
    // empty again and holds only what this run unlocks.
    qv::test::TempFolder::WriteText(data / DesktopGameServices::FILE_NAME, "{\"unlocked\": [3]}");
    ASSERT_TRUE(game.Start(data.path()));
    ServicesManager::SpaceBabyAchievement();
    EXPECT_EQ(GameServices::Current().UnlockedAchievements(), std::vector<std::string>{"Space Baby"});
    EXPECT_TRUE(std::any_of(game.log->lines.begin(), game.log->lines.end(), [](const auto& line) {
        return line.text.find("Achievements file achievements.json is broken (unlocked: every id must be a text)") !=
               std::string::npos;
    }));
    const auto names = data.FileNames();
    // The dot after the full name keeps the live achievements.json from matching; only a copy with
    // a further suffix counts.
    EXPECT_TRUE(std::any_of(names.begin(), names.end(), [](const std::string& name) {
        return name.rfind("achievements.json.", 0) == 0;
    })) << "the broken file is kept aside";
}

// The options window lists the desktop's achievements by name, a filled trophy for each one
// unlocked, and shows the list again as it stands each time the window opens. Phones use the
// service's own screen, so there the list hides.
TEST_F(GameServicesTest, TheDesktopOptionsListTheAchievements) {
    GameServices::Set(nullptr);
    ASSERT_TRUE(game.Start(data.path()));
    ServicesManager::UnlockRocketAchievement();
    // Opens the options window, lets it settle and returns its panel, or null unless there is
    // exactly one. The search includes inactive objects, because on a phone the panel exists but
    // is hidden. The menu is looked up at each call, so the lambda still works after the game has
    // been restarted.
    auto panelShown = [&]() -> AchievementsPanel* {
        LevelSelectMenu::instance->ShowOptions();
        game.Run(0.5);
        auto panels = LevelSelectMenu::instance->optionsMenu->GetComponentsInChildren<AchievementsPanel>(true);
        return panels.size() == 1 ? panels.front() : nullptr;
    };
    AchievementsPanel* panel = panelShown();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->gameObject().activeInHierarchy());
    const auto& all = ServicesManager::AllAchievements();
    ASSERT_EQ(panel->rows.size(), all.size());
    // Captures `panel` by reference, so it reads the rows of whichever panel was fetched last.
    auto marked = [&](size_t i) { return panel->rows[i]->GetComponentInChildren<qv::UiImage>(true)->sprite(); };
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(all[i]);
        EXPECT_EQ(panel->rows[i]->GetComponentInChildren<qv::Text>(true)->text(), all[i]);
        EXPECT_EQ(marked(i), all[i] == "Rocket Launched" ? panel->unlockedMark : panel->lockedMark);
    }
    // If both marks were the same sprite, the comparisons in the loop would prove nothing.
    ASSERT_NE(panel->unlockedMark, panel->lockedMark);

    LevelSelectMenu::instance->HideOptions();
    game.Run(1.0);
    // Unlocked after the window was closed, so only a refresh on opening can bring the trophy up
    // to date.
    ServicesManager::SpaceBabyAchievement();
    panel = panelShown();
    // Rows and names share one order, so the name's place in the list is also its row. The name
    // must be in the list, or the index would lie one past the last row.
    const size_t spaceBaby = static_cast<size_t>(std::find(all.begin(), all.end(), "Space Baby") - all.begin());
    EXPECT_EQ(marked(spaceBaby), panel->unlockedMark) << "an achievement of this visit shows when the window opens again";
    game.Stop();

    GameServices::Set(fake);
    ASSERT_TRUE(game.Start(data.path(), "en_US", Platform::Android));
    panel = panelShown();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->gameObject().activeInHierarchy());
}

} // namespace
