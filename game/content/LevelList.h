#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/content/LevelData.h"

// One ordered list of levels: the main campaign or a pack. The filtered views are made on
// first request and kept.
class LevelList {
public:
    explicit LevelList(std::vector<LevelData*> levels = {}) : levels(std::move(levels)) {}

    const std::vector<LevelData*>& GetAllLevelList() const { return levels; }
    const std::vector<LevelData*>& GetNormalLevels() const;
    const std::vector<LevelData*>& GetLevelsWithStrawberry() const;
    const std::vector<LevelData*>& GetLevelsWithWarp() const;
    const std::vector<LevelData*>& GetLevelsWithEaster() const;
    const std::vector<LevelData*>& GetLevelsWithIntermission() const;

    LevelData* GetNormalLevel(const std::string& sceneName) const;
    LevelData* GetNormalLevel(int levelNum) const;
    // The normal level at `index`, or none when the list holds no such position.
    LevelData* GetNormalLevelByIndex(int index) const;
    LevelData* GetNextLevel(const std::string& currentSceneName) const;
    // The warp level reached by the warp entrance whose warp level has number `levelNumber`.
    LevelData* GetWarpWithLvlNum(int levelNumber) const;
    LevelData* GetLastLevel() const;
    LevelData* GetOneBeforeLast() const;

private:
    template <class Keep>
    const std::vector<LevelData*>& Cached(std::optional<std::vector<LevelData*>>& cache,
                                          Keep keep) const;

    std::vector<LevelData*> levels;
    mutable std::optional<std::vector<LevelData*>> nonWarpLevels;
    mutable std::optional<std::vector<LevelData*>> strawberryLevels;
    mutable std::optional<std::vector<LevelData*>> warpLevels;
    mutable std::optional<std::vector<LevelData*>> easterLevels;
    mutable std::optional<std::vector<LevelData*>> intermissionLevels;
};
