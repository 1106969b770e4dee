/*
 * Lights a stone either from the save, when the level starts, or from power during play. Both
 * paths end in LightUp, but only PowerUp reports a find.
 */
#include "game/board/Stoney.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/level/GameManager.h"
#include "game/level/LevelCompletion.h"
#include "game/progress/SaveControl.h"

void Stoney::Start() {
    if (!isStarted) {
        isStarted = true;
        if (!GameManager::IS_PLENAR) {
            gameObject().SetActive(false);
            return;
        }
    }
    GameManager* gm = GameManager::instance.get();
    const int level = gm ? gm->currentLvl : -1;
    // Without a game manager the level is -1, and the range check keeps it from indexing
    // easterGot.
    if (level >= 0 && level < static_cast<int>(SaveControl::easterGot.size()) &&
        SaveControl::easterGot[static_cast<size_t>(level)] > 0)
        LightUp();
}

void Stoney::PowerUp() {
    // Later power is ignored, so one stone reports its find once.
    if (activated) return;
    activated = true;
    LevelCompletion::GotEaster();
    LightUp();
}

void Stoney::LightUp() {
    if (auto* animator = gameObject().GetComponent<qv::Animator>(); animator && animator->HasParameter("powered"))
        animator->SetBool("powered", true);
}
