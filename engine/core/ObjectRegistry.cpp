/*
 * Creates, activates, updates and destroys scene objects, calling component hooks along the way.
 * Create, or Instantiate through BuildNode, puts an object into owned_; its components register in
 * components_, wake through ActivateComponent and wait in startQueue_ for RunStarts. Destroy only
 * queues, and ProcessDestroys later carries the requests out. Hooks may call back into the
 * registry at many points, so flags are set before a hook runs and lists are walked by index or
 * moved aside first.
 */
#include "engine/core/ObjectRegistry.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/SceneManager.h"

namespace qv {

ObjectRegistry::ObjectRegistry(SceneManager& scenes) : scenes_(scenes) {}

// Components still alive are ended here, and EndComponent uses Engine::Current(), so the engine
// must still be current at this point.
ObjectRegistry::~ObjectRegistry() { DestroyAll(); }

void ObjectRegistry::AddRoot(GameObject& object, Scene& scene) {
    // Create and SetParent set scene_ on roots alone; a child is linked through parent_, which is
    // why Detach looks at parent_ first.
    object.scene_ = &scene;
    scene.roots_.push_back(&object);
}

void ObjectRegistry::Detach(GameObject& object) {
    if (object.parent_) {
        std::erase(object.parent_->children_, &object);
        object.parent_ = nullptr;
    } else if (object.scene_) {
        std::erase(object.scene_->roots_, &object);
        object.scene_ = nullptr;
    }
}

GameObject* ObjectRegistry::Create(std::string name, GameObject* parent) {
    auto owned = std::make_unique<GameObject>(std::move(name));
    GameObject* object = owned.get();
    // Keyed by address, so FreeObject can find the owning pointer from a plain reference.
    owned_[object] = std::move(owned);
    if (parent) {
        object->parent_ = parent;
        parent->children_.push_back(object);
    } else {
        AddRoot(*object, scenes_.GetActiveScene());
    }
    return object;
}

void ObjectRegistry::OnComponentAttached(Component& component) {
    // Remembering the slot lets EndComponent clear it without a search.
    component.registryIndex_ = components_.size();
    components_.push_back(&component);
    // During a template build nothing wakes here; Instantiate activates the whole tree once it is
    // linked.
    if (holdDepth_ == 0 && component.gameObject().activeInHierarchy())
        ActivateComponent(component);
}

void ObjectRegistry::QueueStart(Component& component) {
    // Start runs once in a component's life, and switching it off and on before then must not
    // queue it twice.
    if (component.started_ || component.startQueued_) return;
    component.startQueued_ = true;
    startQueue_.emplace_back(&component);
}

void ObjectRegistry::ActivateComponent(Component& c) {
    if (c.destroying_) return;
    if (!c.awoken_) {
        // Set before the call, so an Awake that leads back here doesn't run a second time.
        c.awoken_ = true;
        c.Awake();
        // If Awake switched the object off, OnEnable is left for the next activation.
        if (c.isDestroyed() || !c.gameObject().activeInHierarchy()) return;
    }
    // onEnableCalled_ pairs the hooks: OnDisable runs only after an OnEnable, and a second
    // activation in between does nothing.
    if (c.enabled_ && !c.onEnableCalled_) {
        c.onEnableCalled_ = true;
        c.OnEnable();
        QueueStart(c);
    }
}

void ObjectRegistry::Activate(GameObject& object) {
    // Index loops: hooks may add components or children.
    for (size_t i = 0; i < object.components_.size(); ++i) {
        // A hook may have switched the object off; the remaining components then wait for the next
        // activation.
        if (!object.activeInHierarchy()) return;
        ActivateComponent(*object.components_[i]);
    }
    for (size_t i = 0; i < object.children_.size(); ++i) {
        GameObject* child = object.children_[i];
        if (child->activeSelf_ && object.activeInHierarchy()) Activate(*child);
    }
}

void ObjectRegistry::Deactivate(GameObject& object) {
    Engine& engine = Engine::Current();
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        // Stops routines even for a disabled component. SetEnabled doesn't do this, so routines
        // outlive a mere disable.
        engine.routines.StopAll(&c);
        if (c.onEnableCalled_) {
            c.onEnableCalled_ = false;
            c.OnDisable();
        }
    }
    for (size_t i = 0; i < object.children_.size(); ++i) {
        GameObject* child = object.children_[i];
        // A child whose own flag is off was already inactive, so its subtree has nothing to switch
        // off.
        if (child->activeSelf_) Deactivate(*child);
    }
}

