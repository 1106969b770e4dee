/*
 * Defines the scene object and its typed component lookups. AddComponent builds a component and
 * hands it to AttachComponent, which takes ownership and tells the engine's registry. The lookups
 * share GetComponent or GetComponents, which skip destroyed components, and differ in where they
 * search: this object, its descendants, its ancestors or every scene. Hierarchy and active state
 * are private and open to ObjectRegistry, through which SetActive and SetParent make their
 * changes.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace qv {

class Scene;

// A scene object: name, tag, own active flag, parent and ordered children, a transform and an
// ordered list of components.
class GameObject : public Object {
public:
    // Sets the name only; Create is the path that goes through the engine's registry.
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    // Creates an active, empty object under `parent`, or as a root of the active scene.
    static GameObject* Create(std::string name = "GameObject", GameObject* parent = nullptr);

    std::string name;
    std::string tag = "Untagged";

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    // A descendant by name, or by a path of names separated by '/'.
    GameObject* FindChild(std::string_view path) const;
    GameObject* root();
    Scene* scene() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        // Taken before the move, which passes ownership on but leaves the component at the same
        // address.
        T* raw = component.get();
        AttachComponent(std::move(component));
        return raw;
    }
    Component* AttachComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // The cast also matches classes derived from T and interfaces a component implements; with
    // several matches the one attached first is returned. Null when there is none.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (!c->isDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (!c->isDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first, this object included; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        // The check climbs to the root, so a search begun on an active object below an inactive
        // parent finds nothing unless inactive ones are included.
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (GameObject* child : children_)
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        // One vector is passed down the whole recursion, which keeps results in depth-first order:
        // this object's components, then those of each child's subtree in turn.
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        // Starts at this object itself and goes upwards; unlike the search in children it does not
        // look at active flags.
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* found = o->GetComponent<T>()) return found;
        return nullptr;
    }

    // Queries over every loaded scene; they see active objects only.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    static std::vector<GameObject*> AllInSceneOrder(bool includeInactive);
    // The activity filter concerns objects only: a disabled component on an active object is still
    // found.
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false) {
        for (GameObject* o : AllInSceneOrder(includeInactive))
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        for (GameObject* o : AllInSceneOrder(includeInactive))
            for (T* t : o->GetComponents<T>()) out.push_back(t);
        return out;
    }

private:
    friend class ObjectRegistry;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (GameObject* child : children_) child->CollectInChildren(out, includeInactive);
    }

    // Built from a reference to this object. Components point back to it as well, so a game object
    // must keep its address for life.
    Transform transform_{*this};
    // The object's own flag; activeInHierarchy also needs every ancestor's flag to be set.
    bool activeSelf_ = true;
    bool destroyQueued_ = false;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr; // set on roots only
    // Plain pointers that own nothing, in the order that searches follow.
    std::vector<GameObject*> children_;
    // Owned here. Each component has its own allocation, so pointers to it stay valid when the
    // list grows.
    std::vector<std::unique_ptr<Component>> components_;
};

} // namespace qv
