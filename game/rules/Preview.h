#pragma once

#include <cstdint>

#include "game/rules/Board.h"

namespace rules {

// What a tower of one type would move and blow up if it were built on a cell, as the turn plays
// it: the row or column its shift slides and which way (a tower on water slides the other way),
// and the cells its bomb blasts. The drag shows it on the board under the tower, also over a
// cell that refuses the tower (greyed there), so it answers whatever Check says.
struct Preview {
    uint32_t shifted = 0; // a bit per cell of the line that slides, the tower's own cell included
    int8_t shiftDx = 0, shiftDy = 0;
    uint32_t bombed = 0;  // a bit per cell the blast reaches

    bool Shifts() const { return shiftDx != 0 || shiftDy != 0; }
    static bool Has(uint32_t cells, int cell) { return cell >= 0 && (cells >> cell) & 1u; }

    // The preview of tower type `type` built on `cell`; empty for a cell or type that is none.
    static Preview Of(const Board& board, int cell, int type);
};

} // namespace rules
