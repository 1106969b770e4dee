#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

// The achievements, each requested at most once per run. The request goes to the platform's
// game services when the catalogue has achievements on: a phone's service, the desktop's own
// list in the data folder, or nothing in a build without services.
class ServicesManager : public qv::Component {
public:
    static constexpr const char* PERFECTIONIST = "Perfectionist";
    static constexpr const char* BUILDER = "Architect of the future";
    static constexpr const char* ROCKET = "Rocket Launched";
    static constexpr const char* FREEGANIN = "Freeganin";
    static constexpr const char* CRAZY_STRAWBERRY = "What's going on there?";
    static constexpr const char* WHAT_NOW = "What Now?!";
    static constexpr const char* SPACE_BABY = "Space Baby";
    static constexpr const char* WINTER_WON = "Winter Survivor";
    static constexpr const char* HOUSE_BUILDING_WON = "Colony Founded!";
    static constexpr const char* TILE_SHIFTING_WON = "Tile Shifting Champion";
    static constexpr const char* SECRET_ENDING = "Secret Ending!";
    // Every achievement, in the order the achievements panel lists them.
    static const std::vector<std::string>& AllAchievements();

    static std::vector<std::string> calledThisSession;

    // False, with a warning, for an id already requested in this run; else records it.
    static bool AchievementRecallSafetyCheck(const std::string& achievement);

    static void UnlockPerfectionistAchievement();
    static void UnlockBuilderAchievement();
    static void UnlockRocketAchievement();
    static void FreeganinAchievement();
    static void CrazyStrawberryAchievement();
    static void WhatNowAchievement();
    static void SpaceBabyAchievement();
    static void WinterWonAchievement();
    static void HouseBuildingWonAchievement();
    static void TileShiftingWonAchievement();
    static void SecretEndingAchievment();

    // Phones: the service's achievements screen, signing in first when needed.
    static void ShowAchievements();

private:
    static void Unlock(const std::string& id);
};
