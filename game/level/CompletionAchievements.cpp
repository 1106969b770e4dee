/*
 * Passes each achievement request straight to the ServicesManager function for it, keeping no
 * state and checking no condition. Callers therefore decide when an achievement is earned, and
 * repeated calls are repeated requests.
 */
#include "game/level/CompletionAchievements.h"

#include "game/progress/ServicesManager.h"

void CompletionAchievements::UnlockPerfectionistAchievement() { ServicesManager::UnlockPerfectionistAchievement(); }
void CompletionAchievements::WhatNowAchievement() { ServicesManager::WhatNowAchievement(); }
void CompletionAchievements::CrazyStrawberryAchievement() { ServicesManager::CrazyStrawberryAchievement(); }
void CompletionAchievements::SpaceBabyAchievement() { ServicesManager::SpaceBabyAchievement(); }
void CompletionAchievements::UnlockRocketAchievement() { ServicesManager::UnlockRocketAchievement(); }
void CompletionAchievements::WinterWonAchievement() { ServicesManager::WinterWonAchievement(); }
void CompletionAchievements::HouseBuildingWonAchievement() { ServicesManager::HouseBuildingWonAchievement(); }
void CompletionAchievements::TileShiftingWonAchievement() { ServicesManager::TileShiftingWonAchievement(); }
void CompletionAchievements::FreeganinAchievement() { ServicesManager::FreeganinAchievement(); }
// The target's name is spelled differently from this one, so a search for the one does not find
// the other.
void CompletionAchievements::SecretEndingAchievement() { ServicesManager::SecretEndingAchievment(); }
