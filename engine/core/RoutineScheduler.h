#pragma once

#include <memory>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace qv {

// Runs every routine of an engine: starts them, resumes them when their wait is over and
// ends them with their owner.
class RoutineScheduler {
public:
    ~RoutineScheduler();

    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component* owner);
    bool IsRunning(RoutineHandle handle) const;
    void ResumeDue(const TimeState& time);
    // The earliest game time at which a waiting routine wakes; infinity when none waits on time.
    double NextWakeTime(const TimeState& time) const;
    size_t count() const;
    void Clear();

private:
    struct Entry {
        int id;
        Component* owner;
        std::weak_ptr<void> ownerToken;
        Routine::Handle handle;
        bool running = false;
        bool dead = false;
    };

    bool IsDue(const Entry& e, const TimeState& time) const;
    void Resume(size_t index);
    void Kill(Entry& e);
    void Compact();
    Entry* FindEntry(int id);

    std::vector<Entry> entries_;
    int nextId_ = 1;
    int resumeDepth_ = 0;
};

} // namespace qv
