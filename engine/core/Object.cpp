/*
 * Gives each object its id and life token, and forwards the static calls to the registry of the
 * current engine, so those need a current engine. Ids come from one counter shared by all engines
 * in the process.
 */
#include "engine/core/Object.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace qv {

namespace {
int gNextInstanceId = 1;
}

Object::Object() : instanceId_(gNextInstanceId++), token_(std::make_shared<int>(0)) {}
Object::~Object() = default;

GameObject* Object::Instantiate(const ObjectTemplate& tpl, GameObject* parent) {
    // No position or rotation given, so the root keeps the template's local transform.
    return Engine::Current().objects.Instantiate(tpl, parent, std::nullopt, std::nullopt);
}

GameObject* Object::Instantiate(const ObjectTemplate& tpl, GameObject* parent, Vec3 position,
                                Quaternion rotation) {
    return Engine::Current().objects.Instantiate(tpl, parent, position, rotation);
}

void Object::Destroy(Object* object, float delay) {
    Engine& engine = Engine::Current();
    // A delay counts from this moment on the engine's game clock.
    engine.objects.Destroy(object, delay, engine.time.time);
}

void Object::DestroyImmediate(Object* object) { Engine::Current().objects.DestroyImmediate(object); }

void Object::DontDestroyOnLoad(GameObject* object) {
    if (!object || object->isDestroyed()) return;
    Engine& engine = Engine::Current();
    engine.objects.MoveToScene(*object, engine.scenes.persistentScene());
}

} // namespace qv
