/*
 * Implements the hierarchy walks and scene-wide searches of game objects. Changes of state, such
 * as creation, activation and reparenting, are passed to the current engine's ObjectRegistry,
 * while the queries here only read the parent and child links. The static searches all go through
 * AllInSceneOrder, which lists the objects of every scene with parents ahead of their children.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"

namespace qv {

GameObject::GameObject(std::string name_) : name(std::move(name_)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    return Engine::Current().objects.Create(std::move(name), parent);
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) { Engine::Current().objects.SetActive(*this, active); }

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    Engine::Current().objects.SetParent(*this, parent, worldPositionStays);
}

// Each path segment is matched against direct children only, so a plain name does not find a
// grandchild. For "a/b" with two children named "a", the second is tried when the first has no
// "b".
GameObject* GameObject::FindChild(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (GameObject* child : children_) {
        if (child->name != head) continue;
        if (slash == std::string_view::npos) return child;
        if (GameObject* found = child->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

// Only a root carries scene_, so the answer is read at the top of the hierarchy.
Scene* GameObject::scene() const {
    const GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->scene_;
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // Owner and list entry are in place before the registry hears of the component, so it can
    // already reach its object from there.
    raw->owner_ = this;
    components_.push_back(std::move(component));
    Engine::Current().objects.OnComponentAttached(*raw);
    return raw;
}

namespace {
void Collect(GameObject* o, bool includeInactive, std::vector<GameObject*>& out) {
    // Testing the object's own flag is enough: the walk starts at a root and does not go below an
    // inactive object, so every ancestor has passed already.
    if (!includeInactive && !o->activeSelf()) return;
    out.push_back(o);
    for (GameObject* child : o->children()) Collect(child, includeInactive, out);
}
} // namespace

std::vector<GameObject*> GameObject::AllInSceneOrder(bool includeInactive) {
    std::vector<GameObject*> out;
    for (Scene* scene : Engine::Current().scenes.AllScenes())
        for (GameObject* root : scene->GetRootGameObjects()) Collect(root, includeInactive, out);
    return out;
}

// Builds the whole list on each call and returns the first exact match in scene order; a '/' in
// the name has no special meaning here.
GameObject* GameObject::Find(std::string_view name) {
    for (GameObject* o : AllInSceneOrder(false))
        if (o->name == name) return o;
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (GameObject* o : AllInSceneOrder(false))
        if (o->tag == tag) return o;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (GameObject* o : AllInSceneOrder(false))
        if (o->tag == tag) out.push_back(o);
    return out;
}

} // namespace qv
