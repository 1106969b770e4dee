/*
 * Switches the exhaust on and the shadow off, skipping an unset one.
 */
#include "game/board/RocketScript.h"

#include "engine/core/GameObject.h"

void RocketScript::Power() {
    if (exhaust) exhaust->SetActive(true);
    if (shadow) shadow->SetActive(false);
}
