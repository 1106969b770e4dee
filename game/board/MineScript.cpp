#include "game/board/MineScript.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/board/HouseScript.h"
#include "game/board/TowerScript.h"

void MineScript::Awake() {
    houseScript = gameObject().GetComponent<HouseScript>();
    towerScript = gameObject().GetComponent<TowerScript>();
    // A mine spreads at once, also when a pre-placed tower fires it while the board is being
    // built, before the board has marked its towers as not the player's.
    if (towerScript) towerScript->playerTower = false;
}

HouseScript* MineScript::House() {
    if (!houseScript) houseScript = gameObject().GetComponent<HouseScript>();
    return houseScript.get();
}

TowerScript* MineScript::Tower() {
    if (!towerScript) towerScript = gameObject().GetComponent<TowerScript>();
    return towerScript.get();
}

void MineScript::PowerChange(TowerScript* source, int power, int tilePower) {
    HouseScript* house = House();
    if (!house) return;
    if (!source) {
        house->powered = tilePower != 0;
        return;
    }
    if (MineScript* m = source->gameObject().GetComponent<MineScript>()) {
        // A pattern that reaches its own mine would link it to itself: a loop without end.
        if (m == this) return;
        if (power < 0) {
            UnlinkFrom(*m);
        } else if (power > 0) {
            if (Chained(m)) return;
            LinkFrom(*m);
        }
    }
    if (!house->powered) {
        house->powered = true;
        if (TowerScript* tower = Tower()) tower->PowerUp();
    }
}

void MineScript::LinkFrom(MineScript& from) {
    poweredBy.emplace_back(&from);
    from.powers.emplace_back(this);
}

void MineScript::UnlinkFrom(MineScript& from) {
    std::erase_if(poweredBy, [&from](const qv::Ref<MineScript>& r) { return r == &from; });
    std::erase_if(from.powers, [this](const qv::Ref<MineScript>& r) { return r == this; });
}

void MineScript::SetOn(bool on) {
    if (HouseScript* house = House()) house->powered = on;
}

bool MineScript::Chained(const MineScript* other) const {
    for (const qv::Ref<MineScript>& p : powers) {
        if (p == other) return true;
    }
    for (const qv::Ref<MineScript>& p : powers)
        if (p && p->Chained(other)) return true;
    return false;
}
