#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/content/AppBuild.h"
#include "game/content/LevelData.h"
#include "game/content/LevelList.h"

// The top of the level catalogue: the build in force, the packs and the special levels.
class App {
public:
    enum class LevelPack : int32_t { UNDEFINED = 0, WINTER = 1, TILE_SHIFTING = 2, HOUSE_BUILDING = 3 };
    // The pack's name as log lines write it ("WINTER").
    static const char* LevelPackName(LevelPack pack);

    AppBuild* currentBuild = nullptr;
    std::vector<LevelList*> currentBuildLevelLists;
    LevelList* winterLevelPack = nullptr;
    LevelList* tileShiftingLevelPack = nullptr;
    LevelList* houseBuildingLevelPack = nullptr;
    LevelData* fakeEnd = nullptr;
    LevelData* final = nullptr;
    int freeganinAchievementStrawberries = 10;

    // The single catalogue: the first loaded App record, kept until it is gone.
    static App* Inst();
    // Makes `app` a loaded record (the catalogue loader does this); it stays loaded while held.
    static void AddLoaded(const std::shared_ptr<App>& app);

    void RecreateList();
    LevelData* GetLevelFromAll(const std::string& sceneName) const;
    LevelList* GetPackLevels(LevelPack pack) const;
    bool LevelPackActive(LevelPack pack) const;
    LevelPack GetWhichPack(const LevelData* levelData) const;

    LevelData* end() const { return currentBuild ? currentBuild->end : nullptr; }
    LevelData* minLvlToUnlockWarp() const { return currentBuild ? currentBuild->minLvlToUnlockWarp : nullptr; }
    LevelData* levelBeforeFakeEnd() const { return currentBuild ? currentBuild->levelBeforeFakeEnd : nullptr; }
    LevelData* levelAfterFakeEnd() const { return currentBuild ? currentBuild->levelAfterFakeEnd : nullptr; }
    LevelList* mainLevels() const { return currentBuild ? currentBuild->mainLevelList : nullptr; }
    bool winterPackActive() const { return currentBuild && currentBuild->winterLevelsActive; }
    bool houseBuildingPackActive() const { return currentBuild && currentBuild->houseBuildingLevelsActive; }
    bool tileShiftingPackActive() const { return currentBuild && currentBuild->tileShiftingLevelsActive; }
    bool achievementsActive() const { return currentBuild && currentBuild->achievementsActive; }
    bool achievementsListButtonActive() const {
        return currentBuild && currentBuild->achievementsListButtonActive;
    }

private:
    static std::vector<std::weak_ptr<App>>& Loaded();
    static std::weak_ptr<App>& Kept();
};

constexpr std::array<App::LevelPack, 4> AllValues(App::LevelPack) {
    using P = App::LevelPack;
    return {P::UNDEFINED, P::WINTER, P::TILE_SHIFTING, P::HOUSE_BUILDING};
}