void ObjectRegistry::SetActive(GameObject& object, bool active) {
    if (object.activeSelf_ == active) return;
    // Hooks depend on the whole chain of parents. Switching on a child under an inactive parent
    // gives false before and after, so only the flag changes and the parent's activation picks it
    // up later.
    bool was = object.activeInHierarchy();
    object.activeSelf_ = active;
    bool now = object.activeInHierarchy();
    if (holdDepth_ > 0 || was == now) return;
    if (now) {
        Activate(object);
    } else {
        // Deactivate walks by activeSelf; the object's own flag is already off.
        object.activeSelf_ = true;
        Deactivate(object);
        object.activeSelf_ = false;
    }
}

void ObjectRegistry::SetEnabled(Component& c, bool enabled) {
    if (c.enabled_ == enabled) return;
    c.enabled_ = enabled;
    // Only the flag is stored in these cases; ActivateComponent reads it when the object becomes
    // active.
    if (holdDepth_ > 0 || !c.gameObject().activeInHierarchy()) return;
    if (enabled) {
        ActivateComponent(c);
    } else if (c.onEnableCalled_) {
        c.onEnableCalled_ = false;
        c.OnDisable();
    }
}

void ObjectRegistry::SetParent(GameObject& object, GameObject* parent, bool worldPositionStays) {
    if (parent == object.parent_) return;
    // Starts at the new parent itself, so this also rejects making an object its own parent.
    for (GameObject* p = parent; p; p = p->parent_) {
        if (p == &object) {
            Log::Warning("Can't make '" + object.name + "' a child of its own descendant");
            return;
        }
    }
    // The world pose and the scene must be read before Detach, which cuts the links they may
    // depend on.
    Transform& t = object.transform();
    Vec3 position = t.position();
    Quaternion rotation = t.rotation();
    Vec3 scale = t.lossyScale();
    bool was = object.activeInHierarchy();
    Scene* scene = object.scene();

    Detach(object);
    if (parent) {
        object.parent_ = parent;
        parent->children_.push_back(&object);
    } else {
        // An object that loses its parent stays in the scene it was in.
        AddRoot(object, scene ? *scene : scenes_.GetActiveScene());
    }
    if (worldPositionStays) {
        t.SetPosition(position);
        t.SetRotation(rotation);
        Vec3 parentScale = parent ? parent->transform().lossyScale() : Vec3::one();
        // Works per axis: a world scale of 6 under a parent scale of 2 gives a local 3. A parent
        // scale of 0 can't be divided by, so the world value is kept.
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        t.SetLocalScale({div(scale.x, parentScale.x), div(scale.y, parentScale.y),
                         div(scale.z, parentScale.z)});
    }
    bool now = object.activeInHierarchy();
    // Moving between an active and an inactive parent counts as switching the object on or off.
    if (holdDepth_ == 0 && was != now) {
        if (now) Activate(object);
        else Deactivate(object);
    }
}

void ObjectRegistry::MoveToScene(GameObject& root, Scene& scene) {
    if (root.parent_) {
        Log::Warning("DontDestroyOnLoad only works for root objects: '" + root.name + "'");
        return;
    }
    // Detach must come first, since AddRoot overwrites scene_, which Detach needs to find the old
    // root list.
    Detach(root);
    AddRoot(root, scene);
}

