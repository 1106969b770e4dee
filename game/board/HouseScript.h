#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/tween/SequenceHandle.h"

namespace qv {
class Animator;
class GameObject;
class SpriteRenderer;
}

// A house: it needs a few units of energy (1) or water (-1) and counts every unit that reaches
// its tile. It is powered when each need is claimed by a distinct unit of its type and creep
// has not overrun it. Mines reuse it as their on/off flag.
class HouseScript : public qv::Component {
public:
    std::vector<int> requiredResources;
    std::vector<int> currentResources;
    int size = 1;
    std::vector<qv::Ref<qv::GameObject>> markers;
    // The markers' renderers; each shows the level controller's powerOff, powerOn, waterOff or
    // waterOn sprite.
    std::vector<qv::Ref<qv::SpriteRenderer>> markerRenderers;
    static float currentMarkerDelay;
    static float currentFirstMarkerDelay;
    float perMarkerDelayAdd = 0.12f;
    bool powered = false;
    bool pendingPowered = false;
    bool creep = false;
    bool creeped = false;
    std::vector<int> lastResources;
    // Parameters: int "power", bool "creep". The house's own, else the first below it.
    qv::Ref<qv::Animator> animator;
    // The house body; its material's "_FlashColor" and "_FlashMix" make the flashes.
    qv::Ref<qv::SpriteRenderer> sprite;
    bool isMine = false;
    bool ignorResourceType = false;
    float mix = 0;

    void Start() override;
    void Update() override;

    void UpdateResources(int powerChange);
    // A unit the board model delivered: `unwanted` when no need of the unpowered house wants
    // it, `lit` and `out` the markers it lit and put out (a bit per marker), `nowPowered`
    // whether the house is powered after it.
    void ShowDelivery(int unit, bool unwanted, uint8_t lit, uint8_t out, bool nowPowered);
    // The house as the model's board has it after an undo: the first `kept` units it received
    // (a turn only adds units, so they are the earlier ones in their order), the lit markers
    // (a bit per marker) and whether it is powered.
    void ShowUnits(size_t kept, uint8_t lit, bool nowPowered);
    void PendingPowerChange(int powerChange);
    void SetCreeped(bool creeped);
    void MapFinishedTween();
    bool IsPowered() const { return powered; }
    bool IsPendingPowered() const { return pendingPowered; }
    bool IsCreeped() const { return creeped; }
    bool IsMine() const { return isMine; }

    // A marker's state from the sprite it shows: 1 energy met, -1 water met, 0 unmet.
    int MarkerState(size_t index) const;

private:
    // Every marker shows the sprite of its need, on for the bits of `lit`; those that change hop.
    void ShowMarkers(uint8_t lit);
    void ShakeMarkers();
    uint8_t LitNow() const;
    void FlashPowered();
    void FlashPowerDown();
    void Flash(qv::Color color);
    void SpawnBubble();
    void CreateMarkers(int count);
    void CreateMarker(const std::string& name, float dx, float dy);
    void SetMix(float value);
    void MarkerHop(size_t index, float height);
    void SetAnimatorInt(const char* name, int value);
    void SetAnimatorBool(const char* name, bool value);
    qv::SequenceHandle flashTween_;
    // Where each marker rests between hops, and the hop or dip it is doing.
    std::vector<qv::Vec3> markerRest_;
    std::vector<qv::SequenceHandle> markerHops_;
};
