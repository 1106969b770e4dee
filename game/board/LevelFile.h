#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Vector.h"
#include "game/board/TowerScript.h"

// One level file read and checked: everything the level builder needs, nothing half-read.
// A file that breaks a rule of the level format is refused with one message naming the file
// and the key.
struct LevelFile {
    struct Cell {
        int x = 0, y = 0;
        bool operator==(const Cell&) const = default;
    };
    struct Piece {
        std::string kind;
        Cell at;
        std::vector<int> needs;
        int size = 1;
        bool creep = false, ignoreType = false, rocket = false;
        bool blocking = true;
        std::vector<TowerScript::PowerOffset> pattern;
        int type = 0;
        std::vector<Cell> cells;
        int turnOrder = 0, moveCount = 2;
        int number = 0;
        bool forceEnabled = false;
    };

    std::string file;
    // A digest of the file's text: a level changed in any way has another.
    std::string digest;
    std::string scene;
    std::string levelName;
    std::array<int, 5> towers{-1, -1, -1, -1, -1};
    bool loopTowers = false;
    qv::Vec2 windDirection{0, 0};
    bool edgeLoop = false;
    bool creepInterface = false;
    bool isHouseBuildingLevel = false;
    std::vector<int> houseGoals;
    std::array<std::optional<Cell>, 5> autoMoveTargets{};
    // resources[row][x]: 'E', 'W' or '.'; row 0 is the top row (y = 3).
    std::array<std::array<char, 5>, 4> resources{};
    std::vector<Piece> pieces;
    std::vector<Cell> inactiveTiles;

    // The last level's secret ending: where its statues stand (one for each of the first four
    // easter levels, in catalogue order) and the hidden structure that rises, as world points.
    struct FinalLevel {
        static constexpr size_t kStatues = 4;
        std::array<qv::Vec2, kStatues> statues{};
        qv::Vec2 underworld{0.1f, -2.5f};
    };
    std::optional<FinalLevel> finalLevel;

    // Reads and checks a file; none, with `error` set, when it breaks a rule.
    static std::optional<LevelFile> Read(const std::string& path, std::string& error);
    // Checks JSON text; `name` is the file name used in messages.
    static std::optional<LevelFile> Parse(const std::string& text, const std::string& name,
                                          std::string& error);
    // Whether `name` is a valid scene name: letters, digits, '_' and '-', 1 to 64 characters.
    static bool IsSceneName(const std::string& name);
};
