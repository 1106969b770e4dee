#pragma once

#include <cstdint>
#include <vector>

// What the level controller asks of the progress store and the achievements. Placeholder:
// filled by the progress-store and achievements work, which forwards these to the store; until
// then nothing is counted or stored, no level counts as won and the warp switches count as
// unlocked (so no warp cut-scene starts).
class LevelProgress {
public:
    // The lifetime tower counter grows by one.
    static void OnTowerBuild() {}
    static int32_t TowersBuild() { return 0; }
    // Towers used to win each main level by level number; negative = never won.
    static std::vector<int32_t> towersUsedToWin() { return {}; }
    static bool warpSwitchesUnlocked() { return true; }
    static void SetWarpSwitchesUnlocked() {}
    static void UnlockBuilderAchievement() {}
    // Writes the stored settings.
    static void SavePrefs() {}
};
