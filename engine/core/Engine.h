#pragma once

#include <cstdint>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/InvokeScheduler.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"

namespace qv {

struct EngineOptions {
    uint64_t seed = 1;
    bool logToStderr = true;
    LogLevel stderrLevel = LogLevel::Info;
    bool readEnvironment = true; // locale and persistent folder from the environment
};

// All engine state: one object that a program or a test creates and destroys. While it
// exists it is the current engine that the static helpers (Time, Random, Log, ...) reach.
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* TryCurrent();

    // Runs one frame of `dt` real seconds in the engine's frame order.
    void Step(float dt);
    // The earliest time something is scheduled: a routine, a delayed call, a delayed destroy
    // or a system's own timer. Infinity when nothing is.
    double NextWakeTime() const;
    // Work that needs one more frame even with no time passing.
    bool hasFrameWork() const;

    // The system of type S, made on first use.
    template <class S, class... Args>
    S& System(Args&&... args) {
        for (auto& entry : systems_)
            if (entry.type == typeid(S)) return static_cast<S&>(*entry.system);
        auto system = std::make_unique<S>(std::forward<Args>(args)...);
        S& ref = *system;
        systems_.push_back({typeid(S), std::move(system)});
        return ref;
    }
    // Takes a system made beforehand (on another thread, while the engine started); where one
    // of its type is made already, that one stays and `system` is dropped.
    template <class S>
    S& Adopt(std::unique_ptr<S> system) {
        if (S* made = FindSystem<S>()) return *made;
        S& ref = *system;
        systems_.push_back({typeid(S), std::move(system)});
        return ref;
    }
    template <class S>
    S* FindSystem() const {
        for (auto& entry : systems_)
            if (entry.type == typeid(S)) return static_cast<S*>(entry.system.get());
        return nullptr;
    }

    Log log;
    RandomGenerator random;
    TimeState time;
    ApplicationState application;
    ScreenState screen;
    SceneManager scenes;
    RoutineScheduler routines;
    InvokeScheduler invokes;
    ObjectRegistry objects{scenes};

private:
    void RunPhase(FramePhase phase);

    struct SystemEntry {
        std::type_index type;
        std::unique_ptr<EngineSystem> system;
    };
    std::vector<SystemEntry> systems_;
    Engine* previous_ = nullptr;
};

} // namespace qv
