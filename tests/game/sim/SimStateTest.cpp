/*
 * Checks how level files are found and opened by scene name, and how the resulting board is
 * written out as JSON. Each test writes small level files into a temporary folder that is searched
 * ahead of the shipped levels, loads one through the engine's scene manager and lets it run until
 * the board has been set up. The written state is then compared with the pieces and resources the
 * file asked for. The fixture must install its level source and create a level controller before a
 * scene is opened.
 */
#include <filesystem>
#include <fstream>
#include <memory>

#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/QuietEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "game/GameContent.h"
#include "game/board/BoardTemplates.h"
#include "game/board/Tileset.h"
#include "game/level/GameManager.h"
#include "game/sim/LevelSceneSource.h"
#include "game/sim/SimState.h"

namespace {

namespace fs = std::filesystem;

// A level folder of its own per test, a fresh engine, and levels opened by scene name.
class SimStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = qv::test::MakeQuietEngine();
        ASSERT_TRUE(GameContent::Prepare(*engine, QUORVANE_ASSETS));
        // The test's name and the process id keep tests running in parallel out of each other's
        // folders.
        folder = fs::temp_directory_path() /
                 ("quorvane-simstate-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                  "-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        // Order matters: the first folder holding the file wins, so a test can replace a shipped
        // level by writing one of the same name.
        source.folders = {folder, fs::path(QUORVANE_ASSETS) / "levels"};
        source.Install(*engine);
        // The board takes its resource looks from the level controller.
        qv::GameObject* o = qv::GameObject::Create("GameManager");
        // The controller has to outlive the scene loads made later by Open.
        qv::Object::DontDestroyOnLoad(o);
        BoardTemplates::Default().ApplyTo(*o->AddComponent<GameManager>());
    }
    void TearDown() override {
        // The engine goes first, while the level source installed in it and the folder that source
        // reads still exist.
        engine.reset();
        fs::remove_all(folder);
    }
    void Write(const std::string& scene, const std::string& body) {
        std::ofstream(folder / (scene + ".json")) << body;
    }
    // Loads the scene and runs 1.5 seconds of frames so that the set-up is over before the board
    // is read. Returns null when the load is refused or no tagged board is found, so callers check
    // the result first.
    Tileset* Open(const std::string& scene) {
        if (!engine->scenes.LoadSceneNow(scene)) return nullptr;
        qv::HeadlessRunner(*engine).RunFor(1.5);
        qv::GameObject* o = qv::GameObject::FindWithTag("Tileset");
        return o ? o->GetComponent<Tileset>() : nullptr;
    }

    std::unique_ptr<qv::Engine> engine;
    fs::path folder;
    LevelSceneSource source;
};

TEST_F(SimStateTest, LevelFoldersAreSearchedInOrderBeforeTheGamesOwn) {
    EXPECT_EQ(source.FindLevelFile("LVL0"), fs::path(QUORVANE_ASSETS) / "levels" / "LVL0.json");
    // The same name is looked up before and after this write, so the second answer must come from
    // the folder as it is now.
    Write("LVL0", "{}");
    EXPECT_EQ(source.FindLevelFile("LVL0"), folder / "LVL0.json");
    EXPECT_TRUE(source.FindLevelFile("NOPE").empty());
    // Joined to the shipped levels folder this path would reach a real file, so the empty result
    // shows that the name itself is refused.
    EXPECT_TRUE(source.FindLevelFile("../levels/LVL0").empty()) << "only scene names are looked up";
}

TEST_F(SimStateTest, ARefusedLevelFileIsNotOpenedAndTheSceneStays) {
    Write("GOOD", R"({"format": 1, "scene": "GOOD", "settings": {},
                      "resources": [". . . . .", ". . . . .", ". . . . .", ". . . . ."]})");
    // No resource rows at all, where GOOD gives four rows of five cells.
    Write("BAD", R"({"format": 1, "scene": "BAD", "settings": {}, "resources": []})");
    // The board is the same as GOOD's; only the scene named inside differs from the file's name.
    Write("MISNAMED", R"({"format": 1, "scene": "OTHER", "settings": {},
                          "resources": [". . . . .", ". . . . .", ". . . . .", ". . . . ."]})");
    // GOOD is opened first so that there is an active scene for the refused loads to leave in
    // place.
    ASSERT_NE(Open("GOOD"), nullptr);
    EXPECT_EQ(engine->scenes.LoadSceneNow("BAD"), nullptr);
    EXPECT_EQ(engine->scenes.LoadSceneNow("MISNAMED"), nullptr);
    EXPECT_EQ(engine->scenes.GetActiveScene().name(), "GOOD");
}

