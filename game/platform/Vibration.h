#pragma once

// The controller's rumble as the game asks for it: both motors at one level for a while.
// The desktop runs it on the SDL game controller that plays; tests record it.
class Vibration {
public:
    virtual ~Vibration() = default;
    // level 0 to 1, for `seconds`.
    virtual void Vibrate(float level, float seconds) = 0;
};
