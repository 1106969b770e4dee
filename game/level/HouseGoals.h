#pragma once

#include <cstdint>
#include <vector>

class GameManager;

// The house-building goal display the level controller talks to. Placeholder: filled by the
// house-building goals work; until then no goal is ever met.
class HouseGoals {
public:
    static void HideGoals(GameManager&) {}
    static void PassGoals(GameManager&, const std::vector<int32_t>&) {}
    static bool UpdateGoalStatus(GameManager&, const std::vector<int32_t>&) { return false; }
};
