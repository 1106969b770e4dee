#pragma once

#include <array>
#include <string>

#include "game/content/TemplateRef.h"

namespace qv {
class ContentLibrary;
}
class GameManager;

// The templates a level is built from: the tile, resource looks, the seven shared towers, every
// piece, and the effects the level controller holds for the board. They are the game's template
// files: board/NAME for the board's own pieces and looks, towers/NAME for the shared towers.
struct BoardTemplates {
    TemplateRef tile;
    TemplateRef crystal, water;
    std::array<TemplateRef, 4> crystalSpread; // house sizes 1, 2, 3, -1
    std::array<TemplateRef, 4> waterSpread;
    std::array<TemplateRef, 7> towers; // by tower type: arc, up, side, horizontal, vertical, bomb, house
    TemplateRef house, rocks, toggleRocks, enemyCrystal, mine, creep, worm, strawberry, warp,
        warpSwitch, easterStone, finalSwitch;
    TemplateRef towerCreep, powerUpFlash, waterUpFlash, explosion, impostorEnergyCrystal;
    TemplateRef bubbleSmile, bubbleCreep;

    // The template names, in the order of the fields above.
    static const std::array<const char*, 7>& TowerNames();

    // Reads every template from `library`. False, with `error` naming the first template that
    // is missing or broken; the others are still filled.
    static bool Load(qv::ContentLibrary& library, BoardTemplates& out, std::string& error);
    // The templates of the current engine's content library; what is missing is logged.
    static BoardTemplates Default();
    // Hands the controller the templates it keeps for the board.
    void ApplyTo(GameManager& gm) const;
};
