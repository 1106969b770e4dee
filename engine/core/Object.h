#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"

namespace qv {

class GameObject;
struct ObjectTemplate;

// The base of everything that lives in a scene and can be destroyed. Its life token expires
// when the object is destroyed, which is what makes every Ref to it test as none.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int instanceId() const { return instanceId_; }
    std::weak_ptr<void> lifeToken() const { return token_; }
    bool isDestroyed() const { return token_ == nullptr; }

    // Builds a fresh object tree from a template. Position and rotation are in world space
    // when given; otherwise the template's own transform is used (local to the parent).
    static GameObject* Instantiate(const ObjectTemplate& tpl, GameObject* parent = nullptr);
    static GameObject* Instantiate(const ObjectTemplate& tpl, GameObject* parent, Vec3 position,
                                   Quaternion rotation = Quaternion::identity());
    // Destroys at the end of this frame, or once `delay` seconds of game time have passed.
    static void Destroy(Object* object, float delay = 0);
    // Destroys at once; for loaders that must not leave anything half-built.
    static void DestroyImmediate(Object* object);
    static void DontDestroyOnLoad(GameObject* object);

protected:
    friend class ObjectRegistry;
    void ExpireToken() { token_.reset(); }

private:
    int instanceId_;
    std::shared_ptr<int> token_;
};

} // namespace qv
