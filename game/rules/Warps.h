#pragma once

#include "game/rules/Board.h"

namespace rules {

class Warps {
public:
    // Takes the warp switches off a board whose edition or progress keeps them closed: their
    // cells hold nothing from then on.
    static void RemoveSwitches(Board& board);
};

} // namespace rules
