/*
 * Keeps a level and an end time per motor and forwards them to SDL only when something changed.
 * Set and StopAll just mark the state dirty; Update, which must be called regularly, expires
 * motors and does the sending.
 */
#include "engine/input/ControllerRumble.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace qv {

namespace {
Uint16 ToStrength(float level) {
    return static_cast<Uint16>(std::lround(std::clamp(level, 0.0f, 1.0f) * 65535.0f));
}
} // namespace

void ControllerRumble::Set(RumbleMotor motor, float level, float seconds, double now) {
    Motor& m = motors_[Index(motor)];
    m.level = seconds > 0 ? std::clamp(level, 0.0f, 1.0f) : 0.0f;
    m.endTime = now + std::max(0.0f, seconds);
    dirty_ = true;
}

void ControllerRumble::StopAll() {
    for (Motor& m : motors_) m = Motor{};
    dirty_ = true;
}

void ControllerRumble::Update(double now, SDL_GameController* controller) {
    for (Motor& m : motors_)
        if (m.level > 0 && now >= m.endTime) {
            m.level = 0;
            dirty_ = true;
        }
    if (dirty_) Send(now, controller);
}

void ControllerRumble::Resend(double now, SDL_GameController* controller) {
    dirty_ = true;
    Update(now, controller);
}

void ControllerRumble::Send(double now, SDL_GameController* controller) {
    // Cleared even with no controller, so a later connection needs Resend to receive levels that
    // are still running.
    dirty_ = false;
    if (!controller) return;
    double remaining = 0;
    for (const Motor& m : motors_)
        if (m.level > 0) remaining = std::max(remaining, m.endTime - now);
    // One duration covers both motors, so the longer wins: with 0.25 s and 1 s left SDL gets 1000
    // ms, and the shorter motor is cut when Update expires it and sends again.
    auto ms = static_cast<Uint32>(std::ceil(remaining * 1000.0));
    const Motor& low = motors_[Index(RumbleMotor::LowFrequency)];
    const Motor& high = motors_[Index(RumbleMotor::HighFrequency)];
    if (SDL_GameControllerRumble(controller, ToStrength(low.level), ToStrength(high.level), ms) != 0 &&
        !reportedUnsupported_) {
        reportedUnsupported_ = true;
        Log::Info(std::string("Controller rumble unavailable: ") + SDL_GetError());
    }
}

} // namespace qv
