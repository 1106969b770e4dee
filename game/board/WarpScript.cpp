#include "game/board/WarpScript.h"

// Filled by the warps work.
void WarpScript::JumpWarp() {}
