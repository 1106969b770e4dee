#pragma once

// The achievements a won level, the ending, a finished pack or a strawberry can earn, each
// requested through ServicesManager (once a run, through the platform's game services).
class CompletionAchievements {
public:
    static void UnlockPerfectionistAchievement();
    static void WhatNowAchievement();
    static void CrazyStrawberryAchievement();
    static void SpaceBabyAchievement();
    static void UnlockRocketAchievement();
    static void WinterWonAchievement();
    static void HouseBuildingWonAchievement();
    static void TileShiftingWonAchievement();
    static void FreeganinAchievement();
    static void SecretEndingAchievement();
};
