#pragma once

#include <vector>

#include "engine/core/Time.h"
#include "game/platform/Vibration.h"

// Keeps every rumble asked for, with the game time it was asked at, for tests.
class RecordingVibration : public Vibration {
public:
    struct Pulse {
        double at = 0;
        float level = 0;
        float seconds = 0;
    };

    void Vibrate(float level, float seconds) override { pulses.push_back({qv::Time::time(), level, seconds}); }

    std::vector<Pulse> pulses;
};
