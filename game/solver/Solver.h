#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/rules/Board.h"

// Searches the board model for the shortest winning sequence of placements: breadth first over
// the placements the rules accept, depth by depth, with a table of the boards already seen. No
// engine object is touched during a search, so a search may run on any thread.
class Solver {
public:
    static constexpr uint64_t kStateLimit = 3'000'000;

    struct Options {
        uint64_t stateLimit = kStateLimit; // distinct boards explored at most
        // Finish the depth of the first win, to count every shortest solution and the first
        // moves that begin one; otherwise stop at the first win found.
        bool allShortest = false;
        size_t keepSolutions = 100; // shortest solutions listed at most (all are counted)
        // What a solution reaches: the level's win, or (on the final level, with every statue
        // lit) the secret ending that the lit final switch starts.
        enum class Goal : uint8_t { Win, SecretEnding };
        Goal goal = Goal::Win;
    };

    struct Result {
        bool solved = false;
        std::vector<int> cells;  // the placements of a shortest win, by cell index, in order
        uint64_t states = 0;     // distinct boards explored (all of them when there is no win)
        bool exhausted = true;   // false when the state limit cut the search short
        // New boards found at each depth: widths[0] is the opening board, widths[d] the boards
        // first reached after d placements.
        std::vector<uint64_t> widths;
        // With allShortest: every shortest solution (up to keepSolutions), how many there are
        // (saturating), and how many first placements begin one.
        std::vector<std::vector<int>> solutions;
        uint64_t solutionCount = 0;
        int winningFirstMoves = 0;
    };

    static Result Solve(const rules::Board& start, const Options& options);
    static Result Solve(const rules::Board& start, uint64_t stateLimit = kStateLimit);
    // Placements as a sim action string: "place 2 1; place 0 3".
    static std::string ActionsOf(const std::vector<int>& cells);
    // The placements a board allows now, by cell index (a board that is won, or left through a
    // warp or the secret ending, allows none).
    static std::vector<int> Moves(const rules::Board& board);
};
