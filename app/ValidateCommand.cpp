/*
 * Collects the options of quorvane validate and passes them to CatalogueValidation::Run, which
 * writes to the standard streams and gives the exit status. Parsing comes first: help returns 0
 * and bad arguments 2 without any validation.
 */
#include <iostream>
#include <string>

#include "app/CommandLine.h"
#include "app/Commands.h"
#include "game/solver/CatalogueValidation.h"

// quorvane validate: every catalogue entry loaded, every level solved and its solution won.
int RunValidate(const Args& args) {
    CatalogueValidation::Options options;
    options.assets = QUORVANE_ASSETS;
    CommandLine line("quorvane validate [--catalogue FILE] [--levels DIR]",
                     "Loads the content and the catalogue, solves every level on the board model and plays\n"
                     "each solution through the game scene to a win; fails a level won before any move or\n"
                     "with no house to power. Exit 1 names every entry that fails.");
    line.AddOption("--catalogue", "FILE", "the catalogue instead of assets/catalogue.json", [&](const std::string& v) {
        options.catalogue = v;
        return !v.empty();
    });
    line.AddOption("--levels", "DIR", "search DIR for level files before assets/levels (repeatable)",
                   [&](const std::string& v) {
                       // Appends, so repeated --levels options keep the order in which they were
                       // given.
                       options.levelDirs.push_back(v);
                       return !v.empty();
                   });
    line.AddOption("--jobs", "N", "search the levels' boards on N threads (default 1)", [&](const std::string& v) {
        // stoi stops at the first character that is not part of the number and throws when there
        // is no number or it does not fit an int. Comparing used with the length refuses trailing
        // text: "8x" reads 8 with used 1, but the length is 2.
        size_t used = 0;
        try {
            options.jobs = std::stoi(v, &used);
        } catch (...) {
            return false;
        }
        return used == v.size() && options.jobs >= 1 && options.jobs <= 64;
    });
    line.AddOption("--assets", "DIR", "the assets folder (default: the game's own)", [&](const std::string& v) {
        options.assets = v;
        return !v.empty();
    });
    switch (line.Parse(args)) {
    case CommandLine::Outcome::Help: return 0;
    case CommandLine::Outcome::Bad: return 2;
    case CommandLine::Outcome::Run: break;
    }
    return CatalogueValidation::Run(options, std::cout, std::cerr);
}
