#pragma once

#include "game/rules/Board.h"
#include "game/rules/TurnEvents.h"

namespace rules {

// Creep, the spreading enemy: after each turn every piece tries its four neighbours (above,
// below, right, left) and grows onto each that is free, wiping the resource there; an unpowered
// house it reaches is creeped. A piece grown in a turn first spreads in the next one.
class Creep {
public:
    static void Spread(Board& board, TurnEvents* events, float delay);
    // Adds a piece on `cell` to the end of the acting order.
    static void Add(Board& board, int cell);

private:
    static bool TrySpread(Board& board, int from, int to, TurnEvents* events, float delay);
};

} // namespace rules
