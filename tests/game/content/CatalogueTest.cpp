/*
 * Checks how a catalogue JSON becomes level lists, packs and lookups, and that a malformed one is
 * refused with a useful message. The lookup tests share a fixture that loads small.json afresh for
 * each test and compare pointers with the entries the catalogue owns, so a copied level would fail
 * them. The broken cases bypass that fixture: each hands a JSON text straight to Catalogue::Parse
 * and searches the error for the file name and the key at fault.
 */
#include <memory>

#include <gtest/gtest.h>

#include "tests/support/QuietEngine.h"
#include "engine/core/Engine.h"
#include "game/content/App.h"
#include "game/content/Catalogue.h"
#include "game/content/EnumUtil.h"

namespace {

class CatalogueTest : public ::testing::Test {
protected:
    // Load has to leave the catalogue's app as the one App::Inst() returns, which the second
    // ASSERT checks before main is taken from it. A fatal failure here makes googletest skip the
    // test body, so no body runs with a null cat.
    void SetUp() override {
        engine = qv::test::MakeQuietEngine();
        log = qv::test::CaptureLog(*engine);
        cat = Catalogue::Load(std::string(QUORVANE_TEST_DATA) + "/catalogue/small.json");
        ASSERT_NE(cat, nullptr);
        app = App::Inst();
        ASSERT_EQ(app, cat->app.get());
        main = app->mainLevels();
    }
    // The pointer is borrowed from cat. at() throws on an unknown id, so a mistyped id fails the
    // test instead of passing as an expected null.
    LevelData* L(const char* id) { return cat->levels.at(id).get(); }

    // Members are destroyed in reverse order, so cat goes before the engine. app and main are
    // plain pointers, and app dies with cat.
    std::unique_ptr<qv::Engine> engine;
    qv::CaptureSink* log = nullptr;
    std::unique_ptr<Catalogue> cat;
    App* app = nullptr;
    LevelList* main = nullptr;
};

TEST_F(CatalogueTest, NormalLevelsSkipWarpLevels) {
    std::vector<LevelData*> normal = main->GetNormalLevels();
    EXPECT_EQ(normal, (std::vector<LevelData*>{L("LVL0"), L("LVL1"), L("LVL2"), L("LVL3")}));
    EXPECT_EQ(&main->GetNormalLevels(), &main->GetNormalLevels()) << "the view is made once";
    EXPECT_EQ(main->GetNormalLevel("WARP3"), nullptr);
    EXPECT_EQ(main->GetNormalLevel(3), L("LVL3")) << "the normal level, not the warp of the same number";
    EXPECT_EQ(main->GetNormalLevel("lvl1"), nullptr) << "scene names compare case-sensitively";
    EXPECT_EQ(main->GetNormalLevelByIndex(2), L("LVL2"));
    // Four normal levels make 3 the last valid index, so 4 must give null.
    EXPECT_EQ(main->GetNormalLevelByIndex(4), nullptr);
    EXPECT_EQ(main->GetLastLevel(), L("LVL3"));
    EXPECT_EQ(main->GetOneBeforeLast(), L("LVL2"));
    EXPECT_EQ(main->GetLevelsWithStrawberry(), std::vector<LevelData*>{L("LVL1")});
    EXPECT_EQ(main->GetLevelsWithWarp(), std::vector<LevelData*>{L("LVL2")});
    EXPECT_EQ(L("LVL3")->yearSplashDrawing, LevelData::YearSplashDrawing::M2);
}

TEST_F(CatalogueTest, NextLevel) {
    struct Case {
        const char* scene;
        LevelData* want;
    };
    // Null covers two situations: LVL3 is the last normal level, while WARP3, WINTER0 and END are
    // not in the normal sequence at all.
    for (const Case& c : {Case{"LVL0", L("LVL1")}, Case{"LVL2", L("LVL3")}, Case{"LVL3", nullptr},
                          Case{"WARP3", nullptr}, Case{"WINTER0", nullptr}, Case{"END", nullptr}})
        EXPECT_EQ(main->GetNextLevel(c.scene), c.want) << c.scene;
}

TEST_F(CatalogueTest, WarpLevelByItsNumber) {
    // LVL3 and WARP3 share the number 3; this lookup yields the warp, where GetNormalLevel(3)
    // yields LVL3.
    EXPECT_EQ(main->GetWarpWithLvlNum(3), L("WARP3"));
    EXPECT_EQ(main->GetWarpWithLvlNum(5), nullptr);
}

TEST_F(CatalogueTest, LookupOverEveryActiveList) {
    EXPECT_EQ(app->GetLevelFromAll("WARP3"), L("WARP3"));
    EXPECT_EQ(app->GetLevelFromAll("WINTER0"), L("WINTER0"));
    EXPECT_EQ(app->GetLevelFromAll("SHIFT0"), nullptr) << "the shifting pack is off in this build";
    // The pack is still reported for a level the search above misses, so membership does not
    // depend on the pack being active.
    EXPECT_EQ(app->GetWhichPack(L("SHIFT0")), App::LevelPack::TILE_SHIFTING);
    // LVL1 is in the main list and in the winter pack, and the pack is what counts; LVL0 is in no
    // pack and gives UNDEFINED.
    EXPECT_EQ(app->GetWhichPack(L("LVL1")), App::LevelPack::WINTER) << "membership by identity";
    EXPECT_EQ(app->GetWhichPack(L("LVL0")), App::LevelPack::UNDEFINED);
    EXPECT_EQ(app->GetLevelFromAll("FAKEEND"), L("FAKEEND"));
    EXPECT_EQ(app->GetLevelFromAll("END"), L("END"));
    EXPECT_EQ(app->GetLevelFromAll("NOPE"), nullptr);
    ASSERT_EQ(app->currentBuildLevelLists.size(), 2u);
    EXPECT_EQ(app->currentBuildLevelLists[1], cat->lists.at("winter").get());
}

TEST_F(CatalogueTest, PacksAndTheirThresholds) {
    EXPECT_EQ(app->GetPackLevels(App::LevelPack::WINTER), cat->lists.at("winter").get());
    EXPECT_TRUE(app->LevelPackActive(App::LevelPack::WINTER));
    EXPECT_FALSE(app->LevelPackActive(App::LevelPack::HOUSE_BUILDING));
    // The thresholds do not rise with the argument: 1 gives 3, 2 gives 11 and 3 gives 10.
    EXPECT_EQ(app->currentBuild->GetStrawToUnlockPack(1), 3);
    EXPECT_EQ(app->currentBuild->GetStrawToUnlockPack(3), 10);
    EXPECT_EQ(app->currentBuild->GetStrawToUnlockPack(2), 11);
    log->Clear();
    EXPECT_EQ(app->GetPackLevels(App::LevelPack::UNDEFINED), nullptr);
    EXPECT_TRUE(log->Contains("Level pack not found"));
    log->Clear();
    // The cast makes a value outside the four enumerators, which must be logged and answered with
    // false.
    EXPECT_FALSE(app->LevelPackActive(static_cast<App::LevelPack>(9)));
    EXPECT_TRUE(log->Contains("Level pack not found"));
    // An argument of 0 gives the largest 32-bit int, a threshold no int count can exceed.
    EXPECT_EQ(app->currentBuild->GetStrawToUnlockPack(0), 2147483647);
    auto packs = EnumUtil::GetValues<App::LevelPack>();
    EXPECT_EQ(packs.size(), 4u);
    EXPECT_EQ(packs[0], App::LevelPack::UNDEFINED);
    EXPECT_EQ(packs[3], App::LevelPack::HOUSE_BUILDING);
}

TEST_F(CatalogueTest, TheGamesOwnCatalogueLoads) {
    std::string error;
    auto own = Catalogue::Read(std::string(QUORVANE_ASSETS) + "/catalogue.json", error);
    ASSERT_NE(own, nullptr) << error;
    EXPECT_NE(own->app->mainLevels(), nullptr);
}

// name becomes part of the test name, so it must be unique and hold just letters, digits and
// underscores. key is the path expected somewhere in the error.
struct BrokenCase {
    const char* name;
    const char* text;
    const char* key;
};

class BrokenCatalogue : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenCatalogue, IsRefusedWithFileAndKey) {
    std::string error;
    EXPECT_EQ(Catalogue::Parse(GetParam().text, "cat.json", error), nullptr);
    EXPECT_NE(error.find("cat.json"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().key), std::string::npos) << error;
}

