#include <filesystem>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/board/LevelFile.h"
#include "game/content/App.h"
#include "game/content/LevelList.h"
#include "game/level/PlaceTower.h"
#include "game/progress/PlayedMovesFile.h"
#include "game/scenes/ChangeSceneAsync.h"
#include "game/scenes/LoadProgressDisplays.h"
#include "game/scenes/ShowLastYear.h"
#include "game/scenes/TitleScreenScript.h"
#include "game/scenes/YearSplashScript.h"
#include "tests/game/scenes/StartUpTestKit.h"

namespace {

std::string YearOnScreen() {
    for (YearSplashScript* splash : qv::GameObject::FindObjectsOfType<YearSplashScript>())
        if (auto* text = splash->gameObject().GetComponentInChildren<qv::Text>(true)) return text->text();
    return "(no year splash)";
}

// A press on the title goes on through the loader to the level after the last one won: nothing
// won starts the first level, and so does a campaign won to its end.
TEST_F(StartUpTest, StartContinuesAtTheStoredLevelThroughTheLoader) {
    struct Case {
        int won;
        const char* level;
        const char* year; // on the loading screen
    };
    // The whole main campaign, however many levels the catalogue holds.
    const int campaign = -1;
    const Case cases[] = {{0, "LVL0", "YEAR  1"}, {3, "LVL3", "YEAR  4"}, {campaign, "LVL0", "YEAR  1"}};
    for (Case c : cases) {
        SCOPED_TRACE(c.level + std::string(" after ") + std::to_string(c.won) + " won");
        TearDown();
        for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove_all(entry);
        loaded.clear();
        SetUp();
        OpenTitle();
        if (c.won == campaign) {
            const LevelList* main = App::Inst() ? App::Inst()->mainLevels() : nullptr;
            ASSERT_NE(main, nullptr);
            c.won = static_cast<int>(main->GetAllLevelList().size());
        }
        WinLevelsBefore(c.won);
        ASSERT_EQ(Scene(), "TITLE");
        RunFast(2.0);
        EXPECT_EQ(Scene(), "TITLE") << "the title waits for a press";

        PressStart();
        const double toLoader = RunUntilScene("LOADER", 3.0);
        EXPECT_GE(toLoader, TitleScreenScript::START_DELAY - 0.05) << "the start sound's second first";
        EXPECT_LE(toLoader, TitleScreenScript::START_DELAY + 0.2);
        Frame();
        EXPECT_EQ(YearOnScreen(), c.year);

        ASSERT_GE(RunUntilScene(c.level, 2.0), 0) << "the loader never opened " << c.level;
        EXPECT_EQ(Lines("Loading scene "), std::vector<std::string>{std::string("Loading scene ") + c.level});
        const std::vector<std::string> shown = Lines("LOADED ");
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.front(), "LOADED 0%");
        EXPECT_EQ(shown.back(), "LOADED 100%");
        EXPECT_EQ(Loads(c.level), 1u) << "the level is activated once";

        // The game scene comes in beside the level and its controller prepares that level.
        Frame();
        if (!GameManager::instance) for (const qv::LogLine& l : log->lines) ADD_FAILURE() << l.text;
        ASSERT_TRUE(GameManager::instance);
        EXPECT_EQ(Lines("Preparing scene").size(), 1u);
        EXPECT_EQ(Lines(std::string("Preparing scene '") + c.level + "'").size(), 1u);
        EXPECT_TRUE(SaveControl::instance) << "one progress store stays";
        EXPECT_EQ(qv::GameObject::FindObjectsOfType<SaveControl>().size(), 1u);

        // The loading screen's year fades once the level is open, and then it goes.
        EXPECT_EQ(YearOnScreen(), c.year) << "the loading year stays over the opening level";
        RunFast(3.0);
        EXPECT_EQ(qv::GameObject::FindObjectsOfType<YearSplashScript>().size(), 0u);
    }
}

// A level left half-played is where "start" goes on, whatever the last won level: its towers
// are built again and undo takes them back one by one to the level's first state.
TEST_F(StartUpTest, StartGoesOnAtAHalfPlayedLevelWithItsWholeHistory) {
    std::string error;
    const std::optional<LevelFile> level = LevelFile::Read(std::string(QUORVANE_ASSETS) + "/levels/LVL3.json", error);
    ASSERT_TRUE(level) << error;
    PlayedMovesFile file{qv::PersistentFolder(folder)};
    ASSERT_TRUE(file.Write({"LVL3", level->digest, {{2, 1}}}, error)) << error;

    OpenTitle();
    WinLevelsBefore(1);
    PressStart();
    ASSERT_GE(RunUntilScene("LVL3", 5.0), 0) << "the loader went to " << Scene();
    EXPECT_EQ(Lines("Loading scene LVL3").size(), 1u);
    ASSERT_TRUE(runner->RunUntil(
        [] {
            const GameManager* gm = GameManager::instance.get();
            return gm && gm->savedOriginal && !gm->levelResume.busy();
        },
        30.0));
    GameManager& gm = *GameManager::instance;
    EXPECT_EQ(gm.buildTowers.size(), 1u);
    EXPECT_EQ(gm.turnId, 1);
    EXPECT_EQ(qv::Time::timeScale(), 1.0f) << "the clock runs at its own speed again";
    EXPECT_EQ(gm.backHistory.size(), 2u) << "the opening state and the resumed turn, to undo";

    RunFast(2.0);
    gm.Restart();
    RunFast(2.0);
    EXPECT_TRUE(gm.buildTowers.empty());
    EXPECT_EQ(gm.turnId, 0);
    EXPECT_EQ(gm.backHistory.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder) / PlayedMovesFile::kFileName));
}

