#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// `quorvane validate`: loads the game's content and the catalogue, finds every catalogue
// entry's scene, and for every level file: reads it, refuses a level that is won before any move
// or has no house to power, solves it on the board model, checks that a solution stored beside
// it still wins and is still shortest, and plays the solution through the real game scene (the
// `sim` path) to a win. One line per entry; exit status 0 when every entry holds, 1 naming
// every one that fails, 2 when the content or catalogue cannot be read.
class CatalogueValidation {
public:
    struct Options {
        std::string assets;
        std::string catalogue;              // empty: the assets' catalogue.json
        std::vector<std::string> levelDirs; // searched before the assets' levels folder
        int jobs = 1;                       // threads that search the levels' boards
    };

    static int Run(const Options& options, std::ostream& out, std::ostream& err);
};
