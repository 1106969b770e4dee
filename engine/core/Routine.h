/*
 * Defines the coroutine type for timed routines and the things they can await. Each co_await goes
 * through a promise's await_transform overload, which stores the wait in the promise fields and
 * suspends; whoever holds the handle reads them to decide when to resume.
 */
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace qv {

class Component;

// What a routine can wait for.
struct Wait {
    double seconds;
    bool unscaled = false;
};
inline Wait WaitUnscaled(double seconds) { return Wait{seconds, true}; }
struct NextFrame {};
struct WaitUntil {
    std::function<bool()> condition;
};

// Names one started routine; awaiting it waits until that routine has finished.
struct RoutineHandle {
    // Zero means no routine.
    int id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

enum class RoutineWait { None, Seconds, UnscaledSeconds, Frame, Condition };

// A timed routine: a coroutine owned by a component and resumed by the engine's scheduler.
class Routine {
public:
    struct promise_type {
        RoutineWait wait = RoutineWait::None;
        // Meaningful only for the two timed waits, and condition only for Condition.
        double wakeTime = 0;
        int64_t yieldFrame = 0;
        std::function<bool()> condition;
        Component* owner = nullptr;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        // The body doesn't run until the first resume, which leaves time to set owner.
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Suspending at the end keeps the finished frame alive, so it can still be asked whether
        // it is done and must be destroyed explicitly.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(Wait w);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitUntil w);
        std::suspend_always await_transform(RoutineHandle h);
        std::suspend_always await_transform(Routine&& nested);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            // A Routine owns its frame, so the old one is destroyed before another is taken over.
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Passes ownership to the caller, who must then destroy the frame; this object is left empty.
    Handle Release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

private:
    Handle handle_{};
};

} // namespace qv
