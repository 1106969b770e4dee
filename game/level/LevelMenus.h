#pragma once

#include <cstdint>

class GameManager;

// The level select, the options window and the side menu as the level controller drives them.
// Placeholder: filled by the level-select and menus work.
class LevelMenus {
public:
    static void ShowNormalLevels(GameManager&) {}
    // The display language chosen by the player or the system (translations work).
    static int32_t getUserLanguageId() { return 0; }
    static void ClickLanguage(GameManager&, int32_t) {}
    static void SetupLevelSelect(GameManager&) {}
    static void ChangeLevelsSortingLayer(GameManager&, const char*) {}
    static void pushGoodLevel(GameManager&, int32_t) {}
    static void HideOptions(GameManager&) {}
    // Close the options, the level select and the side menu on a click outside them.
    static void CheckHideOptions(GameManager&) {}
    static void CheckHideLevels(GameManager&) {}
    static void CheckHideMenu(GameManager&) {}
};
