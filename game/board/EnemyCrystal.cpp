/*
 * Fires the warning trigger on the crystal's animator; without an animator nothing happens.
 */
#include "game/board/EnemyCrystal.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

void EnemyCrystal::SpawnFX() {
    if (auto* animator = gameObject().GetComponent<qv::Animator>()) animator->SetTrigger("explode");
}
