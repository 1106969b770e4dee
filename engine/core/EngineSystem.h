#pragma once

#include <limits>

#include "engine/core/Time.h"

namespace qv {

// The frame phases an engine system may take part in, in frame order.
enum class FramePhase { Input, Tweens, Animators, Render };

// A service of the engine (input, tweens, animators, renderer, audio) that runs at fixed
// points of every frame. Systems are owned by the engine and die with it.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void OnFrame(FramePhase phase, const TimeState& time) = 0;
    // The next game time at which this system has something due (for fast-forward).
    virtual double NextWakeTime(const TimeState&) const {
        return std::numeric_limits<double>::infinity();
    }
};

} // namespace qv
