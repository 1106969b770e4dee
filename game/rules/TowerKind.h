#pragma once

#include <cstdint>

#include "game/rules/Pattern.h"

namespace rules {

// What one tower type does once built, as the tower templates say: the cells its power reaches
// (in spreading order), the line it shifts, the cells its bomb clears, and whether it is a house
// tower that collects the resources of its pattern.
struct TowerKind {
    Pattern power;
    Pattern bomb;
    int8_t shiftX = 0;
    int8_t shiftY = 0;
    bool collecting = false;
    // A tower of this type that the level places itself works when the level opens.
    bool worksWhenPreplaced = false;

    bool Shifts() const { return shiftX != 0 || shiftY != 0; }
};

} // namespace rules
