#include "game/content/App.h"

#include <algorithm>

#include "engine/core/Log.h"

std::vector<std::weak_ptr<App>>& App::Loaded() {
    static std::vector<std::weak_ptr<App>> loaded;
    return loaded;
}

std::weak_ptr<App>& App::Kept() {
    static std::weak_ptr<App> kept;
    return kept;
}

void App::AddLoaded(const std::shared_ptr<App>& app) {
    auto& loaded = Loaded();
    std::erase_if(loaded, [](const std::weak_ptr<App>& a) { return a.expired(); });
    loaded.push_back(app);
}

App* App::Inst() {
    if (auto kept = Kept().lock()) return kept.get();
    for (const std::weak_ptr<App>& candidate : Loaded()) {
        if (auto app = candidate.lock()) {
            Kept() = app;
            return app.get();
        }
    }
    return nullptr;
}

void App::RecreateList() {
    currentBuildLevelLists.clear();
    if (!currentBuild) return;
    currentBuildLevelLists.push_back(currentBuild->mainLevelList);
    if (currentBuild->winterLevelsActive) currentBuildLevelLists.push_back(winterLevelPack);
    if (currentBuild->tileShiftingLevelsActive) currentBuildLevelLists.push_back(tileShiftingLevelPack);
    if (currentBuild->houseBuildingLevelsActive) currentBuildLevelLists.push_back(houseBuildingLevelPack);
}

LevelData* App::GetLevelFromAll(const std::string& sceneName) const {
    for (LevelList* list : currentBuildLevelLists) {
        if (!list) continue;
        for (LevelData* level : list->GetAllLevelList())
            if (level && level->GetSceneName() == sceneName) return level;
    }
    if (fakeEnd && fakeEnd->GetSceneName() == sceneName) return fakeEnd;
    if (end() && end()->GetSceneName() == sceneName) return end();
    if (final && final->GetSceneName() == sceneName) return final;
    return nullptr;
}

LevelList* App::GetPackLevels(LevelPack pack) const {
    switch (pack) {
    case LevelPack::WINTER: return winterLevelPack;
    case LevelPack::TILE_SHIFTING: return tileShiftingLevelPack;
    case LevelPack::HOUSE_BUILDING: return houseBuildingLevelPack;
    default:
        qv::Log::Error("Level pack not found");
        return nullptr;
    }
}

bool App::LevelPackActive(LevelPack pack) const {
    if (!currentBuild) return false;
    switch (pack) {
    case LevelPack::WINTER: return currentBuild->winterLevelsActive;
    case LevelPack::TILE_SHIFTING: return currentBuild->tileShiftingLevelsActive;
    case LevelPack::HOUSE_BUILDING: return currentBuild->houseBuildingLevelsActive;
    default:
        qv::Log::Error("Level pack not found");
        return false;
    }
}

App::LevelPack App::GetWhichPack(const LevelData* levelData) const {
    auto holds = [levelData](const LevelList* list) {
        if (!list || !levelData) return false;
        const auto& all = list->GetAllLevelList();
        return std::find(all.begin(), all.end(), levelData) != all.end();
    };
    if (holds(winterLevelPack)) return LevelPack::WINTER;
    if (holds(tileShiftingLevelPack)) return LevelPack::TILE_SHIFTING;
    if (holds(houseBuildingLevelPack)) return LevelPack::HOUSE_BUILDING;
    return LevelPack::UNDEFINED;
}

const char* App::LevelPackName(LevelPack pack) {
    switch (pack) {
    case LevelPack::UNDEFINED: return "UNDEFINED";
    case LevelPack::WINTER: return "WINTER";
    case LevelPack::TILE_SHIFTING: return "TILE_SHIFTING";
    case LevelPack::HOUSE_BUILDING: return "HOUSE_BUILDING";
    }
    return "UNDEFINED";
}
