#pragma once

#include <array>
#include <cstdint>

#include "game/rules/Board.h"
#include "game/rules/TurnEvents.h"

namespace rules {

// Whole tiles changing cells, with everything that stands on them: a shifting tower sliding its
// row or column, and the wind pushing resource tiles into the free tiles downwind.
class TileMoves {
public:
    // Slides the row (dx, when not 0) or else the column (dy) of `cell` by that many cells, as a
    // ring: a tile pushed over one edge comes back at the other, whatever the level's edge wrap.
    static void ShiftLine(Board& board, int cell, int dx, int dy, TurnEvents* events, float delay);
    // One push of the wind (dx, dy): every resource tile that is free to move swaps places with
    // the free, resource-less tile downwind, the downwind ones first so a line advances together.
    static void PushResources(Board& board, int dx, int dy, TurnEvents* events, float delay);

private:
    // Moves the tile in cell i to cell `to[i]` (a permutation of the cells).
    static void Permute(Board& board, const std::array<int8_t, Board::kCells>& to);
    static bool PushOne(Board& board, int ox, int oy, int dx, int dy, uint32_t& moved, TurnEvents* events,
                        float delay);
};

} // namespace rules
