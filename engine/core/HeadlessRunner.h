#pragma once

#include <functional>

namespace qv {

class Engine;

// Drives an engine with no window: fixed 1/60 s frames, or fast-forward, which steps straight
// to the next scheduled wake-up (at most 0.25 s at a time).
class HeadlessRunner {
public:
    enum class Mode { FixedStep, FastForward };
    static constexpr float kFrameStep = 1.0f / 60.0f;
    static constexpr float kMaxStep = 0.25f;
    static constexpr float kMinStep = 0.001f;

    explicit HeadlessRunner(Engine& engine, Mode mode = Mode::FixedStep)
        : engine_(engine), mode_(mode) {}

    Mode mode() const { return mode_; }
    void SetMode(Mode mode) { mode_ = mode; }

    // One frame of exactly dt seconds.
    void StepFrame(float dt);
    // One frame of the mode's length.
    void Step();
    // The length of the next frame in this mode.
    float NextStep() const;
    // Frames until `seconds` of game time have passed; fast-forward never steps past the end.
    void RunFor(double seconds);
    // Frames until `done` holds (checked before each frame) or `maxSeconds` of game time have
    // passed. Returns whether it holds.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds);

private:
    Engine& engine_;
    Mode mode_;
};

} // namespace qv
