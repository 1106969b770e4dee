#include "game/board/ToggleRocks.h"

#include "engine/core/GameObject.h"

void ToggleRocks::Awake() { gameObject().tag = blocking ? "Blocker" : "Untagged"; }

// Filled by the special-pieces work.
void ToggleRocks::Hide() {}

// Filled by the special-pieces work.
void ToggleRocks::Show() {}
