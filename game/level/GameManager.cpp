#include "game/level/GameManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/content/LVLsettings.h"

qv::Ref<GameManager> GameManager::instance;
bool GameManager::IS_PLENAR = true;
bool GameManager::IS_ANDROID = false;
bool GameManager::IS_IOS = false;
bool GameManager::IS_MOBILE = false;
bool GameManager::canDoActions = true;
int32_t GameManager::languageChosen = 0;
int32_t GameManager::levelSelectPage = 0;
float GameManager::shakePower = 0;
qv::Ref<qv::GameObject> GameManager::towersContainer;
int32_t GameManager::strawberryGot = 0;
int32_t GameManager::warpGot = 0;
int32_t GameManager::easterGot = 0;

void GameManager::Awake() { instance = this; }

void GameManager::Start() {}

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

void GameManager::setLockRestartFor(float time) {
    restartButtonLockTimer = std::max(restartButtonLockTimer, time + 1.0f / 30.0f);
}

void GameManager::ScreenShake(float amount) { shakePower = amount; }

void GameManager::spawnExplosion(qv::Transform& at, bool reverse) {
    if (!bombExplosionPrefab) return;
    // The reversed playback of a blast undone comes with the explosion's animation.
    (void)reverse;
    qv::Object::Instantiate(*bombExplosionPrefab, nullptr, at.position());
}
