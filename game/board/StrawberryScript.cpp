#include "game/board/StrawberryScript.h"

// Filled by the strawberries work.
void StrawberryScript::KillMe() {}
