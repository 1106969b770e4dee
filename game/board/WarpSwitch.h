#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/content/TemplateRef.h"

namespace qv {
class Animator;
class GameObject;
}
class HouseScript;

// A house-like switch that opens a warp on its own tile the first time its house is powered.
// It is there only in the full edition, once the warp switches are unlocked (or when forced).
class WarpSwitch : public qv::Component {
public:
    bool activated = false;
    TemplateRef warpObject;
    int warpZoneNumber = 0;
    TemplateRef dustFx;
    qv::Ref<qv::Animator> animator;
    qv::Ref<HouseScript> hs;
    bool forceSwitchEnabled = false;
    // Above the switch when this level's warp was already taken.
    qv::Ref<qv::GameObject> iconDone;
    bool isStarted = false;

    // How long after opening the tile's resource goes.
    static constexpr float kClearResourcesDelay = 0.16f;
    // The screen shake of the switch landing at the top of its rise.
    static constexpr float kDustShake = 0.12f;

    void Awake() override;
    void Update() override;
    // After the tile's houses heard a power change: opens the warp once the house is powered.
    void PowerChange();
    // Called by the switch's own animation: its rise out of the ground ("Rise") holds
    // "waitForSpawn" while it climbs and kicks up the dust as it lands.
    void SetWaitForSpawn(bool wait);
    void SpawnDust();
    // Whether switches stand on the board in this edition and progress.
    static bool Enabled(bool forced);

private:
    void FirstFrame();
    // Undoing the turn that opened the warp closes it again and brings the switch back.
    void OnUndoTurn(int turn);

    qv::Ref<qv::GameObject> warp_;
    int openedTurn_ = -1;
};
