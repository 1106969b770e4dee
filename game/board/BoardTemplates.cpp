#include "game/board/BoardTemplates.h"

#include <functional>
#include <utility>

#include "engine/core/GameObject.h"
#include "game/board/BuildMarker.h"
#include "game/board/DestroyOnDone.h"
#include "game/board/EnemyCrystal.h"
#include "game/board/HouseScript.h"
#include "game/board/MineScript.h"
#include "game/board/PoweredFlashEffectScript.h"
#include "game/board/Stoney.h"
#include "game/board/StoneySwitchScript.h"
#include "game/board/StrawberryScript.h"
#include "game/board/Tile.h"
#include "game/board/ToggleRocks.h"
#include "game/board/TowerScript.h"
#include "game/board/WarpScript.h"
#include "game/board/WarpSwitch.h"
#include "game/board/Worm.h"
#include "game/level/GameManager.h"

namespace {

using Offsets = std::vector<TowerScript::PowerOffset>;

template <class C>
qv::ComponentTemplate Comp(std::function<void(C&)> setup = nullptr) {
    qv::ComponentTemplate ct;
    ct.type = typeid(C).name();
    ct.create = [setup](qv::GameObject& o) -> qv::Component* {
        C* c = o.AddComponent<C>();
        if (setup) setup(*c);
        return c;
    };
    return ct;
}

qv::ObjectTemplate Obj(std::string name, std::string tag = "Untagged") {
    qv::ObjectTemplate t;
    t.name = std::move(name);
    t.tag = std::move(tag);
    return t;
}

TemplateRef Share(qv::ObjectTemplate t) { return std::make_shared<const qv::ObjectTemplate>(std::move(t)); }

TemplateRef Tower(const char* name, int id, Offsets power, int shiftX, int shiftY, Offsets bomb,
                  bool collecting, TemplateRef impostor) {
    qv::ObjectTemplate t = Obj(name, "Tower");
    t.components.push_back(Comp<TowerScript>([=](TowerScript& ts) {
        ts.id = id;
        ts.powerOffsets = power;
        ts.shiftX = shiftX;
        ts.shiftY = shiftY;
        ts.bombOffsets = bomb;
        ts.collectingPower = collecting;
        if (collecting) ts.impostorEnergyCrystals = impostor;
    }));
    return Share(std::move(t));
}

TemplateRef Field(const char* name, const char* tag, qv::Vec3 at = {}) {
    qv::ObjectTemplate t = Obj(name, tag);
    t.position = at;
    return Share(std::move(t));
}

TemplateRef Flash(const char* name) {
    qv::ObjectTemplate t = Obj(name);
    t.components.push_back(Comp<DestroyOnDone>([](DestroyOnDone& d) { d.time = 1; }));
    t.components.push_back(Comp<PoweredFlashEffectScript>());
    return Share(std::move(t));
}

BoardTemplates Make() {
    BoardTemplates b;
    {
        qv::ObjectTemplate tile = Obj("Tile");
        tile.components.push_back(Comp<Tile>());
        qv::ObjectTemplate marker = Obj("buildMarker");
        marker.components.push_back(Comp<BuildMarker>());
        qv::ObjectTemplate preview = Obj("willPowerMarker");
        preview.active = false;
        marker.children.push_back(preview);
        tile.children.push_back(marker);
        b.tile = Share(std::move(tile));
    }
    b.crystal = Field("crystal", "EnergyField");
    b.water = Field("water", "WaterField");
    const char* sizes[] = {"0", "1", "2", ""};
    for (int i = 0; i < 4; ++i) {
        b.crystalSpread[i] = Field((std::string("crystalSpread") + sizes[i]).c_str(), "EnergyField",
                                   {0, -0.1f, 0});
        b.waterSpread[i] = Field((std::string("waterSpread") + sizes[i]).c_str(), "WaterField",
                                 {0, -0.1f, 0});
    }
    b.impostorEnergyCrystal = Field("impostorEnergyCrystal", "Untagged");
    const Offsets cross = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    b.towers[0] = Tower("tower_arc", 0, {{-1, 0}, {0, -1}, {1, 0}}, 0, 0, {}, false, nullptr);
    b.towers[1] = Tower("tower_up", 1, {{0, -1}, {0, -2}, {0, -3}}, 0, 0, {}, false, nullptr);
    b.towers[2] = Tower("tower_side", 2, {{-1, 0}, {1, 0}, {-2, 0}, {2, 0}}, 0, 0, {}, false, nullptr);
    b.towers[3] = Tower("tower_horizontal", 3, {}, 1, 0, {}, false, nullptr);
    b.towers[4] = Tower("tower_vertical", 4, {}, 0, 1, {}, false, nullptr);
    b.towers[5] = Tower("tower_bomb", 5, {}, 0, 0, cross, false, nullptr);
    b.towers[6] = Tower("tower_house", 6, cross, 0, 0, {}, true, b.impostorEnergyCrystal);
    {
        qv::ObjectTemplate house = Obj("house", "House");
        house.components.push_back(Comp<HouseScript>());
        b.house = Share(std::move(house));
    }
    b.rocks = Field("rocks", "Blocker");
    {
        qv::ObjectTemplate t = Obj("toggleRocks", "Blocker");
        t.components.push_back(Comp<ToggleRocks>());
        b.toggleRocks = Share(std::move(t));
    }
    {
        qv::ObjectTemplate t = Obj("enemyCrystal", "Blocker");
        t.components.push_back(Comp<EnemyCrystal>());
        b.enemyCrystal = Share(std::move(t));
    }
    {
        qv::ObjectTemplate t = Obj("mine", "Tower");
        t.components.push_back(Comp<MineScript>());
        t.components.push_back(Comp<HouseScript>());
        t.components.push_back(Comp<TowerScript>([](TowerScript& ts) {
            ts.id = 7;
            ts.powerOffsets = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
        }));
        b.mine = Share(std::move(t));
    }
    b.creep = Field("creep", "Creep");
    {
        qv::ObjectTemplate t = Obj("worm", "Worm");
        t.components.push_back(Comp<Worm>());
        b.worm = Share(std::move(t));
    }
    {
        qv::ObjectTemplate t = Obj("strawberry", "Strawberry");
        t.components.push_back(Comp<StrawberryScript>());
        b.strawberry = Share(std::move(t));
    }
    {
        qv::ObjectTemplate t = Obj("warp");
        t.components.push_back(Comp<WarpScript>());
        b.warp = Share(std::move(t));
    }
    {
        qv::ObjectTemplate t = Obj("warpSwitch", "House");
        t.components.push_back(Comp<HouseScript>([](HouseScript& h) { h.requiredResources = {1}; }));
        t.components.push_back(Comp<WarpSwitch>());
        b.warpSwitch = Share(std::move(t));
    }
    {
        qv::ObjectTemplate t = Obj("easterStone");
        t.components.push_back(Comp<Stoney>());
        b.easterStone = Share(std::move(t));
    }
    {
        qv::ObjectTemplate t = Obj("finalSwitch");
        t.components.push_back(Comp<StoneySwitchScript>());
        b.finalSwitch = Share(std::move(t));
    }
    b.towerCreep = Field("towerCreep", "Untagged");
    b.powerUpFlash = Flash("powerUpFlashEffect");
    b.waterUpFlash = Flash("waterUpFlashEffect");
    {
        qv::ObjectTemplate t = Obj("explosion");
        t.components.push_back(Comp<DestroyOnDone>([](DestroyOnDone& d) { d.time = 0.6f; }));
        b.explosion = Share(std::move(t));
    }
    return b;
}

} // namespace

const BoardTemplates& BoardTemplates::Default() {
    static const BoardTemplates templates = Make();
    return templates;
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
}