// A pack or a warp level left half-played goes on at "start" too, as the level it is: a pack
// level as chosen on its pack's page, so that its win leads to the pack's next level; a warp
// level as entered from the main level that holds its entrance, so that its win stores that
// warp and goes back to the campaign after it.
TEST_F(StartUpTest, StartGoesOnAtAHalfPlayedPackOrWarpLevelAsTheLevelItIs) {
    struct Case {
        const char* scene;
        std::pair<int, int> first, second; // the moves of its win
        const char* next;                  // where its win leads
    };
    const Case cases[] = {{"SHIFT1", {4, 2}, {0, 1}, "SHIFT2"},
                          {"WINTER1", {2, 0}, {1, 0}, "WINTER2"},
                          {"WARP5", {0, 0}, {2, 1}, "LVL5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        TearDown();
        for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove_all(entry);
        loaded.clear();
        SetUp();
        std::string error;
        const std::optional<LevelFile> level =
            LevelFile::Read(std::string(QUORVANE_ASSETS) + "/levels/" + c.scene + ".json", error);
        ASSERT_TRUE(level) << error;
        PlayedMovesFile file{qv::PersistentFolder(folder)};
        ASSERT_TRUE(file.Write({c.scene, level->digest, {{c.first.first, c.first.second}}}, error)) << error;

        OpenTitle();
        WinLevelsBefore(3);
        PressStart();
        ASSERT_GE(RunUntilScene(c.scene, 5.0), 0) << "the loader went to " << Scene();
        ASSERT_TRUE(runner->RunUntil(
            [] {
                const GameManager* gm = GameManager::instance.get();
                return gm && gm->savedOriginal && !gm->levelResume.busy();
            },
            30.0));
        GameManager& gm = *GameManager::instance;
        EXPECT_EQ(gm.buildTowers.size(), 1u) << "its tower is built again";
        const bool warp = std::string(c.scene) == "WARP5";
        EXPECT_EQ(gm.warpzone, warp);
        if (warp) EXPECT_EQ(gm.currentLvl, 4) << "entered from LVL4, which holds its entrance";
        else EXPECT_EQ(gm.currentSpecialLvl, 1) << "the pack's second level";
        EXPECT_EQ(Lines("Preparing scene").size(), 1u);

        RunFast(2.0);
        PlaceTower place(c.second.first, c.second.second);
        ASSERT_EQ(place.Check(gm), PlaceTower::Refusal::None);
        place.Execute(gm);
        ASSERT_GE(RunUntilScene(c.next, 20.0), 0) << "the win went to " << Scene();
        if (warp) {
            ASSERT_GT(SaveControl::warpGot.size(), 4u);
            EXPECT_EQ(SaveControl::warpGot[4], 1) << "the warp is stored for LVL4";
        }
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder) / PlayedMovesFile::kFileName));
    }
}

TEST_F(StartUpTest, EscapeOnTheTitleQuits) {
    OpenTitle();
    qv::Input::Current().InjectKeyDown(SDLK_ESCAPE);
    Frame();
    EXPECT_TRUE(qv::Application::quitRequested());
    RunFast(2.0);
    EXPECT_EQ(Scene(), "TITLE") << "quitting starts nothing";
}

// The loader waits a second on phones and tablets before it starts; on a computer at once.
TEST_F(StartUpTest, OnAPhoneTheLoaderWaitsASecond) {
    struct Case {
        qv::RuntimePlatform platform;
        double atLeast, atMost;
    };
    for (const Case c : {Case{qv::RuntimePlatform::Desktop, 0, 0.2}, Case{qv::RuntimePlatform::Android, 1.0, 1.3}}) {
        SCOPED_TRACE(qv::Application::PlatformName(c.platform));
        TearDown();
        SetUp();
        engine->application.platform = c.platform;
        AndroidTvChecker::isTv = false;
        engine->scenes.LoadSceneNow(GameStart::kLoaderScene);
        const double took = RunUntilScene("LVL0", 3.0);
        EXPECT_GE(took, c.atLeast);
        EXPECT_LE(took, c.atMost);
    }
}

TEST(LoaderScreen, ProgressTextAndTheTvBoxResolution) {
    EXPECT_EQ(UpdateLoadPercentText::TextFor(0), "LOADED 0%");
    EXPECT_EQ(UpdateLoadPercentText::TextFor(0.499f), "LOADED 49%");
    EXPECT_EQ(UpdateLoadPercentText::TextFor(1), "LOADED 100%");
    EXPECT_FLOAT_EQ(TitleScreenScript::TvHalfHeight(16.0f / 9.0f), 3.6f);
    EXPECT_NEAR(TitleScreenScript::TvHalfHeight(21.0f / 9.0f), 3.6f * 2.039f / (21.0f / 9.0f), 1e-5f);
}

TEST_F(StartUpTest, TheLoaderOnASmallTvBoxAsksFor600Lines) {
    struct Case {
        int w, h, toW, toH;
    };
    for (const Case c : {Case{1280, 540, 1422, 600}, Case{1920, 1080, 1920, 1080}, Case{720, 480, 900, 600}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        TearDown();
        SetUp();
        engine->application.platform = qv::RuntimePlatform::Android;
        AndroidTvChecker::isTv = true;
        engine->screen.width = c.w;
        engine->screen.height = c.h;
        engine->scenes.LoadSceneNow(GameStart::kLoaderScene);
        Frame();
        EXPECT_EQ(engine->screen.width, c.toW);
        EXPECT_EQ(engine->screen.height, c.toH);
    }
}

} // namespace
