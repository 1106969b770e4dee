/*
 * Matches the built houses against the level's goals and mirrors the result on a row of icons.
 * PassGoals fills three lists of equal length, the needed goals with their old and new states, and
 * UpdateGoalStatus indexes them together. An update works out the new states from zero and
 * compares them with the old ones, so lights and sounds follow changes rather than states.
 */
#include "game/level/HouseBuildingManager.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/Sounds.h"
#include "game/level/HouseGoalScript.h"
#include "game/rules/Goals.h"

void houseBuildingManager::HideGoals() {
    for (const qv::Ref<HouseGoalScript>& icon : houseGoals)
        if (icon) icon->gameObject().SetActive(false);
    oldGoalState.clear();
    goalsNeeded.clear();
    newGoalState.clear();
}

void houseBuildingManager::PassGoals(const std::vector<int32_t>& goals) {
    HideGoals();
    for (size_t i = 0; i < goals.size(); ++i) {
        goalsNeeded.push_back(goals[i]);
        oldGoalState.push_back(0);
        newGoalState.push_back(0);
        // The goal is already in the lists, so without an icon it still has to be met and merely
        // has no picture.
        if (i >= houseGoals.size() || !houseGoals[i]) {
            qv::Log::Error("The goal panel has no icon for goal " + std::to_string(i));
            continue;
        }
        // Three goals put the icons at x = -48, 0 and 48, two goals at -24 and 24.
        houseGoals[i]->gameObject().SetActive(true);
        houseGoals[i]->SetNeed(goals[i]);
        // The icons in use sit centred in the panel, each a slot apart.
        if (auto* rect = houseGoals[i]->gameObject().GetComponent<qv::RectTransform>())
            rect->anchoredPosition.x =
                kSlotSpacing * (static_cast<float>(i) - static_cast<float>(goals.size() - 1) / 2.0f);
    }
}

bool houseBuildingManager::UpdateGoalStatus(const std::vector<int32_t>& houseLevels) {
    if (goalsNeeded.empty()) return true;
    std::vector<bool> claimed(goalsNeeded.size(), false);
    for (int32_t& state : newGoalState) state = 0;
    int claimedCount = 0;
    // A house claims the first free goal it fits and then stops, so two equal goals need two
    // fitting houses.
    for (int32_t house : houseLevels)
        for (size_t g = 0; g < goalsNeeded.size(); ++g)
            if (!claimed[g] && rules::Goals::Fits(goalsNeeded[g], house)) {
                claimed[g] = true;
                newGoalState[g] = 1;
                ++claimedCount;
                break;
            }
    for (size_t g = 0; g < goalsNeeded.size(); ++g) {
        HouseGoalScript* icon = g < houseGoals.size() ? houseGoals[g].get() : nullptr;
        if (oldGoalState[g] == 0 && newGoalState[g] == 1) {
            if (icon) icon->SetDone();
            Sounds::PlayDoneHouse();
        } else if (oldGoalState[g] == 1 && newGoalState[g] == 0) {
            if (icon) icon->SetUnDone();
        }
        oldGoalState[g] = newGoalState[g];
    }
    qv::Log::Info(std::to_string(claimedCount));
    qv::Log::Info(std::to_string(goalsNeeded.size()));
    return claimedCount == static_cast<int>(goalsNeeded.size());
}

void houseBuildingManager::CancelWinGoal(int which) {
    if (which >= 0 && which < static_cast<int>(houseGoals.size()) && houseGoals[static_cast<size_t>(which)])
        houseGoals[static_cast<size_t>(which)]->SetUnDone();
}