GameObject* ObjectRegistry::BuildNode(const ObjectTemplate& tpl, GameObject* parent,
                                      std::vector<std::pair<const void*, Component*>>& links) {
    GameObject* object = Create(tpl.name, parent);
    object->tag = tpl.tag;
    object->activeSelf_ = tpl.active;
    Transform& t = object->transform();
    t.SetLocalPosition(tpl.position);
    t.SetLocalEulerAngles(tpl.eulerAngles);
    t.SetLocalScale(tpl.scale);
    for (const ComponentTemplate& ct : tpl.components) {
        Component* c = ct.create ? ct.create(*object) : nullptr;
        // Links are only collected here, because they may refer to objects of the tree that don't
        // exist yet. The stored address points into tpl, which must stay unchanged until
        // Instantiate has run the links.
        if (c && ct.link) links.emplace_back(&ct, c);
    }
    for (const ObjectTemplate& child : tpl.children) BuildNode(child, object, links);
    return object;
}

GameObject* ObjectRegistry::Instantiate(const ObjectTemplate& tpl, GameObject* parent,
                                        std::optional<Vec3> position,
                                        std::optional<Quaternion> rotation) {
    // A counter rather than a flag, so an Instantiate made during another build doesn't end the
    // outer hold.
    ++holdDepth_;
    std::vector<std::pair<const void*, Component*>> links;
    GameObject* root = BuildNode(tpl, parent, links);
    std::string error;
    bool linked = true;
    for (auto& [spec, component] : links) {
        const auto* ct = static_cast<const ComponentTemplate*>(spec);
        // The first failure stops the linking, and its error text is the one logged.
        if (!ct->link(*component, *root, error)) {
            linked = false;
            break;
        }
    }
    // The pose is set before activation, so Awake already sees the final position and rotation.
    if (position) root->transform().SetPosition(*position);
    if (rotation) root->transform().SetRotation(*rotation);
    --holdDepth_;
    if (!linked) {
        Log::Error("Instantiate of '" + tpl.name + "' failed: " + error);
        // Hooks were held, so nothing in the tree has awoken and EndComponent calls neither
        // OnDisable nor OnDestroy.
        DestroyImmediate(root);
        return nullptr;
    }
    if (holdDepth_ == 0 && root->activeInHierarchy()) Activate(*root);
    return root;
}

void ObjectRegistry::Destroy(Object* object, double delay, double now) {
    if (!object || object->isDestroyed()) return;
    if (delay > 0) {
        // Held as a Ref, so a target destroyed earlier by other means simply drops out of the
        // list.
        delayed_.push_back({Ref<Object>(object), now + delay});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        // The flag keeps a game object from being queued twice. A component may be, but its Ref
        // has expired by the time the second entry is reached.
        if (go->destroyQueued_) return;
        go->destroyQueued_ = true;
    }
    destroyQueue_.emplace_back(object);
}

void ObjectRegistry::DestroyImmediate(Object* object) {
    if (!object || object->isDestroyed()) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) DestroyObjectNow(*go);
    else if (auto* c = dynamic_cast<Component*>(object)) DestroyComponentNow(*c);
}

void ObjectRegistry::EndComponent(Component& c, bool wasActive) {
    Engine& engine = Engine::Current();
    // Set before any hook, so a hook can neither reactivate this component nor start its
    // destruction again.
    c.destroying_ = true;
    engine.routines.StopAll(&c);
    engine.invokes.CancelAll(&c);
    if (wasActive && c.onEnableCalled_) {
        c.onEnableCalled_ = false;
        c.OnDisable();
    }
    // A component that never awoke gets no OnDestroy.
    if (c.awoken_) c.OnDestroy();
    engine.routines.StopAll(&c); // OnDestroy may have started some
    engine.invokes.CancelAll(&c);
    if (c.registryIndex_ < components_.size() && components_[c.registryIndex_] == &c) {
        // The slot is emptied instead of erased because RunLoop may be walking the list by index;
        // ProcessDestroys closes the gaps.
        components_[c.registryIndex_] = nullptr;
        componentsDirty_ = true;
    }
    // Expires last, so Refs to the component still work inside its OnDisable and OnDestroy.
    c.ExpireToken();
}

