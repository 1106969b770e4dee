/*
 * Answers questions about an ordered list of levels through filtered views, which Cached builds
 * from `levels` at the first request. The searches by scene name, number, index or neighbour run
 * over the normal view, so warp levels do not turn up there. GetWarpWithLvlNum uses the view of
 * levels with a warp. A failed search gives null.
 */
#include "game/content/LevelList.h"

// An unset cache means not built yet, so a view that came out empty is not built again. Null
// entries are left out, which lets the searches dereference without a check. Flags changed after
// the first request do not alter a built view.
template <class Keep>
const std::vector<LevelData*>& LevelList::Cached(std::optional<std::vector<LevelData*>>& cache,
                                                 Keep keep) const {
    if (!cache) {
        cache.emplace();
        for (LevelData* level : levels)
            if (level && keep(*level)) cache->push_back(level);
    }
    return *cache;
}

const std::vector<LevelData*>& LevelList::GetNormalLevels() const {
    return Cached(nonWarpLevels, [](const LevelData& l) { return !l.isWarpLevel; });
}
const std::vector<LevelData*>& LevelList::GetLevelsWithStrawberry() const {
    return Cached(strawberryLevels, [](const LevelData& l) { return l.HasStrawberry; });
}
const std::vector<LevelData*>& LevelList::GetLevelsWithWarp() const {
    return Cached(warpLevels, [](const LevelData& l) { return l.HasWarp; });
}
const std::vector<LevelData*>& LevelList::GetLevelsWithEaster() const {
    return Cached(easterLevels, [](const LevelData& l) { return l.HasEaster; });
}
const std::vector<LevelData*>& LevelList::GetLevelsWithIntermission() const {
    return Cached(intermissionLevels, [](const LevelData& l) { return l.IntermissionLevel; });
}

LevelData* LevelList::GetNormalLevel(const std::string& sceneName) const {
    for (LevelData* l : GetNormalLevels())
        if (l->GetSceneName() == sceneName) return l;
    return nullptr;
}

LevelData* LevelList::GetNormalLevel(int levelNum) const {
    for (LevelData* l : GetNormalLevels())
        if (l->levelNum == levelNum) return l;
    return nullptr;
}

// `index` counts normal levels only: in a list of A, a warp level and B, index 1 is B.
LevelData* LevelList::GetNormalLevelByIndex(int index) const {
    const auto& normal = GetNormalLevels();
    if (index < 0 || index >= static_cast<int>(normal.size())) return nullptr;
    return normal[static_cast<size_t>(index)];
}

// The last normal level has no next one, and a scene name not among the normal levels gives none
// either.
LevelData* LevelList::GetNextLevel(const std::string& currentSceneName) const {
    LevelData* current = GetNormalLevel(currentSceneName);
    if (!current) return nullptr;
    const auto& normal = GetNormalLevels();
    for (size_t i = 0; i < normal.size(); ++i)
        if (normal[i] == current) return i + 1 < normal.size() ? normal[i + 1] : nullptr;
    return nullptr;
}

// Searches the levels that hold the entrance, but compares and returns the level behind it.
LevelData* LevelList::GetWarpWithLvlNum(int levelNumber) const {
    for (LevelData* l : GetLevelsWithWarp())
        if (l->warpLevel && l->warpLevel->levelNum == levelNumber) return l->warpLevel;
    return nullptr;
}

LevelData* LevelList::GetLastLevel() const {
    const auto& normal = GetNormalLevels();
    return normal.empty() ? nullptr : normal.back();
}

LevelData* LevelList::GetOneBeforeLast() const {
    const auto& normal = GetNormalLevels();
    return normal.size() < 2 ? nullptr : normal[normal.size() - 2];
}
