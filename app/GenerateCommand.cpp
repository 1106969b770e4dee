/*
 * Fills a generator idea from the command line and hands it to GenerateCommandRun, whose result
 * becomes the exit status. Each option's function checks its text and writes into idea, out or
 * assets, which the lambdas capture by reference, so these must outlive the Parse call. Options
 * not given leave the starting values in place.
 */
#include <iostream>
#include <sstream>
#include <string>

#include "app/CommandLine.h"
#include "app/Commands.h"
#include "game/solver/GenerateCommandRun.h"

namespace {

// The whole text must be a number: for "3x" stoi reads one character of two, so used differs from
// the size. Empty and overflowing texts make stoi throw, which becomes false. A number outside low
// to high is still stored in value; callers rely on the false result to stop the command before it
// is used.
bool ReadWhole(const std::string& text, int& value, int low, int high) {
    size_t used = 0;
    try {
        value = std::stoi(text, &used);
    } catch (...) {
        return false;
    }
    return used == text.size() && value >= low && value <= high;
}

} // namespace

// quorvane generate: candidate levels for the level designer, from an idea.
int RunGenerate(const Args& args) {
    LevelGenerator::Idea idea;
    std::string assets = QUORVANE_ASSETS, out;
    CommandLine line("quorvane generate [--towers N] [--types T,T,...] [--pieces K,K,...] [--seed N] [--tries N] "
                     "[--keep N] [--out DIR]",
                     "Lays out random boards and prints those with exactly one shortest win, no win in fewer\n"
                     "placements than the tray offers and a tempting first move that loses, best first, each as\n"
                     "a level file with its solution and figures.");
    line.AddOption("--towers", "N", "towers in the tray, 1 to 5 (default 3)",
                   [&](const std::string& v) { return ReadWhole(v, idea.towers, 1, 5); });
    line.AddOption("--types", "T,T,...", "tower types to draw the tray from (default 0,1,2)", [&](const std::string& v) {
        // The list given replaces the default instead of adding to it. "0,2" yields types 0 and 2,
        // "0,,2" fails on its empty middle part, and an empty text leaves no types and is refused
        // below. Repeated types are kept.
        idea.towerTypes.clear();
        std::stringstream in(v);
        for (std::string part; std::getline(in, part, ',');) {
            int type = 0;
            if (!ReadWhole(part, type, 0, 6)) return false;
            idea.towerTypes.push_back(type);
        }
        return !idea.towerTypes.empty();
    });
    line.AddOption("--pieces", "K,K,...", "piece kinds besides houses: rocks, enemyCrystal, mine, toggleRocks, water",
                   [&](const std::string& v) {
                       idea.pieces.clear();
                       std::stringstream in(v);
                       // Empty parts are skipped here, so an empty text is accepted and means no
                       // extra pieces. The kind names are not checked at this point.
                       for (std::string part; std::getline(in, part, ',');)
                           if (!part.empty()) idea.pieces.push_back(part);
                       return true;
                   });
    line.AddOption("--seed", "N", "the random seed (default 1)", [&](const std::string& v) {
        int seed = 0;
        // The upper bound fits in an int and the lower one is zero, so the cast to unsigned below
        // keeps the value.
        if (!ReadWhole(v, seed, 0, 2'000'000'000)) return false;
        idea.seed = static_cast<uint32_t>(seed);
        return true;
    });
    line.AddOption("--tries", "N", "random boards to lay out (default 400)",
                   [&](const std::string& v) { return ReadWhole(v, idea.tries, 1, 10'000'000); });
    line.AddOption("--keep", "N", "candidates to print, best first (default 5)",
                   [&](const std::string& v) { return ReadWhole(v, idea.keep, 1, 1000); });
    line.AddOption("--out", "DIR", "also write DIR/levels/NAME.json and DIR/solutions/NAME.json", [&](const std::string& v) {
        out = v;
        return !v.empty();
    });
    line.AddOption("--assets", "DIR", "the assets folder (default: the game's own)", [&](const std::string& v) {
        assets = v;
        return !v.empty();
    });
    switch (line.Parse(args)) {
    case CommandLine::Outcome::Help: return 0;
    case CommandLine::Outcome::Bad: return 2;
    case CommandLine::Outcome::Run: break;
    }
    return GenerateCommandRun::Run(assets, idea, out, std::cout, std::cerr);
}
