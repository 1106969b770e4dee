/*
 * Records in the promise what a routine waits for, then suspends it. Waits on a handle or a nested
 * routine are reduced to a condition, so only time, frame and condition waits remain to be
 * checked.
 */
#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace qv {

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrows the exception being handled to learn its type. It ends here, and the coroutine
        // then counts as finished.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Routine stopped by an exception");
    }
}

std::suspend_always Routine::promise_type::await_transform(Wait w) {
    const TimeState& t = Engine::Current().time;
    wait = w.unscaled ? RoutineWait::UnscaledSeconds : RoutineWait::Seconds;
    // An absolute time on the chosen clock, not a duration.
    wakeTime = (w.unscaled ? t.unscaledTime : t.time) + w.seconds;
    yieldFrame = t.frameCount;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = RoutineWait::Frame;
    yieldFrame = Engine::Current().time.frameCount;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    wait = RoutineWait::Condition;
    condition = std::move(w.condition);
    yieldFrame = Engine::Current().time.frameCount;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(RoutineHandle h) {
    RoutineScheduler* scheduler = &Engine::Current().routines;
    return await_transform(WaitUntil{[scheduler, h] { return !scheduler->IsRunning(h); }});
}

std::suspend_always Routine::promise_type::await_transform(Routine&& nested) {
    // The nested routine is started on its own under the same owner, and the outer one waits for
    // its handle.
    RoutineHandle h = Engine::Current().routines.Start(owner, std::move(nested));
    return await_transform(h);
}

} // namespace qv
