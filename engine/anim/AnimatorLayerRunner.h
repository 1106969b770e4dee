#pragma once

#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorLayer.h"

namespace qv {

class AnimatorController;
class AnimatorParameters;

// Where one layer is: its state and the state's normalized time (which grows past 1 as the
// clip plays on; the whole part counts the passes).
class AnimatorLayerRunner {
public:
    // The state starts at `normalizedTime`; events at exactly that time fire on the next advance.
    void Enter(int state, double normalizedTime);

    int state() const { return state_; }
    double normalizedTime() const { return time_; }

    // Moves on by `seconds` of the animator's clock and appends the events passed, in order:
    // once per pass for a looping clip, once in all for any other.
    void Advance(float seconds, const AnimatorState& state, const AnimationClip* clip,
                 std::vector<const AnimationEvent*>& passed);
    // The first transition that may fire now (any-state ones first), or none.
    const AnimatorTransition* FindTransition(const AnimatorLayer& layer,
                                             const AnimatorParameters& parameters) const;
    // Seconds of the animator's clock until the next event or exit time; negative when none.
    double SecondsToNextMoment(const AnimatorLayer& layer, const AnimationClip* clip) const;

private:
    bool CanFire(const AnimatorTransition& transition, const AnimatorParameters& parameters) const;

    int state_ = 0;
    double time_ = 0;
    bool includeStart_ = true;
};

} // namespace qv
