#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/rules/Board.h"

// Searches the board model for the shortest winning sequence of placements: breadth first over
// the placements the rules accept, with a table of the boards already seen. No engine object is
// touched during a search.
class Solver {
public:
    struct Result {
        bool solved = false;
        std::vector<int> cells;  // the placements of a shortest win, by cell index, in order
        uint64_t states = 0;     // distinct boards explored (all of them when there is no win)
        bool exhausted = true;   // false when the state limit cut the search short
    };

    // At most `stateLimit` distinct boards are explored.
    static Result Solve(const rules::Board& start, uint64_t stateLimit = 5'000'000);
    // Placements as a sim action string: "place 2 1; place 0 3".
    static std::string ActionsOf(const std::vector<int>& cells);
};
