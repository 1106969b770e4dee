/*
 * Joins a component to the current engine: name, tag and activity are read from its object, while
 * enabling, routines and delayed calls are handed to the engine's registry and schedulers with the
 * component as owner. Operations sit in two maps by name, one for calls without an argument and
 * one for calls with an integer. A call delayed by name alone goes through CallOperation when it
 * falls due, so it runs what the name stands for at that moment.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace qv {

Component::~Component() = default;

// These read through owner_, which is null until the component is attached, so isAttached() must
// hold first.
Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name; }
const std::string& Component::tag() const { return owner_->tag; }
bool Component::CompareTag(const std::string& t) const { return owner_->tag == t; }

void Component::SetEnabled(bool enabled) { Engine::Current().objects.SetEnabled(*this, enabled); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && !isDestroyed() && owner_->activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return Engine::Current().routines.Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { Engine::Current().routines.Stop(handle); }
void Component::StopAllRoutines() { Engine::Current().routines.StopAll(this); }

void Component::Invoke(const std::string& name, float seconds) {
    // Capturing this is enough because the scheduler skips an entry whose owner's life token has
    // expired.
    Invoke(name, seconds, [this, name] {
        if (!CallOperation(name))
            Log::Warning("Trying to Invoke method: " + name + " couldn't be called.");
    });
}

void Component::Invoke(const std::string& name, float seconds, std::function<void()> call) {
    Engine& engine = Engine::Current();
    // The due time is game time: with time.time at 10, a delay of 2 falls due at 12, whatever
    // timeScale does to the real wait.
    engine.invokes.Add(this, name, engine.time.time + seconds, 0, std::move(call));
}

void Component::InvokeRepeating(const std::string& name, float seconds, float rate) {
    Engine& engine = Engine::Current();
    // A rate of zero or less is stored as 0, which the scheduler treats as a single call.
    engine.invokes.Add(this, name, engine.time.time + seconds, rate > 0 ? rate : 0,
                       [this, name] { CallOperation(name); });
}

void Component::CancelInvoke(const std::string& name) { Engine::Current().invokes.Cancel(this, name); }
void Component::CancelInvoke() { Engine::Current().invokes.CancelAll(this); }
bool Component::IsInvoking(const std::string& name) const {
    return Engine::Current().invokes.IsInvoking(this, name);
}

void Component::DefineOperation(const std::string& name, std::function<void()> operation) {
    // A name stays in one map only: a leftover integer version would still be found first by the
    // CallOperation that takes an argument.
    intOperations_.erase(name);
    operations_[name] = std::move(operation);
}

void Component::DefineIntOperation(const std::string& name, std::function<void(int)> operation) {
    operations_.erase(name);
    intOperations_[name] = std::move(operation);
}

bool Component::HasOperation(const std::string& name) const {
    return operations_.contains(name) || intOperations_.contains(name);
}

bool Component::CallOperation(const std::string& name, int argument) {
    auto it = intOperations_.find(name);
    if (it == intOperations_.end()) return CallOperation(name);
    auto op = it->second; // the operation may redefine itself
    op(argument);
    return true;
}

bool Component::CallOperation(const std::string& name) {
    auto it = operations_.find(name);
    if (it == operations_.end()) {
        auto withArgument = intOperations_.find(name);
        if (withArgument == intOperations_.end()) return false;
        auto op = withArgument->second;
        // An integer operation called without an argument gets 0.
        op(0);
        return true;
    }
    auto op = it->second; // the operation may redefine itself
    op();
    return true;
}

} // namespace qv
