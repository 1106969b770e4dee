/*
 * Declares the registry that holds scene objects and keeps separate lists for pending starts,
 * immediate destroys and delayed destroys. The Run methods and ProcessDestroys are separate steps
 * for the caller to order. RunStarts has to come before the update loops for a new component to
 * take part, since they skip what hasn't started.
 */
#pragma once

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"

namespace qv {

class Component;
class GameObject;
class Object;
class Scene;
class SceneManager;
struct ObjectTemplate;

// Owns every scene object of an engine and runs the component life cycle: activation,
// Start, the update loops in creation order, and destruction at the end of the frame.
class ObjectRegistry {
public:
    explicit ObjectRegistry(SceneManager& scenes);
    ~ObjectRegistry();

    // Without a parent the object becomes a root of the active scene.
    GameObject* Create(std::string name, GameObject* parent);
    // Returns null when a link fails; the half-built tree is already destroyed by then.
    GameObject* Instantiate(const ObjectTemplate& tpl, GameObject* parent,
                            std::optional<Vec3> position, std::optional<Quaternion> rotation);
    void OnComponentAttached(Component& component);
    void SetActive(GameObject& object, bool active);
    void SetEnabled(Component& component, bool enabled);
    // With worldPositionStays off, the local transform is left as it is and so acts relative to
    // the new parent.
    void SetParent(GameObject& object, GameObject* parent, bool worldPositionStays);
    void MoveToScene(GameObject& root, Scene& scene);

    void Destroy(Object* object, double delay, double now);
    // Frees the target before returning, so raw pointers to it dangle afterwards.
    void DestroyImmediate(Object* object);

    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void RunFixedUpdates();
    void ProcessDestroys(double now);
    double NextWakeTime() const;
    // May be true for entries whose component has since died; RunStarts skips those.
    bool hasPendingStarts() const { return !startQueue_.empty(); }
    size_t objectCount() const { return owned_.size(); }
    void DestroyAll();

private:
    void AddRoot(GameObject& object, Scene& scene);
    void Detach(GameObject& object);
    void Activate(GameObject& object);
    void Deactivate(GameObject& object);
    void ActivateComponent(Component& component);
    void QueueStart(Component& component);
    void DestroyObjectNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void EndComponent(Component& component, bool wasActive);
    void FreeObject(GameObject& object);
    GameObject* BuildNode(const ObjectTemplate& tpl, GameObject* parent,
                          std::vector<std::pair<const void*, Component*>>& links);
    template <class Hook>
    void RunLoop(Hook hook);

    SceneManager& scenes_;
    std::unordered_map<const GameObject*, std::unique_ptr<GameObject>> owned_;
    std::vector<Component*> components_; // creation order; null where one was destroyed
    // Refs rather than raw pointers, because a component can be destroyed while it waits.
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<Object>> destroyQueue_;
    struct Delayed {
        Ref<Object> target;
        // Absolute game time, not the remaining delay.
        double at;
    };
    std::vector<Delayed> delayed_;
    int holdDepth_ = 0; // while a template is built, life-cycle hooks wait
    // Set when a slot in components_ is emptied, cleared once ProcessDestroys has compacted the
    // list.
    bool componentsDirty_ = false;
};

} // namespace qv
