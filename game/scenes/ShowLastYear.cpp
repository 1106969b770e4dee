/*
 * Picks the year for the loading screen and hands it to the splash: the name in the scene's level
 * settings comes first, and without them the year is worked out from saved progress.
 */
#include "game/scenes/ShowLastYear.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "game/content/App.h"
#include "game/content/LVLsettings.h"
#include "game/content/LevelData.h"
#include "game/content/LevelList.h"
#include "game/platform/AndroidTvChecker.h"
#include "game/progress/SaveControl.h"
#include "game/scenes/ScreenMode.h"
#include "game/scenes/YearSplashScript.h"

std::string ShowLastYear::NextYear(int32_t lastWonLevel) {
    App* app = App::Inst();
    LevelList* main = app ? app->mainLevels() : nullptr;
    LevelData* last = main ? main->GetLastLevel() : nullptr;
    // With 30 as the last level, 4 won gives 5 and 30 won gives 1; a missing level list also gives
    // 1.
    const int32_t n = last && lastWonLevel < last->levelNum ? lastWonLevel + 1 : 1;
    return std::to_string(n);
}

void ShowLastYear::Start() {
    if (qv::Application::isMobilePlatform() && !AndroidTvChecker::IsAndroidOrFireTv()) ScreenMode::Picture600High();
    qv::GameObject* root = &gameObject();
    while (root->parent()) root = root->parent();
    // The whole tree is kept from its root, so the splash stays up while the next scene replaces
    // this one.
    qv::Object::DontDestroyOnLoad(root);
    SaveControl* store = SaveControl::instance.get();
    // Loaded before LastWonLevel is read below.
    if (store) store->Load();
    if (!yearSplashScript) return;
    if (qv::GameObject* settings = qv::GameObject::FindWithTag("LVLmanager"))
        if (auto* level = settings->GetComponent<LVLsettings>()) {
            yearSplashScript->ShowSplashForever(level->levelName);
            return;
        }
    yearSplashScript->ShowSplashForever(NextYear(store ? store->LastWonLevel() : 0));
}
