/*
 * Keeps started coroutines as entries and resumes them until they finish, are stopped or lose
 * their owner. Start runs a routine at once up to its first suspension; from then on ResumeDue
 * walks the entries and hands those that IsDue accepts to Resume. Ending takes two steps: Kill
 * marks the entry dead and destroys the frame unless it is running, and Compact drops dead entries
 * later, when no resume is in progress, so indices hold during a pass.
 */
#include "engine/core/RoutineScheduler.h"

#include <limits>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace qv {

namespace {
constexpr double kTimeEpsilon = 1e-5; // float seconds add up with small errors
}

RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    if (owner && !owner->gameObject().activeInHierarchy()) {
        Log::Warning("Routine couldn't be started because the game object '" + owner->name() +
                     "' is inactive");
        // Release has taken the frame out of the Routine, so a refused start must destroy it here.
        handle.destroy();
        return {};
    }
    handle.promise().owner = owner;
    // The token shows that the owner has died without touching the raw pointer.
    Entry entry{nextId_++, owner, owner ? owner->lifeToken() : std::weak_ptr<void>{}, handle};
    entries_.push_back(entry);
    Resume(entries_.size() - 1);
    return RoutineHandle{entry.id};
}

RoutineScheduler::Entry* RoutineScheduler::FindEntry(int id) {
    for (auto& e : entries_)
        if (e.id == id && !e.dead) return &e;
    return nullptr;
}

void RoutineScheduler::Kill(Entry& e) {
    if (e.dead) return;
    e.dead = true;
    // A routine that stops itself is destroyed once it has suspended.
    if (!e.running && e.handle) {
        e.handle.destroy();
        e.handle = {};
    }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (Entry* e = FindEntry(handle.id)) Kill(*e);
}

// A null owner matches the routines that were started without one.
void RoutineScheduler::StopAll(const Component* owner) {
    for (auto& e : entries_)
        if (e.owner == owner) Kill(e);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    for (const auto& e : entries_)
        if (e.id == handle.id) return !e.dead;
    return false;
}

size_t RoutineScheduler::count() const {
    size_t n = 0;
    for (const auto& e : entries_) n += e.dead ? 0 : 1;
    return n;
}

void RoutineScheduler::Resume(size_t index) {
    // Index access throughout: starting routines from a routine may grow the vector.
    entries_[index].running = true;
    Routine::Handle handle = entries_[index].handle;
    // Reset before resuming, because the next wait is set while the routine runs; one that sets
    // none is due again by the default case of IsDue.
    handle.promise().wait = RoutineWait::None;
    ++resumeDepth_;
    handle.resume();
    --resumeDepth_;
    Entry& e = entries_[index];
    e.running = false;
    if (e.dead || handle.done()) {
        e.dead = true;
        handle.destroy();
        e.handle = {};
    }
}

bool RoutineScheduler::IsDue(const Entry& e, const TimeState& time) const {
    const auto& p = e.handle.promise();
    if (time.frameCount <= p.yieldFrame) return false;
    switch (p.wait) {
    // With wakeTime 2.0 and time 1.999995 the sum is 2.000005, so the routine wakes now and not a
    // frame late.
    case RoutineWait::Seconds: return time.time + kTimeEpsilon >= p.wakeTime;
    case RoutineWait::UnscaledSeconds: return time.unscaledTime + kTimeEpsilon >= p.wakeTime;
    case RoutineWait::Condition: return !p.condition || p.condition();
    default: return true;
    }
}

void RoutineScheduler::ResumeDue(const TimeState& time) {
    // Taken before the loop, so routines started during this pass, which have already had their
    // first run, are not visited.
    size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        if (entries_[i].dead) continue;
        // The owner test is needed because an ownerless entry has an empty token, which also
        // counts as expired.
        if (entries_[i].owner && entries_[i].ownerToken.expired()) {
            Kill(entries_[i]);
            continue;
        }
        if (IsDue(entries_[i], time)) Resume(i);
    }
    if (resumeDepth_ == 0) Compact();
}

double RoutineScheduler::NextWakeTime(const TimeState& time) const {
    double next = std::numeric_limits<double>::infinity();
    for (const auto& e : entries_) {
        if (e.dead || !e.handle) continue;
        const auto& p = e.handle.promise();
        if (p.wait == RoutineWait::Seconds) next = std::min(next, p.wakeTime);
        // Converts an unscaled wake time to game time: at time 10, unscaled 20 and scale 0.5, a
        // wake at 21 gives 10 + 1 * 0.5 = 10.5. At scale 0 game time stands still, so there is no
        // such moment.
        if (p.wait == RoutineWait::UnscaledSeconds && time.timeScale > 0)
            next = std::min(next, time.time + (p.wakeTime - time.unscaledTime) * time.timeScale);
    }
    return next;
}

void RoutineScheduler::Compact() {
    std::erase_if(entries_, [](const Entry& e) { return e.dead && !e.running; });
}

void RoutineScheduler::Clear() {
    for (auto& e : entries_) {
        if (e.handle && !e.running) e.handle.destroy();
        e.handle = {};
        e.dead = true;
    }
    entries_.clear();
}

} // namespace qv
