/*
 * Ages an effect by the frame time and, once it is past its limit, stops its animation, releases
 * it from its tile and destroys it.
 */
#include "game/board/DestroyOnDone.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/board/PoweredFlashEffectScript.h"
#include "game/board/Tile.h"

void DestroyOnDone::Update() {
    timer += qv::Time::deltaTime();
    if (timer <= time) return;
    if (auto* animator = gameObject().GetComponent<qv::Animator>()) animator->SetEnabled(false);
    // The tile's reference is cleared before the flash it points to is destroyed.
    if (auto* flash = gameObject().GetComponent<PoweredFlashEffectScript>())
        if (flash->tileParent) flash->tileParent->resourceFlash.reset();
    qv::Object::Destroy(&gameObject());
    // Keeps Update from running this ending again.
    SetEnabled(false);
}

void DestroyOnDone::Replay(const std::string& state) {
    if (auto* animator = gameObject().GetComponent<qv::Animator>()) animator->Play(state, 0, 0);
}
