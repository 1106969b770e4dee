#include <filesystem>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/board/LevelFile.h"
#include "game/content/Catalogue.h"
#include "game/content/LevelList.h"
#include "game/sim/LevelSceneSource.h"

namespace {

namespace fs = std::filesystem;

// Every level the game's catalogue names is a level file the loader accepts, made for its scene,
// with the year of its number on its splash and at least one house to power.
TEST(CampaignFilesTest, EveryCatalogueLevelHasAnAcceptedFile) {
    qv::EngineOptions options;
    options.logToStderr = false;
    options.readEnvironment = false;
    qv::Engine engine(options);
    std::string error;
    std::unique_ptr<Catalogue> catalogue = Catalogue::Read(std::string(QUORVANE_ASSETS) + "/catalogue.json", error);
    ASSERT_TRUE(catalogue) << error;
    LevelSceneSource source;
    source.folders = {fs::path(QUORVANE_ASSETS) / "levels"};
    ASSERT_TRUE(catalogue->build && catalogue->build->mainLevelList);
    const auto& main = catalogue->build->mainLevelList->GetAllLevelList();
    ASSERT_GE(main.size(), 10u);
    int normal = 0;
    for (size_t i = 0; i < main.size(); ++i) {
        const LevelData* level = main[i];
        SCOPED_TRACE(level->GetSceneName());
        fs::path file = source.FindLevelFile(level->GetSceneName());
        ASSERT_FALSE(file.empty());
        std::optional<LevelFile> read = LevelFile::Read(file.string(), error);
        ASSERT_TRUE(read) << error;
        EXPECT_EQ(read->scene, level->GetSceneName());
        // A warp level stands before the level it returns to and shares its number.
        if (level->isWarpLevel) {
            ASSERT_LT(i + 1, main.size()) << "a warp level must lead back to a main level";
            EXPECT_EQ(level->levelNum, main[i + 1]->levelNum);
        } else {
            EXPECT_EQ(level->levelNum, normal++);
        }
        EXPECT_EQ(read->levelName, std::to_string(level->levelNum + 1));
        bool hasHouse = false;
        for (const auto& p : read->pieces) hasHouse = hasHouse || p.kind == "house";
        EXPECT_TRUE(hasHouse);
    }
}

} // namespace
