/*
 * Turns the command line of quorvane solve into a SolveCommandRun::Options and hands it to the
 * solver run, whose result becomes the exit status. The option callbacks only fill locals and that
 * struct while line.Parse runs, so rules that span two options are checked after it. Help ends
 * with 0 and bad arguments with 2, both before a run starts.
 */
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "app/CommandLine.h"
#include "app/Commands.h"
#include "game/solver/SolveCommandRun.h"

// quorvane solve: the shortest winning sequence of placements of one level.
int RunSolve(const Args& args) {
    SolveCommandRun::Options options;
    std::string levelFile, scene, assets = QUORVANE_ASSETS;
    CommandLine line("quorvane solve (--level FILE | --scene NAME) [--json] [--all] [--first-moves] [--widths] [--store] [--secret-ending]",
                     "Searches the board model breadth first for the shortest win and prints it as a sim\n"
                     "action string; \"no solution\" with the states proved is an answer too (exit 1).");
    // Empty stands for "not given" in the check after parsing, so the callback answers false to an
    // empty value.
    line.AddOption("--level", "FILE", "solve this level file", [&](const std::string& v) {
        levelFile = v;
        return !v.empty();
    });
    line.AddOption("--scene", "NAME", "solve the level of this scene name (assets/levels/NAME.json)",
                   [&](const std::string& v) {
                       scene = v;
                       return !v.empty();
                   });
    line.AddOption("--assets", "DIR", "the assets folder (default: the game's own)", [&](const std::string& v) {
        assets = v;
        return !v.empty();
    });
    line.AddFlag("--json", "print one JSON object: actions, moves, states, seconds", [&] { options.json = true; });
    line.AddFlag("--all", "also list every shortest solution", [&] { options.all = true; });
    line.AddFlag("--first-moves", "also count the first placements that begin a shortest win",
                 [&] { options.firstMoves = true; });
    line.AddFlag("--widths", "also print the boards first reached at each depth", [&] { options.widths = true; });
    line.AddFlag("--store", "keep the win in solutions/NAME.json beside the level's folder", [&] { options.store = true; });
    line.AddFlag("--secret-ending", "on the final level: the shortest way to the secret ending, every statue lit",
                 [&] { options.secretEnding = true; });
    switch (line.Parse(args)) {
    case CommandLine::Outcome::Help: return 0;
    case CommandLine::Outcome::Bad: return 2;
    case CommandLine::Outcome::Run: break;
    }
    // The two tests are equal when neither option was given (true == true) or both were (false ==
    // false); one alone gives true == false and passes.
    if (levelFile.empty() == scene.empty()) {
        std::fputs("quorvane solve needs exactly one of --level FILE and --scene NAME\n", stderr);
        return 2;
    }
    // Built after parsing so that --assets counts wherever it stands on the line: assets "data"
    // and scene "LVL1" give data/levels/LVL1.json.
    if (!scene.empty()) levelFile = (std::filesystem::path(assets) / "levels" / (scene + ".json")).string();
    options.assets = assets;
    options.levelFile = levelFile;
    return SolveCommandRun::Run(options, std::cout, std::cerr);
}
