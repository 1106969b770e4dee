#pragma once

#include <cstdint>

namespace qv {

// The clock of one engine. The runner advances it once a frame.
struct TimeState {
    float deltaTime = 0;          // scaled seconds of this frame
    float unscaledDeltaTime = 0;
    double time = 0;              // scaled seconds since the engine started
    double unscaledTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    double fixedTime = 0;
    double fixedAccumulator = 0;
    int64_t frameCount = 0;
    bool inFixedStep = false;
};

// Reads the current engine's clock.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static double time();
    static double unscaledTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static float fixedDeltaTime();
    static int64_t frameCount();
};

} // namespace qv