TEST_F(SimStateTest, TheBoardIsWrittenCellByCellWithWhatEachTileHolds) {
    // Rows are listed from the top, so the first is y = 3 and its "W" lies at (4, 3). The rocks at
    // (3, 1) leave out "blocking" and are expected to block.
    Write("T", R"({"format": 1, "scene": "T", "settings": {},
        "resources": ["E . . . W", ". . . . .", ". . W . .", ". . . . E"],
        "pieces": [{"kind": "house", "at": [1, 3], "needs": [1, -1]},
                   {"kind": "house", "at": [4, 0], "needs": [1]},
                   {"kind": "rocks", "at": [2, 2]},
                   {"kind": "toggleRocks", "at": [3, 2], "blocking": false},
                   {"kind": "toggleRocks", "at": [3, 1]},
                   {"kind": "strawberry", "at": [2, 1]},
                   {"kind": "mine", "at": [0, 1]},
                   {"kind": "enemyCrystal", "at": [4, 1]}]})");
    Tileset* board = Open("T");
    ASSERT_NE(board, nullptr);
    SimState::Json out;
    SimState::WriteBoard(*board, out);

    EXPECT_EQ(out["board"], SimState::Json::parse(R"(["E . . . W", ". . . . .", ". . W . .", ". . . . E"])"));
    ASSERT_EQ(out["tiles"].size(), 20u);
    // Tiles are written row by row from the top, five to a row: (0, 3) is entry 0, (2, 1) is (3 -
    // 1) * 5 + 2 = 12 and (4, 0) is the last, 19.
    auto tile = [&](int x, int y) { return out["tiles"][static_cast<size_t>((3 - y) * 5 + x)]; };
    EXPECT_EQ(tile(0, 3)["x"], 0);
    EXPECT_EQ(tile(0, 3)["y"], 3);
    EXPECT_EQ(tile(0, 3)["power"], 1);
    EXPECT_EQ(tile(4, 3)["power"], -1);
    EXPECT_EQ(tile(0, 3)["has"], SimState::Json::parse(R"(["EnergyField"])"));
    EXPECT_EQ(tile(1, 3)["blocked"], true);
    EXPECT_EQ(tile(2, 2)["has"], SimState::Json::parse(R"(["Blocker"])"));
    EXPECT_EQ(tile(3, 2)["has"], SimState::Json::parse(R"(["toggleRocks"])")) << "not blocking now";
    EXPECT_EQ(tile(3, 1)["has"], SimState::Json::parse(R"(["Blocker"])")) << "a blocking switchable rock";
    EXPECT_EQ(tile(3, 2)["blocked"], false);
    EXPECT_EQ(tile(2, 1)["has"], SimState::Json::parse(R"(["Strawberry", "WaterField"])"))
        << "in child order: the set-up remakes the resource after the pieces";
    EXPECT_EQ(tile(0, 1)["has"], SimState::Json::parse(R"(["Tower"])")) << "a mine is a tower-tagged piece";
    EXPECT_EQ(tile(4, 1)["has"], SimState::Json::parse(R"(["Blocker"])"));
    EXPECT_EQ(tile(4, 0)["has"], SimState::Json::parse(R"(["House", "EnergyField"])"));

    // Houses in the order of the board's rows, top row first; the field under a house counts.
    ASSERT_EQ(out["houses"].size(), 2u);
    // No resource lies under this house, so nothing is received and both needs stay open.
    EXPECT_EQ(out["houses"][0], SimState::Json::parse(
        R"({"x": 1, "y": 3, "needs": [1, -1], "received": [], "powered": false, "creeped": false})"));
    // This house stands on the "E" of the bottom row, whose 1 meets its only need.
    EXPECT_EQ(out["houses"][1], SimState::Json::parse(
        R"({"x": 4, "y": 0, "needs": [1], "received": [1], "powered": true, "creeped": false})"));
    EXPECT_EQ(out["mines"], SimState::Json::parse(R"([{"x": 0, "y": 1, "on": false}])"));
}

} // namespace
