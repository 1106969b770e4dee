#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/rules/LevelRules.h"
#include "game/solver/Solver.h"

// The level designer's generator: from an idea (the tower types and piece kinds to use, the
// number of towers, a seed) it lays out random boards and keeps those that make a puzzle:
// exactly one shortest win, no win in fewer placements than the tray offers, and at least one
// tempting first move (one that feeds a house what it needs) after which no win is left.
class LevelGenerator {
public:
    struct Idea {
        std::vector<int> towerTypes{0, 1, 2}; // drawn from for the tray
        int towers = 3;                        // the tray's length, 1 to 5
        // Piece kinds besides houses: "rocks", "enemyCrystal", "mine", "toggleRocks", and
        // "water" for water fields and water needs.
        std::vector<std::string> pieces;
        uint32_t seed = 1;
        int tries = 400;  // random boards laid out
        int keep = 5;     // candidates printed, best first
        uint64_t stateLimit = 200'000; // per search
    };

    struct Candidate {
        std::string name;
        std::string levelText; // a level file, formatted
        std::vector<int> solution;
        Solver::Result search;  // the search of the opening board, with every shortest win counted
        int traps = 0;          // tempting first moves that lose
        uint64_t score = 0;
    };

    // Kinds and tower types the generator can lay out; anything else in an idea is refused.
    static std::string Check(const Idea& idea);
    // The candidates found, best first: more traps, then a wider search.
    static std::vector<Candidate> Generate(const Idea& idea, const rules::LevelRules& towers, int* boardsTried = nullptr);
};
