#pragma once

#include <string>

#include "engine/core/Component.h"

// A one-shot effect that destroys itself once it is older than `time` seconds.
class DestroyOnDone : public qv::Component {
public:
    float time = 1;
    float timer = 0;

    void Update() override;
    // Plays the effect's animation state again from its start.
    void Replay(const std::string& state);
};
