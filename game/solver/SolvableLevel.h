#pragma once

#include <memory>
#include <string>

#include "game/board/BoardTemplates.h"
#include "game/board/LevelFile.h"
#include "game/rules/Board.h"
#include "game/rules/LevelRules.h"

namespace qv {
class Engine;
}

// A level file made into the board model's rules and opening board, ready to search. Held by
// pointer because the board refers to the rules beside it.
struct SolvableLevel {
    LevelFile file;
    rules::LevelRules rules;
    rules::Board opening;

    // The game's tower types, read from its tower templates (this makes engine objects: on the
    // engine's thread), with the level controller's spread times.
    static bool ReadTowers(const BoardTemplates& templates, rules::LevelRules& towers, std::string& error);
    // The same from the game's content in `assets`, prepared in `engine`; false with `error`
    // saying what did not load.
    static bool ReadGameTowers(qv::Engine& engine, const std::string& assets, rules::LevelRules& towers,
                               std::string& error);
    // The same, read by a quiet engine of its own that is gone again on return.
    static bool ReadGameTowers(const std::string& assets, rules::LevelRules& towers, std::string& error);
    // Reads the level file and builds its model on the tower types of `towers`; touches no
    // engine object. None, with `error` naming the file and what is wrong, for a file that is
    // refused or a level holding what the board model does not play.
    static std::unique_ptr<SolvableLevel> Load(const std::string& path, const rules::LevelRules& towers,
                                               std::string& error);
    // The same for a level file already read.
    static std::unique_ptr<SolvableLevel> Make(const LevelFile& file, const rules::LevelRules& towers,
                                               std::string& error);
    // Towers the level's tray hands out (a looping tray counts its sequence once).
    int Towers() const;
};
