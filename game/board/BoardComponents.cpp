/*
 * Connects the board's component types to the content reader: Register gives the registry a name
 * for a type and, where content may set fields, a lambda that copies keys into members. The quoted
 * names and keys are the contract with the content files, so renaming one here means changing
 * those files too. Values are stored here without range checks. ReadOffsets handles the tower
 * patterns, which need converting from nested lists to offsets. BoardModelBuilder later reads the
 * tower fields back from template copies to make the rules' tower kinds.
 */
#include "game/board/BoardComponents.h"

#include <climits>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/BuildMarker.h"
#include "game/board/CheckShiftResourceChange.h"
#include "game/board/CreepSpreading.h"
#include "game/board/DestroyOnDone.h"
#include "game/board/EnemyCrystal.h"
#include "game/board/HouseScript.h"
#include "game/board/MineScript.h"
#include "game/board/PatternMarks.h"
#include "game/board/PoweredFlashEffectScript.h"
#include "game/board/RocketScript.h"
#include "game/board/Stoney.h"
#include "game/board/StoneySwitchScript.h"
#include "game/board/StrawberryScript.h"
#include "game/board/Tile.h"
#include "game/board/Tileset.h"
#include "game/board/ToggleRocks.h"
#include "game/board/TowerScript.h"
#include "engine/render/ParticleSystem.h"
#include "game/board/WarpScript.h"
#include "game/board/WarpSwitch.h"
#include "game/board/Worm.h"
#include "game/content/LVLsettings.h"

namespace {

// A pattern written as [[ox, oy], ...]; left as it is when the file does not give it.
void ReadOffsets(qv::FieldReader& f, const char* key, std::vector<TowerScript::PowerOffset>& out) {
    // The starting value marks an absent key: it is a single list of one number, which no proper
    // pair can be. If it is still there after the read, the component keeps the pattern it had. An
    // empty list in the file differs from the mark and so clears the pattern.
    std::vector<std::vector<int>> raw = {{INT_MIN}};
    f.Read(key, raw);
    if (raw.size() == 1 && raw[0].size() == 1 && raw[0][0] == INT_MIN) return;
    // The file's list replaces the old pattern instead of adding to it. For example [[0, 1], [1,
    // 0]] gives two offsets, while an entry without exactly two numbers, such as [1], is skipped.
    out.clear();
    for (const auto& pair : raw)
        if (pair.size() == 2) out.emplace_back(pair[0], pair[1]);
}

} // namespace

