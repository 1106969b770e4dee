#include <cstdio>
#include <filesystem>
#include <iostream>

#include "app/CommandLine.h"
#include "app/Commands.h"
#include "game/solver/SolveCommandRun.h"

// quorvane solve: the shortest winning sequence of placements of one level.
int RunSolve(const Args& args) {
    std::string levelFile, scene, assets = QUORVANE_ASSETS;
    bool json = false;
    CommandLine line("quorvane solve (--level FILE | --scene NAME) [--json]",
                     "Searches the board model breadth first for the shortest win and prints it as a sim\n"
                     "action string; \"no solution\" with the states proved is an answer too (exit 1).");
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
    line.AddFlag("--json", "print one JSON object: actions, moves, states, seconds", [&] { json = true; });
    switch (line.Parse(args)) {
    case CommandLine::Outcome::Help: return 0;
    case CommandLine::Outcome::Bad: return 2;
    case CommandLine::Outcome::Run: break;
    }
    if (levelFile.empty() == scene.empty()) {
        std::fputs("quorvane solve needs exactly one of --level FILE and --scene NAME\n", stderr);
        return 2;
    }
    if (!scene.empty()) levelFile = (std::filesystem::path(assets) / "levels" / (scene + ".json")).string();
    return SolveCommandRun::Run(assets, levelFile, json, std::cout, std::cerr);
}
