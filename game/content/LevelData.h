/*
 * Holds one level's number, scene name, flags and links as plain values that the level lists
 * filter and search by.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string>

// The catalogue record of one level.
class LevelData {
public:
    enum class YearSplashDrawing : int32_t { NONE = 0, M1 = 1, M2 = 2, M3 = 3, M4 = 4, M5 = 5 };

    int levelNum = 0;
    bool isWarpLevel = false;
    bool HasStrawberry = false;
    bool HasWarp = false;
    // Not owned; LevelList::GetWarpWithLvlNum passes over a null here even when HasWarp is set.
    LevelData* warpLevel = nullptr;
    bool HasEaster = false;
    bool IntermissionLevel = false;
    int groundIndex = 0;
    YearSplashDrawing yearSplashDrawing = YearSplashDrawing::NONE;
    bool spawnCreepOnTowerBuild = false;
    bool creepWinBubbles = false;

    const std::string& GetSceneName() const { return sceneName; }
    void SetSceneName(std::string name) { sceneName = std::move(name); }

private:
    std::string sceneName;
};

// Lets EnumUtil list the drawings; a new one needs an entry here and a larger array size.
constexpr std::array<LevelData::YearSplashDrawing, 6> AllValues(LevelData::YearSplashDrawing) {
    using D = LevelData::YearSplashDrawing;
    return {D::NONE, D::M1, D::M2, D::M3, D::M4, D::M5};
}
