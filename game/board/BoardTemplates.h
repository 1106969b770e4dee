#pragma once

#include <array>
#include <string>

#include "game/content/TemplateRef.h"
#include "game/rules/PieceKind.h"

namespace qv {
class ContentLibrary;
}
class GameManager;

// The templates a level is built from: the tile, resource looks, the shared towers, every
// piece, and the effects the level controller holds for the board. They are the game's template
// files: board/NAME for the board's own pieces and looks (a piece's template is named in the
// piece table), towers/NAME for the shared towers, one per tower type.
struct BoardTemplates {
    TemplateRef tile;
    TemplateRef crystal, water;
    std::array<TemplateRef, 4> crystalSpread; // house sizes 1, 2, 3, -1
    std::array<TemplateRef, 4> waterSpread;
    static constexpr size_t kTowerTypes = 7;
    std::array<TemplateRef, kTowerTypes> towers; // by tower type: arc, up, side, horizontal, vertical, bomb, house
    // By piece kind; none for a pre-placed tower, made from `towers`.
    std::array<TemplateRef, static_cast<size_t>(rules::PieceKind::Count)> pieces;
    TemplateRef towerCreep, powerUpFlash, waterUpFlash, explosion, impostorEnergyCrystal;
    TemplateRef bubbleSmile, bubbleCreep;
    // The house that a level marks as the rocket.
    TemplateRef rocket;
    // The final level's script with its ending's look over the board, its statues and the
    // hidden structure its secret ending raises.
    TemplateRef finalLevel, statue, underworld;

    // One row per tower type, by type number: its template and whether a tower of the type
    // that the level places itself works when the level opens (the others stand idle).
    struct TowerType {
        const char* templateName;
        bool worksWhenPreplaced;
    };
    static const std::array<TowerType, kTowerTypes>& TowerTypes();
    // The tower templates' names, by type.
    static const std::array<const char*, kTowerTypes>& TowerNames();
    // Whether a level's own tower of `type` works when the level opens; false for any number
    // that is not a tower type (a mine's).
    static bool WorksWhenPreplaced(int type);

    // The template of a piece of `kind`; a pre-placed tower's is its type's tower template.
    const TemplateRef* Piece(rules::PieceKind kind, int towerType = 0) const;

    // Reads every template from `library`. False, with `error` naming the first template that
    // is missing or broken; the others are still filled.
    static bool Load(qv::ContentLibrary& library, BoardTemplates& out, std::string& error);
    // The templates of the current engine's content library; what is missing is logged.
    static BoardTemplates Default();
    // Hands the controller the templates it keeps for the board.
    void ApplyTo(GameManager& gm) const;
};
