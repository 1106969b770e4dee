/*
 * Keeps the current engine and runs its frames. Step advances the clocks first, then lets systems,
 * fixed updates, starts, updates, delayed calls, routines and late updates run in a set order,
 * with queued destroys and scene requests handled just before rendering. NextWakeTime gathers the
 * earliest due time from the same schedulers, so that a caller can choose how far to step.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace qv {

namespace {
Engine* gCurrent = nullptr;
constexpr double kFixedEpsilon = 1e-7;
} // namespace

Engine::Engine(EngineOptions options) : random(options.seed) {
    // Engines nest: the new one covers the one before, and the destructor puts that one back, so
    // they must be destroyed in reverse order of creation.
    previous_ = gCurrent;
    gCurrent = this;
    if (options.logToStderr) log.AddSink(std::make_unique<StderrSink>(options.stderrLevel));
    if (options.readEnvironment) {
        Application::ReadLocaleFromEnvironment(application);
        application.persistentDataPath = Application::DefaultPersistentDataPath();
    }
}

Engine::~Engine() {
    scenes.UnloadAll();
    objects.DestroyAll();
    routines.Clear();
    invokes.Clear();
    // Systems go last, newest first: components may still call them while they are destroyed.
    while (!systems_.empty()) systems_.pop_back();
    // Restored last, so that Current() still finds this engine while its objects and systems are
    // torn down.
    gCurrent = previous_;
}

Engine& Engine::Current() {
    if (!gCurrent) {
        std::fputs("No engine exists: create a qv::Engine first\n", stderr);
        std::abort();
    }
    return *gCurrent;
}

Engine* Engine::TryCurrent() { return gCurrent; }

void Engine::RunPhase(FramePhase phase) {
    // An index, not an iterator: OnFrame may make a new system through System(), and the growing
    // vector would invalidate iterators.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->OnFrame(phase, time);
}

void Engine::Step(float dt) {
    if (dt < 0) dt = 0;
    time.unscaledDeltaTime = dt;
    time.deltaTime = dt * time.timeScale;
    time.unscaledTime += dt;
    time.time += time.deltaTime;
    ++time.frameCount;

    RunPhase(FramePhase::Input);

    time.fixedAccumulator += time.deltaTime;
    time.inFixedStep = true;
    // With fixedDeltaTime 0.02 and 0.05 accumulated, two steps run and 0.01 waits for the next
    // frame. The epsilon keeps rounding from putting off a step that is due.
    while (time.fixedAccumulator + kFixedEpsilon >= time.fixedDeltaTime) {
        time.fixedAccumulator -= time.fixedDeltaTime;
        time.fixedTime += time.fixedDeltaTime;
        objects.RunFixedUpdates();
    }
    time.inFixedStep = false;

    objects.RunStarts();
    objects.RunUpdates();
    invokes.RunDue(time.time);
    routines.ResumeDue(time);
    RunPhase(FramePhase::Tweens);
    RunPhase(FramePhase::Animators);
    objects.RunLateUpdates();
    objects.ProcessDestroys(time.time);
    scenes.ProcessRequests();
    RunPhase(FramePhase::Render);
}

double Engine::NextWakeTime() const {
    double next = std::min({routines.NextWakeTime(time), invokes.NextWakeTime(),
                            objects.NextWakeTime()});
    for (const auto& entry : systems_) next = std::min(next, entry.system->NextWakeTime(time));
    return next;
}

bool Engine::hasFrameWork() const { return objects.hasPendingStarts() || scenes.hasPendingLoads(); }

} // namespace qv
