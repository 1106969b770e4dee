/*
 * Passes the level controller's questions and changes on to the save store, with a neutral answer
 * when there is none.
 */
#include "game/level/LevelProgress.h"

#include "game/progress/Prefs.h"
#include "game/progress/SaveControl.h"

namespace {
// The store with its save file read, or none.
SaveControl* Store() {
    SaveControl* store = SaveControl::instance.get();
    // Load runs on every access, so callers need no set-up order of their own before reading or
    // changing a counter.
    if (store) store->Load();
    return store;
}
} // namespace

void LevelProgress::OnTowerBuild() {
    if (SaveControl* store = Store()) store->OnTowerBuild();
}

int32_t LevelProgress::TowersBuild() {
    SaveControl* store = Store();
    return store ? store->TowersBuild() : 0;
}

std::vector<int32_t> LevelProgress::towersUsedToWin() {
    SaveControl* store = Store();
    return store ? store->towersUsedToWin : std::vector<int32_t>{};
}

bool LevelProgress::warpSwitchesUnlocked() {
    SaveControl* store = Store();
    return !store || store->warpSwitchesUnlocked;
}

void LevelProgress::SetWarpSwitchesUnlocked() {
    // Store() is called for its loading as well as for the null check; the setter itself is
    // static.
    if (Store()) SaveControl::SetWarpSwitchesUnlocked();
}

void LevelProgress::SavePrefs() { Prefs::Save(); }
