/*
 * Runs a self-renewing timer: Start makes the first attempt at once, and an attempt books the next
 * one after a freshly drawn delay, whether or not its chance came up.
 */
#include "game/decoration/GroundSpawner.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

void GroundSpawner::Start() { SpawnParticleMaybe(); }

void GroundSpawner::SpawnParticleMaybe() {
    if (qv::Random::value() <= particleSpawnChance) {
        // Returning here also skips the Invoke below, so no further attempt is booked.
        if (!particle) {
            qv::Log::Error("Ground: Missing particle game object!");
            return;
        }
        const qv::Vec3 at{qv::Random::Range(-2.5f, 2.5f), static_cast<float>(qv::Random::Range(-2, 2)), 0};
        qv::GameObject* made = qv::Object::Instantiate(*particle, &gameObject());
        made->transform().SetLocalPosition(at);
        if (auto* animator = made->GetComponent<qv::Animator>()) animator->SetInteger("idleid", qv::Random::Range(0, 2));
    }
    Invoke("SpawnParticleMaybe", qv::Random::Range(spawnFrequency.min, spawnFrequency.max),
           [this] { SpawnParticleMaybe(); });
}
