#pragma once

// The achievements a won level, the ending, a finished pack or a strawberry can earn.
// Placeholder: filled by the cloud-save-and-achievements work, which unlocks each one through
// the platform's game services; until then nothing is unlocked.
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
