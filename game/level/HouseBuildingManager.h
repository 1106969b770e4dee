#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class HouseGoalScript;

// The goals of a house-building level and their panel: one icon per goal, lit while a built
// house tower meets it. The level controller passes the goals when it prepares the level and
// asks after every turn and undo whether the built houses meet them all.
class houseBuildingManager : public qv::Component {
public:
    // The goal icons in panel order; the panel needs as many as a level has goals.
    std::vector<qv::Ref<HouseGoalScript>> houseGoals;
    std::vector<int32_t> goalsNeeded;
    std::vector<int32_t> oldGoalState; // per goal: 1 met at the last update
    std::vector<int32_t> newGoalState;
    // Distance between the centres of two icons of the panel.
    static constexpr float kSlotSpacing = 48;

    void PassGoals(const std::vector<int32_t>& goals);
    void HideGoals();
    // Whether the house levels, in build order, meet every goal; lights the icons of goals met
    // since the last update (with the goal sound) and darkens those no longer met.
    bool UpdateGoalStatus(const std::vector<int32_t>& houseLevels);
    void CancelWinGoal(int which);
};
