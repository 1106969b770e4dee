#include "game/board/StoneySwitchScript.h"

// Filled by the special-pieces work.
void StoneySwitchScript::PowerUp() {}
