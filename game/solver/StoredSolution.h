#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/rules/Board.h"

// A level's shortest win kept beside it: `solutions/NAME.json` in the folder that holds the
// level's `levels/NAME.json` (so the game's own are assets/solutions/). One small file a level,
// written by `quorvane solve --store` and checked by `quorvane validate`:
//   {"format": 1, "scene": "LVL3", "moves": 2, "actions": "place 2 1; place 0 3"}
class StoredSolution {
public:
    // Where the solution of the level file `levelFile` is kept.
    static std::filesystem::path PathFor(const std::filesystem::path& levelFile);
    // Where the final level's shortest way to its secret ending is kept: solutions/NAME-secret.json.
    static std::filesystem::path SecretPathFor(const std::filesystem::path& levelFile);
    // Writes the file (and its folder); false, with `error` naming the file, when it cannot.
    static bool Write(const std::filesystem::path& file, const std::string& scene, const std::vector<int>& cells,
                      std::string& error);
    // The placements kept in the file, by cell index; none, with `error` naming the file and
    // what is wrong, when it cannot be read.
    static std::optional<std::vector<int>> Read(const std::filesystem::path& file, std::string& error);
    // Whether `cells` played from `opening` still win, in no more placements than `shortest`:
    // empty when they do, else why not.
    static std::string Check(const rules::Board& opening, const std::vector<int>& cells, size_t shortest);
    // The same for the final level's way to its secret ending, from an opening whose statues are
    // all lit: whether `cells` still start it, in no more placements than `shortest`.
    static std::string CheckSecretEnding(const rules::Board& opening, const std::vector<int>& cells, size_t shortest);
};
