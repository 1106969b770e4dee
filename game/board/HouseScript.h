#pragma once

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace qv {
class GameObject;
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
    // The sprite each marker shows (the level controller's powerOff, powerOn, waterOff, waterOn).
    std::vector<std::string> markerRenderers;
    static float currentMarkerDelay;
    static float currentFirstMarkerDelay;
    float perMarkerDelayAdd = 0.12f;
    bool powered = false;
    bool pendingPowered = false;
    bool creep = false;
    bool creeped = false;
    std::vector<int> lastResources;
    // Animator parameters: int "power", bool "creep".
    int animatorPower = 0;
    bool animatorCreep = false;
    bool isMine = false;
    bool ignorResourceType = false;
    float mix = 0;
    qv::Color flashColor{1, 1, 1, 0};

    void Start() override;
    void Update() override;

    void UpdateResources(int powerChange);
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
    void FlashPowered();
    void FlashPowerDown();
    void Flash(qv::Color color);
    void SpawnBubble();
    void CreateMarkers(int count);
    void CreateMarker(const std::string& name, float dx, float dy);
    qv::Routine FlashRoutine();
    qv::Routine MarkerHop(qv::Ref<qv::GameObject> marker, float height);
    qv::Routine MarkerShake(qv::Ref<qv::GameObject> marker);
    qv::Routine MarkerShrink(qv::Ref<qv::GameObject> marker, float delay);
    qv::RoutineHandle flashRoutine_;
};