void ObjectRegistry::DestroyComponentNow(Component& c) {
    if (c.destroying_) return;
    GameObject& owner = c.gameObject();
    EndComponent(c, owner.activeInHierarchy());
    auto& list = owner.components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

void ObjectRegistry::DestroyObjectNow(GameObject& object) {
    if (object.isDestroyed()) return;
    // Read once before any hook runs, so all components are ended with the same answer.
    bool active = object.activeInHierarchy();
    for (size_t i = 0; i < object.components_.size(); ++i)
        if (!object.components_[i]->destroying_) EndComponent(*object.components_[i], active);
    // Children go with their parent; copy, since their destruction edits the list.
    auto children = object.children_;
    for (GameObject* child : children) DestroyObjectNow(*child);
    // Refs go empty first, then the object leaves its parent or scene, and only then is its memory
    // freed.
    object.ExpireToken();
    Detach(object);
    FreeObject(object);
}

void ObjectRegistry::FreeObject(GameObject& object) {
    auto it = owned_.find(&object);
    if (it == owned_.end()) return;
    auto keep = std::move(it->second); // freed when this goes out of scope
    // The entry is gone before the destructor runs, so owned_ is not in the middle of an erase at
    // that time.
    owned_.erase(it);
}

void ObjectRegistry::RunStarts() {
    // The queue is moved aside, so components queued by a Start wait for the next call.
    auto queue = std::move(startQueue_);
    startQueue_.clear();
    for (auto& ref : queue) {
        Component* c = ref.get();
        if (!c) continue;
        // Cleared even when Start is skipped below, so a later OnEnable can queue the component
        // again.
        c->startQueued_ = false;
        if (c->started_ || c->destroying_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        c->Start();
    }
}

template <class Hook>
void ObjectRegistry::RunLoop(Hook hook) {
    // The count is fixed up front; components added by a hook are not visited in this pass.
    size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (!c || !c->started_ || !c->enabled_ || c->destroying_) continue;
        if (!c->gameObject().activeInHierarchy()) continue;
        hook(*c);
    }
}

void ObjectRegistry::RunUpdates() { RunLoop([](Component& c) { c.Update(); }); }
void ObjectRegistry::RunLateUpdates() { RunLoop([](Component& c) { c.LateUpdate(); }); }
void ObjectRegistry::RunFixedUpdates() { RunLoop([](Component& c) { c.FixedUpdate(); }); }

void ObjectRegistry::ProcessDestroys(double now) {
    for (auto& d : delayed_) {
        // The small tolerance absorbs rounding in summed frame times: a target due at 2.0 is
        // already taken at 1.999995.
        if (d.target && d.at <= now + 1e-5) {
            Destroy(d.target.get(), 0, now);
            // Emptying the Ref marks the entry for the erase below, which also drops targets that
            // died early.
            d.target.reset();
        }
    }
    std::erase_if(delayed_, [](const Delayed& d) { return !d.target; });

    // Destroying may queue more (OnDestroy destroying others): run until the queue is empty.
    while (!destroyQueue_.empty()) {
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& ref : queue)
            if (Object* o = ref.get()) DestroyImmediate(o);
    }
    if (componentsDirty_) {
        std::erase(components_, nullptr);
        // Indexes must match the slots again after compaction: in A, null, B the last one moves
        // from 2 to 1.
        for (size_t i = 0; i < components_.size(); ++i) components_[i]->registryIndex_ = i;
        componentsDirty_ = false;
    }
}

// Gives infinity when no delayed destruction is waiting.
double ObjectRegistry::NextWakeTime() const {
    double next = std::numeric_limits<double>::infinity();
    for (const auto& d : delayed_)
        if (d.target) next = std::min(next, d.at);
    return next;
}

void ObjectRegistry::DestroyAll() {
    destroyQueue_.clear();
    delayed_.clear();
    startQueue_.clear();
    // owned_ has no order, so the first entry may be a child. Climbing to its root destroys whole
    // trees from the top, and the loop rereads the map because each pass removes entries.
    while (!owned_.empty()) {
        GameObject* any = owned_.begin()->first == nullptr ? nullptr
                                                           : owned_.begin()->second.get();
        GameObject* root = any;
        while (root && root->parent_) root = root->parent_;
        if (!root) break;
        DestroyObjectNow(*root);
    }
    components_.clear();
}

} // namespace qv
