#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "game/content/TemplateRef.h"

class Tile;

// What is particular to one level beyond its board: the tower sequence, the snow wind, edge
// wrap, the creep interface, auto-move targets and house-building goals. On the object tagged
// "LVLmanager".
class LVLsettings : public qv::Component {
public:
    std::string levelName;
    bool loopTowers = false;
    int towerPrefab1 = -1, towerPrefab2 = -1, towerPrefab3 = -1, towerPrefab4 = -1,
        towerPrefab5 = -1;
    std::vector<TemplateRef> towerPrefabs;
    qv::Vec2 windDirection{0, 0};
    std::vector<qv::Ref<Tile>> tiles; // not read by the game
    int allTowers = 0;
    bool edgeLoop = false;
    bool creepInterface = false;
    std::array<qv::Ref<Tile>, 5> autoMoveTargets{};
    bool isHouseBuildingLevel = false;
    std::vector<int> houseGoals;
    // The digest of the level file the level was built from (empty for a level made otherwise).
    std::string levelDigest;

    // The template of sequence slot `id` (0 to 4), or none for an empty slot or another id.
    const qv::ObjectTemplate* TowerPrefab(int id) const;
    bool isCreepInterface() const { return creepInterface; }
    bool isSnowLevel() const { return windDirection.x != 0 || windDirection.y != 0; }

    // Counts the towers the level offers into `allTowers`. Runs when the level's objects are
    // created; a loader that sets the slots afterwards calls it again.
    void ComputeAllTowers();
    int slot(int id) const;

    void Awake() override;
    void Start() override;

private:
    int level = 0; // not read by the game
};
