#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/tween/Tween.h"

namespace qv {

// The engine system that owns and advances every top-level tween in the Tweens phase of each
// frame, with the frame's scaled time (or unscaled time for tweens that ignore the time scale)
// times its own time scale. A tween made during a frame counts its time from that moment.
class TweenManager : public EngineSystem {
public:
    // The current engine's tween manager.
    static TweenManager& Current();

    void OnFrame(FramePhase phase, const TimeState& time) override;
    double NextWakeTime(const TimeState& time) const override;

    // Takes ownership of a new tween; it first updates in this frame's Tweens phase, or the
    // next frame's when made during that phase.
    void Add(std::shared_ptr<Tween> tween);

    // Kills every top-level tween or sequence whose id is exactly `id`; returns how many.
    int Kill(std::string_view id, bool complete = false);
    int Complete(std::string_view id);
    int KillAll(bool complete = false);
    int Pause(std::string_view id);
    int Play(std::string_view id);
    bool IsTweening(std::string_view id) const;
    // Live top-level tweens and sequences.
    int activeCount() const;

    // Scales the time of every tween, on top of the engine's time scale.
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    float timeScale() const { return timeScale_; }

private:
    template <class F>
    int ForEachWithId(std::string_view id, F&& f);
    static bool IsTopLevel(const Tween& tween) { return tween.isAlive() && !tween.isNested(); }
    void Sweep();

    std::vector<std::shared_ptr<Tween>> tweens_;
    std::vector<std::shared_ptr<Tween>> incoming_; // made during the Tweens phase
    bool updating_ = false;
    float timeScale_ = 1;
};

} // namespace qv
