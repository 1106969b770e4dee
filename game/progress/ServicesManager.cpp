/*
 * Sends achievement requests to the platform's game services. Each named method passes its id to
 * Unlock, which first asks the session list whether the id is new and then whether the catalogue
 * has achievements on. The list is shared by the whole class.
 */
#include "game/progress/ServicesManager.h"

#include "engine/core/Log.h"
#include "game/content/App.h"
#include "game/level/GameManager.h"
#include "game/platform/GameServices.h"

// Static and never emptied here, so ids stay recorded across scene loads until the program ends.
std::vector<std::string> ServicesManager::calledThisSession;

// Built on the first call and kept, so the returned reference stays valid.
const std::vector<std::string>& ServicesManager::AllAchievements() {
    static const std::vector<std::string> all = {
        PERFECTIONIST, BUILDER, ROCKET, FREEGANIN, CRAZY_STRAWBERRY, WHAT_NOW,
        SPACE_BABY, WINTER_WON, HOUSE_BUILDING_WON, TILE_SHIFTING_WON, SECRET_ENDING};
    return all;
}

// Asking also claims the id: a second call with the same text returns false even if nothing was
// sent.
bool ServicesManager::AchievementRecallSafetyCheck(const std::string& achievement) {
    for (const std::string& called : calledThisSession) {
        if (called == achievement) {
            qv::Log::Warning("Achievement already called this session: " + achievement);
            return false;
        }
    }
    calledThisSession.push_back(achievement);
    return true;
}

void ServicesManager::Unlock(const std::string& id) {
    // The check records the id even when achievements are off, so each goes out once a run.
    if (!AchievementRecallSafetyCheck(id)) return;
    App* app = App::Inst();
    // An id stopped here is already recorded, so turning achievements on later in the run doesn't
    // send it.
    if (!app || !app->achievementsActive()) return;
    GameServices::Current().UnlockAchievement(id);
}

void ServicesManager::UnlockPerfectionistAchievement() { Unlock(PERFECTIONIST); }
void ServicesManager::UnlockBuilderAchievement() { Unlock(BUILDER); }
void ServicesManager::UnlockRocketAchievement() { Unlock(ROCKET); }
void ServicesManager::FreeganinAchievement() { Unlock(FREEGANIN); }
void ServicesManager::CrazyStrawberryAchievement() { Unlock(CRAZY_STRAWBERRY); }
void ServicesManager::WhatNowAchievement() { Unlock(WHAT_NOW); }
void ServicesManager::SpaceBabyAchievement() { Unlock(SPACE_BABY); }
void ServicesManager::WinterWonAchievement() { Unlock(WINTER_WON); }
void ServicesManager::HouseBuildingWonAchievement() { Unlock(HOUSE_BUILDING_WON); }
void ServicesManager::TileShiftingWonAchievement() { Unlock(TILE_SHIFTING_WON); }
void ServicesManager::SecretEndingAchievment() { Unlock(SECRET_ENDING); }

void ServicesManager::ShowAchievements() {
    if (!GameManager::IS_MOBILE) return;
    GameServices& services = GameServices::Current();
    // Without a ready client, this call only starts one and doesn't ask for the screen.
    if (services.IsClientInitialised()) services.ShowAchievementsScreen();
    else services.InitialiseClient();
}
