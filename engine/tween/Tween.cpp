/*
 * Runs the life of a tween: delay, start, steps along the looped timeline, completion and death. A
 * top-level tween is driven by Advance, a nested one by its sequence through PlaceInSequence; both
 * go through Start and Goto, which turn a time into passes and call the virtual PlaceAt. User
 * callbacks can kill the tween at almost any step, so alive_ is tested again after them before
 * more state is touched.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"

namespace qv {

namespace {
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Steps that land this close to something due count as landing on it, so frames of any
// length (fast-forward stops exactly on the wake-up) play out the same.
constexpr double kLandingSlack = 1e-6;
} // namespace

Tween::Tween() = default;
Tween::~Tween() = default;

void Tween::SetEase(Ease ease, float overshoot, float period) {
    ease_ = ease;
    overshoot_ = overshoot;
    period_ = period;
}

void Tween::SetDelay(float seconds) {
    if (!CanChangeTimeline("SetDelay")) return;
    delay_ = seconds < 0 ? 0 : seconds;
    // A sequence counts its delay inside Duration(), so waiting for it here as well would apply it
    // twice.
    delayLeft_ = delayIsInTimeline() ? 0 : delay_;
}

void Tween::SetLoops(int loops, LoopType type) {
    if (!CanChangeTimeline("SetLoops")) return;
    // Any negative count means endless and is stored as -1; 0 becomes 1, so -3 gives -1 and 0
    // gives a single pass.
    loops_ = loops < 0 ? -1 : std::max(loops, 1);
    loopType_ = type;
}

void Tween::SetTarget(const Object* target) {
    hasTarget_ = target != nullptr;
    targetToken_ = target ? target->lifeToken() : std::weak_ptr<void>();
    // A destroyed object's token may not have expired yet. Dropping it while hasTarget_ stays true
    // makes TargetAlive false at once.
    if (target && target->isDestroyed()) targetToken_.reset();
}

bool Tween::TargetAlive() const { return !hasTarget_ || !targetToken_.expired(); }

bool Tween::isPlaying() const {
    if (!alive_ || paused_) return false;
    // Asks the owner in turn, so pausing an outer sequence stops everything nested below it.
    return owner_ ? owner_->isPlaying() : true;
}

double Tween::TotalLength() const { return loops_ < 0 ? kInfinity : Duration() * loops_; }

bool Tween::CanChangeTimeline(const char* what) const {
    if (!alive_) return false;
    if (started_ || owner_) {
        Log::Warning(Describe() + ": " + what + " ignored, " +
                     (owner_ ? "it belongs to a sequence" : "it has already started"));
        return false;
    }
    return true;
}

std::string Tween::Describe() const {
    std::string kind = delayIsInTimeline() ? "sequence" : "tween";
    return id_.empty() ? kind : kind + " '" + id_ + "'";
}

void Tween::Fire(const std::function<void()>& callback) {
    if (!callback) return;
    auto copy = callback; // the callback may replace itself
    copy();
}

float Tween::EasedFraction(double position) const {
    double d = Duration();
    // A pass without length counts as finished, which also avoids dividing by zero.
    if (d <= 0) return 1;
    return Easing::Evaluate(ease_, static_cast<float>(position / d), static_cast<float>(d),
                            overshoot_, period_);
}

void Tween::Die(bool runKillCallback) {
    if (!alive_) return;
    // Cleared before the children and onKill_ run, so a callback that kills this tween again
    // returns at once and onKill_ fires a single time.
    alive_ = false;
    KillChildren();
    if (runKillCallback) Fire(onKill_);
}

void Tween::Start() {
    // Set before the callbacks, so SetDelay and SetLoops are already refused inside onStart_.
    started_ = true;
    CaptureStart();
    if (alive_) Fire(onStart_);
}

void Tween::Finish() {
    atEnd_ = true;
    Fire(onComplete_);
    // Does nothing more if onComplete_ has already killed the tween.
    Die(true);
}

void Tween::Advance(double seconds) {
    if (!alive_ || paused_ || owner_) return;
    if (!TargetAlive()) return DieQuietly();
    double play = seconds * timeScale_;
    if (!started_ && delayLeft_ > 0) {
        delayLeft_ -= play;
        if (delayLeft_ > kLandingSlack) return;
        // The part of the step beyond the delay is played at once: with 0.1 left and a step of
        // 0.25, delayLeft_ becomes -0.15 and 0.15 is played.
        play = std::max(0.0, -delayLeft_);
        delayLeft_ = 0;
    }
    if (!started_) {
        Start();
        if (!alive_) return;
    }
    double total = elapsed_ + play;
    double next = NextEventAfter(elapsed_);
    if (next > total && next - total <= kLandingSlack) total = next;
    double end = TotalLength();
    // Clamping to the exact end lets the same comparison below decide on Finish after the
    // callbacks have run.
    if (total >= end) total = end;
    Goto(total, true);
    if (!alive_) return;
    Fire(onUpdate_);
    if (alive_ && total >= end) Finish();
}

void Tween::Complete(bool withSequenceCallbacks) {
    if (!alive_) return;
    if (owner_) {
        Log::Warning(Describe() + ": Complete ignored, it belongs to a sequence");
        return;
    }
    if (loops_ < 0) {
        Log::Warning(Describe() + ": Complete ignored, it loops forever");
        return;
    }
    if (!TargetAlive()) return DieQuietly();
    if (!started_) {
        delayLeft_ = 0;
        Start();
        if (!alive_) return;
    }
    Goto(TotalLength(), withSequenceCallbacks);
    if (!alive_) return;
    Fire(onUpdate_);
    if (alive_) Finish();
}

void Tween::Kill(bool complete) {
    if (!alive_) return;
    if (owner_) {
        Log::Warning(Describe() + ": Kill ignored, it belongs to a sequence");
        return;
    }
    // Complete already ends in Die, so the call below then does nothing. An endless tween has no
    // end to jump to and is just killed.
    if (complete && loops_ >= 0) Complete();
    Die(true);
}

bool Tween::PlaceInSequence(double local, bool withCallbacks) {
    if (!alive_) return false;
    if (!TargetAlive()) {
        DieQuietly();
        return false;
    }
    if (!started_) {
        Start();
        if (!alive_) return false;
    }
    Goto(local, withCallbacks);
    if (!alive_) return false;
    Fire(onUpdate_);
    // Reaching the end doesn't kill a nested tween, because its sequence may loop or run back over
    // it. atEnd_ keeps onComplete_ from firing again while it stays at the end; leaving the end
    // arms it again.
    bool end = local >= TotalLength();
    if (end && !atEnd_ && withCallbacks) Fire(onComplete_);
    atEnd_ = end;
    return alive_;
}

std::pair<int, double> Tween::Split(double total) const {
    double d = Duration();
    if (total <= 0 || d <= 0) return {0, 0};
    int loop = static_cast<int>(std::floor(total / d));
    double in = total - loop * d;
    // A boundary goes to the earlier pass, so its end is shown before the next begins. With a
    // duration of 2, a total of 4 gives loop 2 and time 0, which becomes loop 1 and time 2; a
    // total of 5 gives loop 2 and time 1.
    if (in <= 0 && loop > 0) {
        --loop;
        in = d;
    }
    if (loops_ > 0 && loop >= loops_) return {loops_ - 1, d};
    return {loop, std::min(in, d)};
}

double Tween::PassPosition(int loop, double timeInLoop) const {
    // Odd yoyo passes are mirrored: with a duration of 2, 0.5 seconds into pass 1 is position 1.5.
    bool backwards = loopType_ == LoopType::Yoyo && loop % 2 == 1;
    return backwards ? Duration() - timeInLoop : timeInLoop;
}

void Tween::Goto(double total, bool withCallbacks) {
    double d = Duration();
    if (d <= 0) {
        PlaceAt(0, withCallbacks);
        elapsed_ = 0;
        return;
    }
    total = std::max(0.0, total);
    auto [fromLoop, fromIn] = Split(elapsed_);
    auto [toLoop, toIn] = Split(total);
    (void)fromIn;
    bool restart = loopType_ == LoopType::Restart;
    if (total >= elapsed_) {
        // Each pass crossed is shown at its end, so a long step skips no end value or callback.
        // With a duration of 2, going from 1 to 5 places the ends of passes 0 and 1, then 1 second
        // into pass 2.
        for (int loop = fromLoop; loop < toLoop; ++loop) {
            PlaceAt(PassPosition(loop, d), withCallbacks);
            if (!alive_) return;
            if (restart) RewindForRestart();
        }
    } else {
        // Going back, each pass left is taken to its start first; a restarting loop then jumps
        // silently to the end of the pass before it.
        for (int loop = fromLoop; loop > toLoop; --loop) {
            PlaceAt(PassPosition(loop, 0), withCallbacks);
            if (!alive_) return;
            if (restart) PlaceAt(d, false);
        }
    }
    if (!alive_) return;
    PlaceAt(PassPosition(toLoop, toIn), withCallbacks);
    elapsed_ = total;
}

void Tween::CollectLoopEvents(int loop, double loopStart, std::vector<double>& out) const {
    double d = Duration();
    out.push_back(loopStart);
    out.push_back(loopStart + d);
    std::vector<double> inner;
    CollectPassEvents(inner);
    bool backwards = loopType_ == LoopType::Yoyo && loop % 2 == 1;
    for (double x : inner) out.push_back(loopStart + (backwards ? d - x : x));
}

void Tween::CollectSpanEvents(double offset, std::vector<double>& out) const {
    double d = Duration();
    // An endless tween inside a sequence contributes the events of one pass, as its -1 is raised
    // to 1.
    int loops = std::max(loops_, 1);
    if (d <= 0) {
        out.push_back(offset);
        return;
    }
    for (int loop = 0; loop < loops; ++loop) CollectLoopEvents(loop, offset + loop * d, out);
}

double Tween::NextEventAfter(double total) const {
    double d = Duration();
    if (d <= 0) return kInfinity;
    auto [loop, in] = Split(total);
    (void)in;
    std::vector<double> events;
    // The next pass is included because at a boundary the current one has nothing left to come.
    for (int l = loop; l <= loop + 1; ++l)
        if (loops_ < 0 || l < loops_) CollectLoopEvents(l, l * d, events);
    double next = kInfinity;
    // Events at the present position are skipped, otherwise the answer could be zero seconds again
    // and again.
    for (double e : events)
        if (e > total + 1e-9) next = std::min(next, e);
    return next;
}

double Tween::SecondsToNextEvent() const {
    if (!alive_ || paused_ || owner_) return kInfinity;
    if (timeScale_ <= 0) return kInfinity;
    // Converted from the tween's own time: 1 second of delay left at time scale 2 is due in 0.5.
    if (!started_ && delayLeft_ > 0) return delayLeft_ / timeScale_;
    return (NextEventAfter(elapsed_) - elapsed_) / timeScale_;
}

} // namespace qv
