/*
 * Moves one layer's play position on, collects the clip events it passes and finds the transition
 * that may fire. The position counts clip lengths and is not wrapped in loops, so 2.25 is a
 * quarter into the third pass. State and clip are handed in on each call and must be those of the
 * current state. Advance and FindTransition do not switch states; that takes a call to Enter.
 */
#include "engine/anim/AnimatorLayerRunner.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/anim/AnimatorParameters.h"

namespace qv {

namespace {
// Normalized times summed from float frame times miss round values by a hair.
constexpr double kEpsilon = 1e-6;

float ClipSpeed(const AnimatorState& state) { return std::max(0.0f, state.speed); }
} // namespace

void AnimatorLayerRunner::Enter(int state, double normalizedTime) {
    state_ = state;
    time_ = std::max(0.0, normalizedTime);
    // Makes the next Advance include events lying exactly at the entry time, which no earlier step
    // has reported.
    includeStart_ = true;
}

void AnimatorLayerRunner::Advance(float seconds, const AnimatorState& state, const AnimationClip* clip,
                                  std::vector<const AnimationEvent*>& passed) {
    // A state without a clip counts as one second long, so its exit times still come due.
    double length = clip ? clip->length() : 1.0;
    double from = time_;
    // Seconds become clip lengths here: 0.1 s at speed 2 on a clip of 0.5 s adds 0.4.
    double to = from + std::max(0.0f, seconds) * ClipSpeed(state) / length;
    if (to <= from && !includeStart_) return;
    bool includeFrom = includeStart_;
    includeStart_ = false;
    time_ = to;
    if (!clip) return;

    std::vector<std::pair<double, const AnimationEvent*>> hits;
    auto consider = [&](double t, const AnimationEvent& event) {
        // Apart from the first step, `from` is excluded and `to` included, so neighbouring steps
        // never report an event twice: from 0.25 to 0.5, an event at 0.5 counts and one at 0.25
        // does not.
        bool afterStart = includeFrom ? t >= from - kEpsilon : t > from + kEpsilon;
        if (afterStart && t <= to + kEpsilon) hits.emplace_back(t, &event);
    };
    for (const AnimationEvent& event : clip->events) {
        if (!clip->loop) {
            consider(event.normalizedTime, event);
            continue;
        }
        // Each pass the step touches is tried: from 0.9 to 1.2, an event at 0.1 is tested at 0.1
        // and 1.1, and only the second counts. A long step can report an event several times.
        auto firstPass = static_cast<long long>(std::floor(from));
        auto lastPass = static_cast<long long>(std::floor(to + kEpsilon));
        for (long long pass = firstPass; pass <= lastPass; ++pass)
            consider(static_cast<double>(pass) + event.normalizedTime, event);
    }
    // Hits were gathered event by event, so they are put in order of time; those at the same time
    // keep the clip's order.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& hit : hits) passed.push_back(hit.second);
}

const AnimatorTransition* AnimatorLayerRunner::FindTransition(const AnimatorLayer& layer,
                                                              const AnimatorParameters& parameters) const {
    for (const AnimatorTransition& t : layer.anyStateTransitions)
        if ((t.canTransitionToSelf || t.destination != state_) && CanFire(t, parameters)) return &t;
    if (state_ < 0 || state_ >= static_cast<int>(layer.states.size())) return nullptr;
    for (const AnimatorTransition& t : layer.states[static_cast<size_t>(state_)].transitions)
        if (CanFire(t, parameters)) return &t;
    return nullptr;
}

bool AnimatorLayerRunner::CanFire(const AnimatorTransition& transition,
                                  const AnimatorParameters& parameters) const {
    if (transition.hasExitTime && time_ + kEpsilon < transition.exitTime) return false;
    return std::all_of(transition.conditions.begin(), transition.conditions.end(),
                       [&](const AnimatorCondition& c) { return parameters.Holds(c); });
}

double AnimatorLayerRunner::SecondsToNextMoment(const AnimatorLayer& layer, const AnimationClip* clip) const {
    if (state_ < 0 || state_ >= static_cast<int>(layer.states.size())) return -1;
    const AnimatorState& state = layer.states[static_cast<size_t>(state_)];
    float speed = ClipSpeed(state);
    if (speed <= 0) return -1;
    double next = -1;
    // Keeps the nearest moment still ahead. Right after Enter, a moment at the current position
    // wins, which makes the result 0.
    auto offer = [&](double t) {
        if (t > time_ + kEpsilon && (next < 0 || t < next)) next = t;
        if (includeStart_ && std::fabs(t - time_) <= kEpsilon) next = time_;
    };
    for (const AnimatorTransition& t : state.transitions)
        if (t.hasExitTime) offer(t.exitTime);
    if (clip) {
        double pass = std::floor(time_);
        // In a loop an event may already be behind in this pass, so the next is offered too: at
        // 1.5, an event at 0.2 gives 1.2 and 2.2, and 2.2 is taken.
        for (const AnimationEvent& event : clip->events) {
            if (!clip->loop) offer(event.normalizedTime);
            else for (double k : {pass, pass + 1}) offer(k + event.normalizedTime);
        }
    }
    if (next < 0) return -1;
    double length = clip ? clip->length() : 1.0;
    // The reverse of the conversion in Advance: 0.4 of a 0.5 s clip at speed 2 takes 0.1 s.
    return (next - time_) * length / speed;
}

} // namespace qv
