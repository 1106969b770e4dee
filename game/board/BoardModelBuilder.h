#pragma once

#include <string>

#include "game/board/BoardTemplates.h"
#include "game/board/LevelFile.h"
#include "game/rules/Board.h"
#include "game/rules/LevelRules.h"
#include "game/rules/TurnEvents.h"

// Hands the board model its plain data: the tower types read from the tower templates, and a
// checked level file turned into the level's rules and its opening board. The model itself
// knows no template and no file.
class BoardModelBuilder {
public:
    // Reads each tower template's TowerScript (pattern, shift, bomb, collecting) into `out`'s
    // tower types, in type order. False, with `error` naming the template, when one is missing,
    // has no TowerScript or a pattern larger than the model holds.
    static bool ReadTowerKinds(const BoardTemplates& templates, rules::LevelRules& out, std::string& error);

    // Fills `rules` (whose tower types are already read) from the level file and makes the
    // opening board, which refers to `rules`: keep `rules` alive as long as the board and its
    // copies. False, with `error` naming the file and key, when the level holds more houses or
    // mines, or longer patterns, than the model holds. `openingEvents`, when given, gets how
    // the level opened (Rules::Open's events).
    static bool Build(const LevelFile& level, rules::LevelRules& rules, rules::Board& opening,
                      std::string& error, rules::TurnEvents* openingEvents = nullptr);

    // What the level holds that the board model does not play yet, or empty when it plays all
    // of it (every level the file format describes today). `rules` holds the tower types.
    static std::string Unplayed(const LevelFile& level, const rules::LevelRules& rules);

    // Both steps with the game's own tower templates and the level controller's spread times.
    static bool Build(const LevelFile& level, const BoardTemplates& templates, float delayPowerFx,
                      float delayPowerLargeFx, rules::LevelRules& rules, rules::Board& opening,
                      std::string& error, rules::TurnEvents* openingEvents = nullptr);
};
