/*
 * Fills the set of templates a level is built from by looking each one up by name in a content
 * library. The names come from three places: a fixed list for the board's own looks, the piece
 * table for the pieces and the tower type table for the towers. Default loads a set from the
 * running engine's library, and ApplyTo copies the part that the level controller keeps. Piece
 * then picks from the filled set.
 */
#include "game/board/BoardTemplates.h"

#include <utility>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/level/GameManager.h"
#include "game/rules/PieceTable.h"

// The row number is the tower type: type 3 is towers/horizontal. Load and WorksWhenPreplaced both
// index by it, so moving a row changes what a type means.
const std::array<BoardTemplates::TowerType, BoardTemplates::kTowerTypes>& BoardTemplates::TowerTypes() {
    static const std::array<TowerType, kTowerTypes> types = {{
        {"towers/arc", true},
        {"towers/up", true},
        {"towers/side", true},
        {"towers/horizontal", false},
        {"towers/vertical", false},
        {"towers/bomb", false},
        {"towers/house", false},
    }};
    return types;
}

// Built once from the type table on first use, so the names follow its order.
const std::array<const char*, BoardTemplates::kTowerTypes>& BoardTemplates::TowerNames() {
    static const std::array<const char*, kTowerTypes> names = [] {
        std::array<const char*, kTowerTypes> n{};
        for (size_t i = 0; i < kTowerTypes; ++i) n[i] = TowerTypes()[i].templateName;
        return n;
    }();
    return names;
}

// The range tests come before the indexing, so -1 or 7 gives false without reading the table.
bool BoardTemplates::WorksWhenPreplaced(int type) {
    return type >= 0 && static_cast<size_t>(type) < kTowerTypes && TowerTypes()[static_cast<size_t>(type)].worksWhenPreplaced;
}

bool BoardTemplates::Load(qv::ContentLibrary& library, BoardTemplates& b, std::string& error) {
    error.clear();
    // In both spread sets, slots 0 to 2 take the numbered templates and slot 3 the one without a
    // number; ApplyTo reads them in the same order.
    const std::vector<std::pair<TemplateRef*, const char*>> files = {
        {&b.tile, "board/tile"},
        {&b.crystal, "board/crystal"},
        {&b.water, "board/water"},
        {&b.crystalSpread[0], "board/crystal_spread0"},
        {&b.crystalSpread[1], "board/crystal_spread1"},
        {&b.crystalSpread[2], "board/crystal_spread2"},
        {&b.crystalSpread[3], "board/crystal_spread"},
        {&b.waterSpread[0], "board/water_spread0"},
        {&b.waterSpread[1], "board/water_spread1"},
        {&b.waterSpread[2], "board/water_spread2"},
        {&b.waterSpread[3], "board/water_spread"},
        {&b.towerCreep, "board/tower_creep"},
        {&b.powerUpFlash, "board/power_up_flash"},
        {&b.waterUpFlash, "board/water_up_flash"},
        {&b.explosion, "board/explosion"},
        {&b.impostorEnergyCrystal, "board/impostor_energy_crystal"},
        {&b.bubbleSmile, "board/bubble_smile"},
        {&b.bubbleCreep, "board/bubble_creep"},
        {&b.rocket, "board/rocket"},
        {&b.finalLevel, "board/final_level"},
        {&b.statue, "board/statue"},
        {&b.underworld, "board/underworld"},
    };
    // The slot is written even when the lookup fails, and only the first failure sets the message,
    // because later ones find it filled.
    auto take = [&](TemplateRef& slot, const std::string& name) {
        slot = library.FindTemplate(name);
        if (!slot && error.empty()) error = "the board template '" + name + "' is missing or broken";
    };
    for (const auto& [slot, name] : files) take(*slot, name);
    // A kind with no template name in the table is skipped and its slot stays as it was.
    for (const rules::PieceInfo& piece : rules::PieceTable::All())
        if (!piece.templateName.empty())
            take(b.pieces[static_cast<size_t>(piece.kind)], std::string(piece.templateName));
    for (size_t i = 0; i < b.towers.size(); ++i) take(b.towers[i], TowerNames()[i]);
    return error.empty();
}

const TemplateRef* BoardTemplates::Piece(rules::PieceKind kind, int towerType) const {
    if (kind == rules::PieceKind::Tower)
        return towerType >= 0 && static_cast<size_t>(towerType) < towers.size() ? &towers[static_cast<size_t>(towerType)]
                                                                               : nullptr;
    // Count is the size of the array, so it and anything above it have no slot.
    if (kind >= rules::PieceKind::Count) return nullptr;
    return &pieces[static_cast<size_t>(kind)];
}

// A failed load is logged and the set is still returned, so some of its slots may be empty.
BoardTemplates BoardTemplates::Default() {
    BoardTemplates b;
    std::string error;
    if (!Load(qv::Engine::Current().System<qv::ContentLibrary>(), b, error)) qv::Log::Error(error);
    return b;
}

void BoardTemplates::ApplyTo(GameManager& gm) const {
    gm.CrystalPrefab = crystal;
    gm.WaterPrefab = water;
    gm.CrystalSpread0Prefab = crystalSpread[0];
    gm.CrystalSpread1Prefab = crystalSpread[1];
    gm.CrystalSpread2Prefab = crystalSpread[2];
    gm.CrystalSpreadPrefab = crystalSpread[3];
    gm.WaterSpread0Prefab = waterSpread[0];
    gm.WaterSpread1Prefab = waterSpread[1];
    gm.WaterSpread2Prefab = waterSpread[2];
    gm.WaterSpreadPrefab = waterSpread[3];
    gm.towerCreepPrefab = towerCreep;
    gm.powerUpFlashEffect = powerUpFlash;
    gm.waterUpFlashEffect = waterUpFlash;
    gm.explosionPrefab = explosion;
    gm.bubbleSmile = bubbleSmile;
    gm.bubbleCreep = bubbleCreep;
}
