/*
 * Runs a strawberry from level start to removal. Start drops it if the save already counts it for
 * this level, Update marks it broken once the level clock passes its limit, and KillMe opens a
 * one-way ending that Done closes after a delay.
 */
#include "game/board/StrawberryScript.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/Sounds.h"
#include "game/level/GameManager.h"
#include "game/progress/SaveControl.h"
#include "game/progress/ServicesManager.h"

namespace {

void SetBool(qv::Animator* animator, const char* name, bool value) {
    if (animator && animator->HasParameter(name)) animator->SetBool(name, value);
}

} // namespace

void StrawberryScript::Start() {
    GameManager* gm = GameManager::instance.get();
    const int level = gm ? gm->currentLvl : -1;
    // Collected on an earlier visit: nothing to find here any more.
    if (level >= 0 && level < static_cast<int>(SaveControl::strawberryGot.size()) &&
        SaveControl::strawberryGot[static_cast<size_t>(level)] > 0) {
        qv::Object::Destroy(&gameObject());
        return;
    }
    animator = gameObject().GetComponent<qv::Animator>();
    sr = gameObject().GetComponent<qv::SpriteRenderer>();
}

void StrawberryScript::Update() {
    GameManager* gm = GameManager::instance.get();
    // isBroken latches, so the animator flag and the achievement call happen once, on the first
    // update with timeOnLevel above 120.
    if (isBroken || !gm || gm->timeOnLevel <= kBreakAfter) return;
    isBroken = true;
    SetBool(animator.get(), "broken", true);
    ServicesManager::CrazyStrawberryAchievement();
}

void StrawberryScript::KillMe() {
    // A second call would otherwise replay the sound and queue Done again.
    if (gotMe) return;
    gotMe = true;
    // Taken: from now on the tile holds no strawberry, only the burst that follows.
    gameObject().tag = "Untagged";
    if (sr) sr->sortingLayerName = "Hooks";
    Invoke("Done", kDoneDelay, [this] { Done(); });
    Sounds::PlayStrawberry();
}

void StrawberryScript::Done() {
    if (sr) {
        sr->SetEnabled(true);
        sr->sortingLayerName = "Efects";
    }
    SetBool(animator.get(), "got", true);
    // Counted from KillMe, the object lasts 1.0 + 1.7 = 2.7 in all.
    qv::Object::Destroy(&gameObject(), kGoneDelay);
}
