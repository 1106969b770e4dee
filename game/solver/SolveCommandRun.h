#pragma once

#include <iosfwd>
#include <string>

// `quorvane solve`: reads a level file, builds its board model with the game's tower templates
// and searches the shortest win. Prints the win as a sim action string ("place 2 1; place 0 3"),
// or with `json` as one object with "actions", "moves", "states" and "seconds". Exit status 0
// for a win found, 1 for "no solution" (with the number of states proved), 2 for a level that
// cannot be read or holds a mechanic the board model does not play yet.
class SolveCommandRun {
public:
    struct Options {
        std::string assets;
        std::string levelFile;
        bool json = false;
        bool all = false;        // list every shortest solution
        bool firstMoves = false; // count the first placements that begin a shortest win
        bool widths = false;     // the boards first reached at each depth
        bool store = false;      // keep the win in solutions/NAME.json beside the level
        // On the final level: search the shortest way to the secret ending, as a player with
        // every statue lit plays it (stored as solutions/NAME-secret.json).
        bool secretEnding = false;
    };

    static int Run(const Options& options, std::ostream& out, std::ostream& err);
};