void BoardComponents::Register(qv::ComponentRegistry& r) {
    r.Register<Tileset>("Tileset", [](Tileset& c, qv::FieldReader& f) { f.Read("tileSize", c.tileSize); });
    r.Register<Tile>("Tile", [](Tile& c, qv::FieldReader& f) { f.ReadComponentRef("buildMarker", c.buildMarker); });
    r.Register<TowerScript>("TowerScript", [](TowerScript& c, qv::FieldReader& f) {
        f.Read("id", c.id);
        // Pattern length is not limited at this point. BoardModelBuilder::ReadTowerKinds refuses a
        // tower whose power or bomb pattern has more steps than rules::Pattern::kCapacity.
        ReadOffsets(f, "powerOffsets", c.powerOffsets);
        ReadOffsets(f, "bombOffsets", c.bombOffsets);
        // Both shifts are narrowed to int8_t when the board model takes them over, so they must
        // stay within -128 to 127.
        f.Read("shiftX", c.shiftX);
        f.Read("shiftY", c.shiftY);
        f.Read("collectingPower", c.collectingPower);
        f.ReadObjectRef("pump", c.pump);
        f.ReadObjectRef("housesImpostors", c.housesImpostors);
        f.ReadObjectRef("containerFXCollectPower", c.containerFXCollectPower);
        f.ReadTemplate("impostorEnergyCrystals", c.impostorEnergyCrystals);
        f.ReadComponentRef("sprite", c.sprite);
        f.ReadComponentRef("animator", c.animator);
        f.ReadComponentRef("house1ImpostorAnimator", c.house1ImpostorAnimator);
    });
    // Registered without a reader, so content gives it no fields here. The board model takes a
    // mine's pattern from the level file's piece.
    r.Register<MineScript>("MineScript");
    r.Register<PatternMarks>("PatternMarks", [](PatternMarks& c, qv::FieldReader& f) {
        f.ReadAsset("mark", c.mark);
        f.Read("reach", c.reach);
        f.Read("sortingLayerName", c.sortingLayerName);
        f.Read("sortingOrder", c.sortingOrder);
        f.Read("color", c.color);
    });
    // The board model does not read these fields: its needs, ignore flag and creep state come from
    // the house piece in the level file.
    r.Register<HouseScript>("HouseScript", [](HouseScript& c, qv::FieldReader& f) {
        f.Read("requiredResources", c.requiredResources);
        f.Read("size", c.size);
        f.Read("creep", c.creep);
        // The key is spelled like the member, and content has to use this same spelling.
        f.Read("ignorResourceType", c.ignorResourceType);
        f.Read("perMarkerDelayAdd", c.perMarkerDelayAdd);
        f.ReadComponentRef("sprite", c.sprite);
        f.ReadComponentRef("animator", c.animator);
    });
    r.Register<BuildMarker>("BuildMarker", [](BuildMarker& c, qv::FieldReader& f) {
        f.ReadObjectRef("willPowerMarker", c.willPowerMarker);
        f.ReadObjectRef("willWaterMarker", c.willWaterMarker);
        f.ReadComponentRef("canBuildAnimator", c.canBuildAnimator);
        f.ReadComponentRef("willPowerAnimator", c.willPowerAnimator);
    });
    r.Register<DestroyOnDone>("DestroyOnDone", [](DestroyOnDone& c, qv::FieldReader& f) { f.Read("time", c.time); });
    r.Register<PoweredFlashEffectScript>("PoweredFlashEffectScript");
    // The board model gets its tray, wind, edge, creep and goal settings from LevelFile, not from
    // this component. A change to the meaning of such a setting has to be made on both sides.
    r.Register<LVLsettings>("LVLsettings", [](LVLsettings& c, qv::FieldReader& f) {
        f.Read("levelName", c.levelName);
        f.Read("loopTowers", c.loopTowers);
        f.Read("towerPrefab1", c.towerPrefab1);
        f.Read("towerPrefab2", c.towerPrefab2);
        f.Read("towerPrefab3", c.towerPrefab3);
        f.Read("towerPrefab4", c.towerPrefab4);
        f.Read("towerPrefab5", c.towerPrefab5);
        f.ReadTemplate("towerPrefabs", c.towerPrefabs);
        f.Read("windDirection", c.windDirection);
        f.Read("edgeLoop", c.edgeLoop);
        f.Read("creepInterface", c.creepInterface);
        f.Read("isHouseBuildingLevel", c.isHouseBuildingLevel);
        f.Read("houseGoals", c.houseGoals);
    });
    r.Register<ToggleRocks>("ToggleRocks", [](ToggleRocks& c, qv::FieldReader& f) { f.Read("areBlocking", c.areBlocking); });
    r.Register<EnemyCrystal>("EnemyCrystal");
    r.Register<WarpScript>("WarpScript", [](WarpScript& c, qv::FieldReader& f) {
        f.Read("warpZoneNumber", c.warpZoneNumber);
        f.Read("volumeMusic", c.volumeMusic);
        f.ReadComponentRef("parts", c.parts);
    });
    r.Register<WarpSwitch>("WarpSwitch", [](WarpSwitch& c, qv::FieldReader& f) {
        f.Read("warpZoneNumber", c.warpZoneNumber);
        f.Read("forceSwitchEnabled", c.forceSwitchEnabled);
        f.ReadTemplate("warpObject", c.warpObject);
        f.ReadTemplate("dustFx", c.dustFx);
    });
    r.Register<Stoney>("Stoney");
    r.Register<StoneySwitchScript>("StoneySwitchScript");
    r.Register<StrawberryScript>("StrawberryScript");
    // Turn order and move count also exist on the level file's worm piece, and that is where the
    // board model reads them.
    r.Register<Worm>("Worm", [](Worm& c, qv::FieldReader& f) {
        f.Read("turnOrder", c.turnOrder);
        f.Read("moveCount", c.moveCount);
        f.ReadTemplate("sandExplosionPrefab", c.sandExplosionPrefab);
    });
    r.Register<CreepSpreading>("CreepSpreading");
    r.Register<RocketScript>("RocketScript", [](RocketScript& c, qv::FieldReader& f) {
        f.ReadObjectRef("exhaust", c.exhaust);
        f.ReadObjectRef("shadow", c.shadow);
    });
    r.Register<CheckShiftResourceChange>("CheckShiftResourceChange", [](CheckShiftResourceChange& c, qv::FieldReader& f) {
        f.ReadObjectRef("normalResource", c.normalResource);
        f.ReadObjectRef("shiftResource", c.shiftResource);
    });
}
