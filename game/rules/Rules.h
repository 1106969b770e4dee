#pragma once

#include "game/rules/Board.h"
#include "game/rules/Placement.h"
#include "game/rules/Refusal.h"
#include "game/rules/TurnEvents.h"

namespace rules {

// The outcome of one placement: the settled board, what happened on the way, and how long the
// build's effects take (the scene plays the turn that long plus its own margin later).
struct Turn {
    Board board;
    TurnEvents events;
    CheckResult check;
    float duration = 0;
};

// The rules of the board, on plain values:
//   Board b = Rules::Open(layout);             // the level as it opens
//   if (!Rules::Check(b, move)) b = Rules::Apply(b, move, events);
//   b.IsWon();                                  // the win test
// Undo is putting back the board from before the move; restart, the opening board.
class Rules {
public:
    // The opening board of a level: `layout` holds the pieces and houses as the level places
    // them, with no power yet; each designer's resource field becomes its cell's level (the
    // houses and mines there hear it) and the level's own towers are built.
    static Board Open(const Board& layout, TurnEvents* events = nullptr);
    // Whether the tray's tower may be dropped as `move` says; the refusal, or none.
    static CheckResult Check(const Board& board, const Placement& move);
    // The board after the tower is dropped and its turn has played out, with the turn's events
    // in `events` (cleared first). A refused move leaves the board as it was.
    static Board Apply(const Board& board, const Placement& move, TurnEvents& events,
                       float* duration = nullptr);
    static Turn Apply(const Board& board, const Placement& move);
    // The settled board alone, with no events: what a search plays.
    static Board Play(const Board& board, const Placement& move);
};

} // namespace rules
