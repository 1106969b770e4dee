#include "game/board/BoardTemplates.h"

#include <utility>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/level/GameManager.h"

const std::array<const char*, 7>& BoardTemplates::TowerNames() {
    static const std::array<const char*, 7> names = {"towers/arc",      "towers/up",       "towers/side",
                                                      "towers/horizontal", "towers/vertical", "towers/bomb",
                                                      "towers/house"};
    return names;
}

bool BoardTemplates::Load(qv::ContentLibrary& library, BoardTemplates& b, std::string& error) {
    error.clear();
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
        {&b.house, "board/house"},
        {&b.rocks, "board/rocks"},
        {&b.toggleRocks, "board/toggle_rocks"},
        {&b.enemyCrystal, "board/enemy_crystal"},
        {&b.mine, "board/mine"},
        {&b.creep, "board/creep"},
        {&b.worm, "board/worm"},
        {&b.strawberry, "board/strawberry"},
        {&b.warp, "board/warp"},
        {&b.warpSwitch, "board/warp_switch"},
        {&b.easterStone, "board/easter_stone"},
        {&b.finalSwitch, "board/final_switch"},
        {&b.towerCreep, "board/tower_creep"},
        {&b.powerUpFlash, "board/power_up_flash"},
        {&b.waterUpFlash, "board/water_up_flash"},
        {&b.explosion, "board/explosion"},
        {&b.impostorEnergyCrystal, "board/impostor_energy_crystal"},
        {&b.bubbleSmile, "board/bubble_smile"},
        {&b.bubbleCreep, "board/bubble_creep"},
    };
    auto take = [&](TemplateRef& slot, const std::string& name) {
        slot = library.FindTemplate(name);
        if (!slot && error.empty()) error = "the board template '" + name + "' is missing or broken";
    };
    for (const auto& [slot, name] : files) take(*slot, name);
    for (size_t i = 0; i < b.towers.size(); ++i) take(b.towers[i], TowerNames()[i]);
    return error.empty();
}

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
