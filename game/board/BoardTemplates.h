#pragma once

#include <array>

#include "game/content/TemplateRef.h"

class GameManager;

// The templates a level is built from: the tile, resource looks, the seven shared towers, every
// piece, and the effects the level controller holds for the board.
struct BoardTemplates {
    TemplateRef tile;
    TemplateRef crystal, water;
    std::array<TemplateRef, 4> crystalSpread; // house sizes 1, 2, 3, -1
    std::array<TemplateRef, 4> waterSpread;
    std::array<TemplateRef, 7> towers; // by tower type: arc, up, side, horizontal, vertical, bomb, house
    TemplateRef house, rocks, toggleRocks, enemyCrystal, mine, creep, worm, strawberry, warp,
        warpSwitch, easterStone, finalSwitch;
    TemplateRef towerCreep, powerUpFlash, waterUpFlash, explosion, impostorEnergyCrystal;

    // The game's own templates.
    static const BoardTemplates& Default();
    // Hands the controller the templates it keeps for the board.
    void ApplyTo(GameManager& gm) const;
};
