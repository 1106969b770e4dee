#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/SequenceHandle.h"
#include "game/content/TemplateRef.h"

namespace qv {
class Animator;
class GameObject;
class SpriteRenderer;
}
class Tile;
class Tileset;
namespace rules {
struct Turn;
}

// A tower: spreads its tile's resource over its power pattern, and may shift its row or column,
// blast obstacles, or grow into a house by collecting the resources around it.
class TowerScript : public qv::Component {
public:
    // An offset of a pattern from the tower's tile: it reaches cell (x + ox, y - oy).
    struct PowerOffset {
        int x = 0;
        int y = 0;
        PowerOffset() = default;
        PowerOffset(int x_, int y_) : x(x_), y(y_) {}
        bool operator==(const PowerOffset&) const = default;
    };

    int id = 0;
    bool playerTower = true;
    std::vector<PowerOffset> powerOffsets;
    std::vector<PowerOffset> bombOffsets;
    bool isAttachedToTile = false;
    qv::Ref<Tileset> tileset;
    qv::Ref<Tile> tile;
    qv::Ref<qv::GameObject> pump;
    // The body sprite; its material's "_FlashColor" and "_FlashMix" make the red flash.
    qv::Ref<qv::SpriteRenderer> sprite;
    int shiftX = 0;
    int shiftY = 0;
    // The tower's own; bool "off" is true while the tower is not on a tile.
    qv::Ref<qv::Animator> animator;
    bool collectingPower = false;
    std::vector<qv::Ref<qv::GameObject>> housesImpostors;
    int collectedPower = 0;
    // The house picture's animator; bool "creep".
    qv::Ref<qv::Animator> house1ImpostorAnimator;
    std::vector<qv::Ref<Tile>> validTilesForPowerCollection;
    std::vector<qv::Ref<qv::GameObject>> energyImpostorsList;
    TemplateRef impostorEnergyCrystals;
    qv::Ref<qv::GameObject> containerFXCollectPower;
    // What the two count labels show (the labels themselves are not drawn yet).
    std::string textPowerCollectedUpper, textPowerCollectedLower;
    float mix = 0;
    qv::SequenceHandle flashTween;

private:
    // The crystal copy in flight has arrived (or is gone); true while none flies.
    bool crystalLanded_ = true;

public:

    // Places the tower on `tile` and starts every effect of the placement; the seconds they take.
    float AttachToTile(Tile& tile);
    // Takes the tower off its tile; the tile it left, or none. What its turn moved and cleared
    // on the board is taken back by the board from the model (Tileset::TakeBackTurn).
    Tile* DetachFromTile();
    // Spreads the tile's resource over the pattern; the seconds the spread takes.
    float PowerUp();
    // A tower placed on the board by the level designer, at board build.
    void InitAsNotPlayers();
    void SetCreeped();
    void SetHouseImpostorVisible(int which);
    void FlashRed();
    Tile* getTile() const { return tile.get(); }

    void Awake() override;
    void OnDestroy() override;

private:
    qv::Routine DelayedCollectPower(float delay);
    qv::Routine DelayedWinterShift(float delay);
    void UpCollectedPower();
    void LaunchCrystal(qv::GameObject& crystal);
    void TakeAnimator();
    void SetOff(bool off);
    void SetMix(float value);
    Tile* TargetOf(Tile& from, const PowerOffset& o) const;
    // The slide and the blast as the board model's turn has them, each at its moment; or, on a
    // board without a model, as the tower's own patterns say.
    void PlayShift(const rules::Turn* turn);
    void PlayBomb(const rules::Turn* turn);
};
