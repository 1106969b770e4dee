#pragma once

#include <SDL2/SDL.h>

#include <array>

#include "engine/input/RumbleMotor.h"

namespace qv {

// The two rumble motors of one controller, each with its own level and end time. SDL sets
// both motors in one call, so whenever either changes both are sent again; SDL's own duration
// is only a safety net in case the game stops updating.
class ControllerRumble {
public:
    // level 0 to 1; seconds of unscaled time from `now`.
    void Set(RumbleMotor motor, float level, float seconds, double now);
    void StopAll();
    // Ends motors whose time is up and sends any change to `controller` (may be none).
    void Update(double now, SDL_GameController* controller);
    // Sends the current levels again, e.g. to a controller that just connected.
    void Resend(double now, SDL_GameController* controller);

    float level(RumbleMotor motor) const { return motors_[Index(motor)].level; }

private:
    struct Motor {
        float level = 0;
        double endTime = 0;
    };
    static size_t Index(RumbleMotor motor) { return static_cast<size_t>(motor); }
    void Send(double now, SDL_GameController* controller);

    std::array<Motor, 2> motors_{};
    bool dirty_ = false;
    bool reportedUnsupported_ = false;
};

} // namespace qv
