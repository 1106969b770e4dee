/*
 * Chooses frame lengths for an engine and steps it until a game time or a condition is reached.
 * All stepping ends in Engine::Step, which takes real seconds, while limits and wake-ups are in
 * game time.
 */
#include "engine/core/HeadlessRunner.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace qv {

void HeadlessRunner::StepFrame(float dt) { engine_.Step(dt); }

float HeadlessRunner::NextStep() const {
    if (mode_ == Mode::FixedStep) return kFrameStep;
    double now = engine_.time.time;
    double wake = engine_.NextWakeTime();
    float scale = engine_.time.timeScale > 0 ? engine_.time.timeScale : 1.0f;
    // A wake-up 0.1 game seconds ahead at timeScale 2 needs a 0.05 s frame. One already overdue
    // gives a negative gap, raised to kMinStep.
    double gap = std::isfinite(wake) ? (wake - now) / scale : kMaxStep;
    return static_cast<float>(std::clamp(gap, static_cast<double>(kMinStep),
                                         static_cast<double>(kMaxStep)));
}

void HeadlessRunner::Step() { StepFrame(NextStep()); }

void HeadlessRunner::RunFor(double seconds) {
    double end = engine_.time.time + seconds;
    // Fixed frames are not shortened: at timeScale 1, 0.02 seconds take two frames of 1/60.
    while (engine_.time.time + 1e-9 < end) {
        float dt = NextStep();
        if (mode_ == Mode::FastForward) {
            float scale = engine_.time.timeScale > 0 ? engine_.time.timeScale : 1.0f;
            dt = static_cast<float>(std::min<double>(dt, (end - engine_.time.time) / scale));
            dt = std::max(dt, 1e-6f);
        }
        StepFrame(dt);
    }
}

bool HeadlessRunner::RunUntil(const std::function<bool()>& done, double maxSeconds) {
    double end = engine_.time.time + maxSeconds;
    while (!done()) {
        if (engine_.time.time + 1e-9 >= end) return false;
        Step();
    }
    return true;
}

} // namespace qv
