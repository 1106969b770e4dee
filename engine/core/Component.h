#pragma once

#include <functional>
#include <string>
#include <unordered_map>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace qv {

class GameObject;
class Transform;

// Behaviour attached to a GameObject. The engine calls the hooks in its frame order:
// Awake once when the object is first active, OnEnable at each activation, Start once before
// the first Update, then Update, LateUpdate and FixedUpdate while enabled and active.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    // False for a component not (yet) on an object, as content readers make them to check fields.
    bool isAttached() const { return owner_ != nullptr; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Routines: started at once and run up to their first wait.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Delayed calls by name. The name is looked up among the component's operations when the
    // call falls due, unless a function is given.
    void Invoke(const std::string& name, float seconds);
    void Invoke(const std::string& name, float seconds, std::function<void()> call);
    void InvokeRepeating(const std::string& name, float seconds, float rate);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

    // Named operations, for delayed calls and animation events.
    void DefineOperation(const std::string& name, std::function<void()> operation);
    // An operation that takes one integer (an animation event's `int`); it is what the name
    // calls from then on.
    void DefineIntOperation(const std::string& name, std::function<void(int)> operation);
    bool HasOperation(const std::string& name) const;
    bool CallOperation(const std::string& name);
    // Calls the operation with `argument` when it takes one, else without it.
    bool CallOperation(const std::string& name, int argument);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class ObjectRegistry;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool onEnableCalled_ = false; // OnEnable ran and OnDisable has not yet
    bool destroying_ = false;
    size_t registryIndex_ = 0;
    std::unordered_map<std::string, std::function<void()>> operations_;
    std::unordered_map<std::string, std::function<void(int)>> intOperations_;
};

} // namespace qv
