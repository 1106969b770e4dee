#pragma once

#include "game/platform/Vibration.h"

// Rumble on the playing SDL game controller (player 0 of the controller service): its low- and
// high-frequency motors, which are the left and right motors of a common gamepad. Nothing
// happens with no controller connected.
class SdlRumbleVibration : public Vibration {
public:
    void Vibrate(float level, float seconds) override;
};
