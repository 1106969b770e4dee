#pragma once

#include <cstdint>
#include <vector>

#include "game/rules/Board.h"
#include "game/solver/Solver.h"

// What a hint tells the player about the board as it stands.
struct HintAnswer {
    enum class Kind {
        None,  // nothing to say: the level is won, or no board of this visit can still be won
        Place, // the next placement of a shortest win: the offered tower on cell (x, y)
        Undo,  // no win is left from here: the fewest undos that reach a board that can be won
    };
    Kind kind = Kind::None;
    int x = -1, y = -1;
    int undos = 0;

    bool operator==(const HintAnswer&) const = default;
};

// Finds the hint for the boards of one visit of a level: the opening board first, the board as
// it stands last, one board per built tower in between (what each undo puts back). Plain values
// only, so it may run on any thread.
class HintSearch {
public:
    static HintAnswer Find(const std::vector<rules::Board>& history, uint64_t stateLimit = Solver::kStateLimit);
};
