/*
 * Lights the switch on each power-up and, once the final-level script says allDone, starts the
 * ending through a delayed Go.
 */
#include "game/board/StoneySwitchScript.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/scenes/FinalLevelScript.h"

void StoneySwitchScript::Awake() {
    // On a level made from a file the final-level script stands beside the board.
    if (!finalscript) finalscript = qv::GameObject::FindObjectOfType<FinalLevelScript>();
}

void StoneySwitchScript::LightUp() {
    if (auto* animator = gameObject().GetComponent<qv::Animator>(); animator && animator->HasParameter("powered"))
        animator->SetBool("powered", true);
}

void StoneySwitchScript::PowerUp() {
    LightUp();
    // Looks again in case the script did not exist yet when Awake ran.
    if (!finalscript) finalscript = qv::GameObject::FindObjectOfType<FinalLevelScript>();
    if (finalscript && finalscript->allDone) Invoke("Go", kGoDelay, [this] { Go(); });
}

void StoneySwitchScript::Go() {
    // Power arriving again within the delay can request Go twice; the flag lets GoPlay run once.
    if (activated) return;
    activated = true;
    if (finalscript) finalscript->GoPlay();
}
