#pragma once

#include <cstdint>
#include <string>

#include "game/content/LevelData.h"
#include "game/content/LevelList.h"

// The configuration of one build of the game.
class AppBuild {
public:

    LevelList* mainLevelList = nullptr;
    bool winterLevelsActive = false;
    bool houseBuildingLevelsActive = false;
    bool tileShiftingLevelsActive = false;
    std::string productName = "Quorvane";
    std::string saveName = "quorvane";
    bool includeFallbackFonts = true;
    bool achievementsActive = false;
    bool achievementsListButtonActive = false;
    bool includeTitleScreen = false;
    bool disableShortOptions = false;
    bool showControlsOnFirstOpenLevel = false;
    // Sprites and templates, by asset name.
    std::string towerHiddenControls, towerPickedControls;
    bool androidTVOnly = false;
    LevelData* end = nullptr;
    bool showEndingCutscene = false;
    bool showTitleScreenFlickeringScreen = false;
    std::string tutorialObjectGhost, tooltipTitleSceen, titleScreenBG;
    std::string restartBtnUp, restartBtnDown, restartBtnBlock;
    LevelData* minLvlToUnlockWarp = nullptr;
    LevelData* levelBeforeFakeEnd = nullptr;
    LevelData* levelAfterFakeEnd = nullptr;

    // Strawberries needed to open a pack; the largest int for anything but the three packs.
    int32_t GetStrawToUnlockPack(int32_t pack) const;
    void SetStrawToUnlock(int32_t winter, int32_t houses, int32_t shifting);

private:
    int32_t strawToUnlockWinter = 9;
    int32_t strawToUnlockHousesPack = 10;
    int32_t strawToUnlockShiftingPack = 11;
};
