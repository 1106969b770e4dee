#pragma once

#include <cstdint>
#include <vector>

class GameManager;

// The level controller's way to its goal panel (`_houseBuildingManager`); without a panel no
// goal can be shown, and a level with goals is never met.
class HouseGoals {
public:
    static void HideGoals(GameManager& gm);
    static void PassGoals(GameManager& gm, const std::vector<int32_t>& goals);
    static bool UpdateGoalStatus(GameManager& gm, const std::vector<int32_t>& houseLevels);
};
