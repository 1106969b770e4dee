#pragma once

#include <cstdint>
#include <string>

#include "game/i18n/LanguageManager.h"
#include "game/level/LevelSelectMenu.h"

class GameManager;

// The level select, the options window and the side menu as the level controller drives them:
// each call goes to the scene's LevelSelectMenu, and does nothing in a scene without one.
class LevelMenus {
public:
    static void ShowNormalLevels(GameManager&) { With([](LevelSelectMenu& m) { m.ShowNormalLevels(); }); }
    // The display language chosen by the player, else the device's; -1 when it is none of the
    // thirteen.
    static int32_t getUserLanguageId() { return LanguageManager::getUserLanguageId(); }
    static void ClickLanguage(GameManager&, int32_t which) {
        With([which](LevelSelectMenu& m) { m.ClickLanguage(which); });
    }
    static void SetupLevelSelect(GameManager&) { With([](LevelSelectMenu& m) { m.SetupLevelSelect(); }); }
    static void ChangeLevelsSortingLayer(GameManager&, const char* layer) {
        With([layer](LevelSelectMenu& m) { m.ChangeLevelsSortingLayer(layer); });
    }
    static void pushGoodLevel(GameManager&, int32_t which) {
        With([which](LevelSelectMenu& m) { m.pushGoodLevel(which); });
    }
    static void HideOptions(GameManager&) { With([](LevelSelectMenu& m) { m.HideOptions(); }); }
    static void CloseMenu(GameManager&) { With([](LevelSelectMenu& m) { m.CloseMenu(); }); }
    // Close the options, the level select and the side menu on a click outside them.
    static void CheckHideOptions(GameManager&) { With([](LevelSelectMenu& m) { m.CheckHideOptions(); }); }
    static void CheckHideLevels(GameManager&) { With([](LevelSelectMenu& m) { m.CheckHideLevels(); }); }
    static void CheckHideMenu(GameManager&) { With([](LevelSelectMenu& m) { m.CheckHideMenu(); }); }

private:
    template <class Call>
    static void With(Call call) {
        if (LevelSelectMenu* menu = LevelSelectMenu::instance.get()) call(*menu);
    }
};
