/*
 * Turns a level's five tower slots into templates, counts the filled ones and sets up edge wrap. A
 * slot id goes through slot, which gives an index into towerPrefabs or -1, and TowerPrefab looks
 * that index up. Awake takes the count; Start makes the edge teleporters.
 */
#include "game/content/LVLsettings.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/level/GameManager.h"

int LVLsettings::slot(int id) const {
    switch (id) {
    case 0: return towerPrefab1;
    case 1: return towerPrefab2;
    case 2: return towerPrefab3;
    case 3: return towerPrefab4;
    case 4: return towerPrefab5;
    default: return -1;
    }
}

const qv::ObjectTemplate* LVLsettings::TowerPrefab(int id) const {
    int s = slot(id);
    // -1 marks an empty slot; an index past the end of the list is answered the same way.
    if (s < 0 || s >= static_cast<int>(towerPrefabs.size())) return nullptr;
    return towerPrefabs[s].get();
}

void LVLsettings::ComputeAllTowers() {
    (void)level;
    if (loopTowers) {
        allTowers = 20;
        return;
    }
    allTowers = 0;
    for (int id = 0; id < 5; ++id)
        if (slot(id) != -1) ++allTowers;
}

void LVLsettings::Awake() { ComputeAllTowers(); }

void LVLsettings::Start() {
    if (!edgeLoop || !GameManager::instance) return;
    const TemplateRef& tpl = GameManager::instance->edgeTeleportersPrefab;
    if (!tpl) {
        qv::Log::Error("Missing prefab!");
        return;
    }
    qv::Object::Instantiate(*tpl);
}
