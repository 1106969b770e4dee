/*
 * Switches between two looks each frame by the tower's shift, and calls SetActive only when a look
 * is not already in the wanted state.
 */
#include "game/board/CheckShiftResourceChange.h"

#include <cstdlib>

#include "engine/core/GameObject.h"
#include "game/board/TowerScript.h"

bool CheckShiftResourceChange::UnderShiftingTower() const {
    // Absolute values keep opposite signs from cancelling: 1 and -1 give 2, not 0.
    return ts && std::abs(ts->shiftX) + std::abs(ts->shiftY) != 0;
}

void CheckShiftResourceChange::Update() {
    const bool shifted = UnderShiftingTower();
    if (shiftResource && shiftResource->activeSelf() != shifted) shiftResource->SetActive(shifted);
    if (normalResource && normalResource->activeSelf() == shifted) normalResource->SetActive(!shifted);
}
