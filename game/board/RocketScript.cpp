#include "game/board/RocketScript.h"

// Filled by the special-pieces work.
void RocketScript::Power() {}
