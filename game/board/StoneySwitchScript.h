#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class FinalLevelScript;

// The final switch of the last level: it lights whenever power reaches it, but starts the secret
// ending only once every easter stone has been found.
class StoneySwitchScript : public qv::Component {
public:
    qv::Ref<FinalLevelScript> finalscript;
    bool activated = false;

    static constexpr float kGoDelay = 0.1f;

    void Awake() override;
    void PowerUp();
    void LightUp();
    void Go();
};
