#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/tween/Ease.h"

namespace qv {

class Object;
class Sequence;

enum class LoopType { Restart, Yoyo };

// One running tween or sequence. The tween manager owns top-level tweens; a sequence owns the
// tweens added to it. Game code holds a TweenHandle, never a Tween.
//
// Time model: after the delay the tween plays `elapsed` seconds of a timeline of
// Duration() × loops seconds. Each loop is one pass over [0, Duration()]; the odd passes of a
// yoyo run backwards.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    Tween();
    virtual ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Settings. Those that change the timeline (delay, loops) are refused once started.
    void SetEase(Ease ease, float overshoot = kDefaultOvershoot, float period = 0);
    void SetDelay(float seconds);
    void SetLoops(int loops, LoopType type = LoopType::Restart);
    void SetId(std::string id) { id_ = std::move(id); }
    // Binds the tween to the object it moves: once that object is destroyed the tween is
    // killed quietly (no completion).
    void SetTarget(const Object* target);
    void SetIgnoreTimeScale(bool ignore) { ignoreTimeScale_ = ignore; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    void SetPaused(bool paused) { paused_ = paused; }

    void SetOnStart(std::function<void()> f) { onStart_ = std::move(f); }
    void SetOnUpdate(std::function<void()> f) { onUpdate_ = std::move(f); }
    void SetOnComplete(std::function<void()> f) { onComplete_ = std::move(f); }
    void SetOnKill(std::function<void()> f) { onKill_ = std::move(f); }

    Ease ease() const { return ease_; }
    float delay() const { return static_cast<float>(delay_); }
    int loops() const { return loops_; }
    LoopType loopType() const { return loopType_; }
    const std::string& id() const { return id_; }
    bool ignoresTimeScale() const { return ignoreTimeScale_; }
    float timeScale() const { return timeScale_; }
    bool isAlive() const { return alive_; }
    bool isStarted() const { return started_; }
    bool isPaused() const { return paused_; }
    bool isNested() const { return owner_ != nullptr; }
    // Alive, not paused, and (for a nested tween) its top sequence is playing too.
    bool isPlaying() const;
    // Seconds of one loop; a sequence's includes its own delay.
    virtual double Duration() const = 0;
    // Duration × loops; infinity for endless loops.
    double TotalLength() const;
    // Seconds played since the delay ended, loops included.
    double elapsed() const { return elapsed_; }
    bool hasTarget() const { return hasTarget_; }
    bool TargetAlive() const;

    // Jumps to the end of the last loop, runs the update and completion callbacks, then kills.
    // `withSequenceCallbacks` also fires the callbacks a sequence skips on the way.
    void Complete(bool withSequenceCallbacks = false);
    // Stops where it is; completion runs only when asked (Complete first).
    void Kill(bool complete = false);

    // Used by the tween manager.
    void Advance(double seconds);
    // Seconds of this tween's own clock until something of it is due; infinity when nothing.
    double SecondsToNextEvent() const;
    int64_t createdFrame() const { return createdFrame_; }
    void SetCreatedFrame(int64_t frame) { createdFrame_ = frame; }

protected:
    friend class Sequence;

    // Reads the start values; called once, when the tween first starts.
    virtual void CaptureStart() {}
    // Shows the tween at `position` seconds of one pass, in [0, Duration()].
    virtual void PlaceAt(double position, bool withCallbacks) = 0;
    // Puts a restarting loop back to its start.
    virtual void RewindForRestart() { PlaceAt(0, false); }
    // Adds the times within one pass (in [0, Duration()]) at which something inside is due.
    virtual void CollectPassEvents(std::vector<double>&) const {}
    // A sequence's delay is part of its timeline; a tween's delay comes before it.
    virtual bool delayIsInTimeline() const { return false; }
    virtual void KillChildren() {}

    // The eased fraction of one pass at `position` seconds.
    float EasedFraction(double position) const;
    // Ends the tween because its target is gone: no completion, no warning.
    void DieQuietly() { Die(true); }
    void Die(bool runKillCallback);
    void Fire(const std::function<void()>& callback);
    bool CanChangeTimeline(const char* what) const;
    std::string Describe() const;

    // Placed by a sequence at `local` seconds of its own span (loops included). False when
    // it failed (its target is gone) and must be dropped.
    bool PlaceInSequence(double local, bool withCallbacks);
    // Every event of the whole span (all loops), shifted by `offset`.
    void CollectSpanEvents(double offset, std::vector<double>& out) const;

    Ease ease_ = Ease::OutQuad;
    float overshoot_ = kDefaultOvershoot;
    float period_ = 0;
    double delay_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    Sequence* owner_ = nullptr;

private:
    void Start();
    void Finish();
    void Goto(double total, bool withCallbacks);
    // The pass that holds `total` (a boundary belongs to the earlier pass) and the time in it.
    std::pair<int, double> Split(double total) const;
    double PassPosition(int loop, double timeInLoop) const;
    double NextEventAfter(double total) const;
    void CollectLoopEvents(int loop, double loopStart, std::vector<double>& out) const;

    std::string id_;
    std::weak_ptr<void> targetToken_;
    bool hasTarget_ = false;
    bool ignoreTimeScale_ = false;
    float timeScale_ = 1;
    bool alive_ = true;
    bool started_ = false;
    bool paused_ = false;
    bool atEnd_ = false;
    double delayLeft_ = 0;
    double elapsed_ = 0;
    int64_t createdFrame_ = -1;
    std::function<void()> onStart_, onUpdate_, onComplete_, onKill_;
};

} // namespace qv
