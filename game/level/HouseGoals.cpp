/*
 * Forwards the goal calls to the controller's panel; without one, hiding and passing do nothing
 * and the update answers false, whereas a panel without goals answers true.
 */
#include "game/level/HouseGoals.h"

#include "game/level/GameManager.h"
#include "game/level/HouseBuildingManager.h"

void HouseGoals::HideGoals(GameManager& gm) {
    if (gm._houseBuildingManager) gm._houseBuildingManager->HideGoals();
}

void HouseGoals::PassGoals(GameManager& gm, const std::vector<int32_t>& goals) {
    if (gm._houseBuildingManager) gm._houseBuildingManager->PassGoals(goals);
}

bool HouseGoals::UpdateGoalStatus(GameManager& gm, const std::vector<int32_t>& houseLevels) {
    if (gm._houseBuildingManager) return gm._houseBuildingManager->UpdateGoalStatus(houseLevels);
    return false;
}
