#include "game/board/Stoney.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

// Filled by the special-pieces work.
void Stoney::PowerUp() {}

void Stoney::LightUp() {
    if (auto* animator = gameObject().GetComponent<qv::Animator>(); animator && animator->HasParameter("powered"))
        animator->SetBool("powered", true);
}
