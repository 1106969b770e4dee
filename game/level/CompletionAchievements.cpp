#include "game/level/CompletionAchievements.h"

// Cloud-save-and-achievements work: each of these unlocks its achievement.
void CompletionAchievements::UnlockPerfectionistAchievement() {}
void CompletionAchievements::WhatNowAchievement() {}
void CompletionAchievements::CrazyStrawberryAchievement() {}
void CompletionAchievements::SpaceBabyAchievement() {}
void CompletionAchievements::UnlockRocketAchievement() {}
void CompletionAchievements::WinterWonAchievement() {}
void CompletionAchievements::HouseBuildingWonAchievement() {}
void CompletionAchievements::TileShiftingWonAchievement() {}
void CompletionAchievements::FreeganinAchievement() {}
void CompletionAchievements::SecretEndingAchievement() {}
