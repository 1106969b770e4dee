#pragma once

#include <iosfwd>
#include <string>

#include "game/solver/LevelGenerator.h"

// `quorvane generate`: reads the game's tower templates, runs the level generator on an idea
// and prints each candidate, best first, as a level file with its solution and figures; with
// `out` it also writes DIR/levels/NAME.json and DIR/solutions/NAME.json. Exit status 0 with a
// candidate, 1 with none, 2 for a bad idea or content that does not load.
class GenerateCommandRun {
public:
    static int Run(const std::string& assets, const LevelGenerator::Idea& idea, const std::string& out,
                   std::ostream& output, std::ostream& err);
};
