#include "game/level/GameManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/content/LVLsettings.h"

qv::Ref<GameManager> GameManager::instance;

void GameManager::Awake() { instance = this; }

void GameManager::OnDestroy() {
    if (instance == this) instance.reset();
}

void GameManager::Update() {
    float dt = qv::Time::deltaTime();
    timeOnLevel += dt;
    restartButtonLockTimer = std::max(0.0f, restartButtonLockTimer - dt);
}

void GameManager::TakeLevelSettings() {
    lvlmanager.reset();
    if (qv::GameObject* o = qv::GameObject::FindWithTag("LVLmanager"))
        lvlmanager = o->GetComponent<LVLsettings>();
    timeOnLevel = 0;
}

void GameManager::setLockRestartFor(float seconds) {
    restartButtonLockTimer = std::max(restartButtonLockTimer, seconds + 1.0f / 30.0f);
}

void GameManager::ScreenShake(float) {}

void GameManager::spawnExplosion(qv::Transform& at, bool reverse) {
    if (!explosionPrefab) return;
    // The reversed playback of a blast undone comes with the explosion's animation.
    (void)reverse;
    qv::Object::Instantiate(*explosionPrefab, nullptr, at.position());
}
