#pragma once

#include <cstdint>
#include <vector>

#include "game/progress/ServicesManager.h"

// What the level controller asks of the progress store and the achievements. Without a
// progress store (a bare test scene) nothing is counted or stored, no level counts as won and
// the warp switches count as unlocked, so no warp cut-scene starts.
class LevelProgress {
public:
    // The lifetime tower counter grows by one.
    static void OnTowerBuild();
    static int32_t TowersBuild();
    // Towers used to win each main level by level number; negative = never won.
    static std::vector<int32_t> towersUsedToWin();
    static bool warpSwitchesUnlocked();
    static void SetWarpSwitchesUnlocked();
    static void UnlockBuilderAchievement() { ServicesManager::UnlockBuilderAchievement(); }
    // Writes the stored settings.
    static void SavePrefs();
};