// Some texts lack more than one thing: level_without_scene also has a build with no mainLevelList,
// yet the error must name levels.A.sceneName. Keep this in mind when changing the order of the
// parser's checks.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenCatalogue,
    ::testing::Values(
        BrokenCase{"no_build", R"({"format": 1, "levels": {}, "lists": {}})", "build"},
        BrokenCase{"unknown_key", R"({"format": 1, "levels": {}, "lists": {}, "build": {}, "extra": 1})", "extra"},
        BrokenCase{"missing_main_list", R"({"format": 1, "levels": {}, "lists": {}, "build": {}})", "build.mainLevelList"},
        BrokenCase{"list_names_no_level", R"({"format": 1, "levels": {}, "lists": {"main": ["X"]}, "build": {"mainLevelList": "main"}})", "lists.main[0]"},
        BrokenCase{"level_without_scene", R"({"format": 1, "levels": {"A": {"levelNum": 0}}, "lists": {}, "build": {}})", "levels.A.sceneName"},
        BrokenCase{"level_num_too_big", R"({"format": 1, "levels": {"A": {"levelNum": 100, "sceneName": "A"}}, "lists": {}, "build": {}})", "levels.A.levelNum"},
        BrokenCase{"warp_without_target", R"({"format": 1, "levels": {"A": {"levelNum": 0, "sceneName": "A", "HasWarp": true}}, "lists": {}, "build": {}})", "levels.A.warpLevel"},
        BrokenCase{"bad_drawing", R"({"format": 1, "levels": {"A": {"levelNum": 0, "sceneName": "A", "yearSplashDrawing": "M9"}}, "lists": {}, "build": {}})", "levels.A.yearSplashDrawing"},
        BrokenCase{"app_names_no_list", R"({"format": 1, "levels": {}, "lists": {"m": []}, "build": {"mainLevelList": "m"}, "app": {"winterLevelPack": "w"}})", "app.winterLevelPack"},
        BrokenCase{"wrong_format", R"({"format": 3, "levels": {}, "lists": {}, "build": {}})", "format"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
