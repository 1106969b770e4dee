#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector.h"
#include "game/board/TowerScript.h"

namespace qv {
class GameObject;
class SpriteRenderer;
}
class BuildMarker;
class LVLsettings;
class MineScript;
class Tileset;
class WarpScript;

// One cell of the board. Whatever stands on it is a child object: a tower, a house, rocks,
// creep, a worm, a resource, a strawberry, a warp, a switchable rock. The tile holds the
// cell's power level (1 energy, -1 water, 0 none) and its current resource object.
class Tile : public qv::Component {
public:
    std::vector<bool> resourceShiftsSuccessHist;
    int powerLvl = 0;
    int startX = 0, startY = 0;
    qv::Vec3 startPos{};
    int x = 0, y = 0;
    qv::Ref<BuildMarker> buildMarker;
    bool hasCreep = false;
    qv::Ref<qv::GameObject> resource;
    qv::Ref<qv::GameObject> resourceFlash;
    // The resource object fading out for a new one; it counts as gone when the new one is made,
    // even when a long frame brings the new one before the old one's end.
    qv::Ref<qv::GameObject> fadingResource;
    std::vector<TowerScript::PowerOffset> towerPowerOffsets;
    bool hasTowerPowerOffsets = false;
    static const std::vector<TowerScript::PowerOffset> shiftOffsetsX;
    static const std::vector<TowerScript::PowerOffset> shiftOffsetsY;
    qv::Ref<Tileset> tileset;
    // The tile's own floor sprite, shown only on free tiles.
    qv::Ref<qv::SpriteRenderer> _spriterenderer;
    int disableObstacleCount = 0;

    void Awake() override;
    void Start() override;

    // Queries over the tile's direct children.
    qv::GameObject* GetTower() const;
    bool HasTower() const;
    MineScript* GetMine() const;
    qv::GameObject* GetHouse() const;
    bool HasHouse() const { return GetHouse() != nullptr; }
    bool HasRocks() const;
    bool HasToggles() const;
    qv::GameObject* GetEnemy() const;
    bool HasCreep() const;
    bool HasWorm() const;
    bool HasEnergyField();
    bool HasWaterField();
    qv::GameObject* GetResource();
    qv::GameObject* GetStrawberry() const;
    WarpScript* GetWarp() const;
    bool HasWarp() const { return GetWarp() != nullptr; }
    bool IsBlocked() const;
    bool CanBuild() const;
    std::string ToString() const;

    // `takeFields`: turn the designer's resource object into the tile's level now; without it
    // the tile only takes the object, and the board's opening gives the level.
    void Init(Tileset& board, int x, int y, bool takeFields = true);
    void SpawnResource();
    void SpawnCreep();
    // A bomb's blast on this tile, the tile deciding what shows (a board without a model).
    void DisableObstacles();
    // A bomb's blast as the board model plays it: rocks, crystals, blocking switchable rocks
    // and creep go, and the explosion plays when the model says the blast shows here.
    void ClearObstacles(bool explode);
    void Shift(int x, int y);
    void UndoShift(int x, int y);
    void DisableFields();
    void HideResourceAfterCreep();
    void EnableFields() {}
    void ShowResourceAfterCreep() {}
    // Places a tower here and attaches it; the seconds the placement's effects take.
    float Build(qv::GameObject& tower);

    // Power: a new level for the tile, from a tower or none; `fromHistoryNoFX` restores quietly.
    // `took`, when given, is the board model's word on whether the level changes; without it
    // the tile decides from what stands on it (boards with no model, the mines' spreads).
    void PowerChange(TowerScript* source, int powerChange, bool fromHistoryNoFX,
                     std::optional<bool> took = std::nullopt);
    // `then`, when given, runs right after the change (what the board model says followed it).
    void PowerChangeDelayed(TowerScript* source, int powerChange, float delay,
                            std::optional<bool> took = std::nullopt, std::function<void()> then = {});
    // `modelPlays`: the board model plays what the pieces here make of the change (the turn's
    // events switch mines on and link them, count the houses' units, open warp switches and
    // light stones), so they only hear it.
    void OnPowerChange(TowerScript* source, int powerChange, bool modelPlays = false);

    // Drag preview.
    void StartBuilding();
    void CancelBuilding();
    void SetOverBuildTEMPORARY();
    void SetAsBuildTarget(const std::vector<TowerScript::PowerOffset>* powerOffsets, int power,
                          TowerScript* ts);
    void CancelBuildTarget(TowerScript* ts, bool forceReturn);
    void DoOverOffsetTiles(const std::vector<TowerScript::PowerOffset>* offsets,
                           const std::function<void(Tile&)>& doTile);
    // The tiles now showing what the dragged tower's shift would slide and its bomb would blast;
    // the cancel clears exactly these.
    std::vector<qv::Ref<Tile>> shiftPreviewTiles;
    std::vector<qv::Ref<Tile>> bombPreviewTiles;

private:
    // Hides every child a bomb clears; whether there was one.
    bool HideObstacles();
    // The shift and bomb previews of `ts` built here: from the board model when the board has
    // one, else from the tower's own patterns.
    void ShowMovePreviews(TowerScript& ts, bool canBuild);
    bool ShowModelPreviews(TowerScript& ts, bool canBuild);
    void CancelMovePreviews();
    qv::Routine PowerChangeCorutine(qv::Ref<TowerScript> source, int powerChange, float delay,
                                    std::optional<bool> took, std::function<void()> then);
    bool TakesPower(int powerChange, bool fromHistoryNoFX) const;
    qv::GameObject* FirstChild(const char* tag, bool activeOnly) const;
    // Takes the floor renderer and shows it; hides it again when something stands here.
    void TakeFloor();
    void HideFloorIfTaken();
    LVLsettings* Settings() const;
};
