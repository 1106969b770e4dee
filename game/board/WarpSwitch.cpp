#include "game/board/WarpSwitch.h"

// Filled by the warps work.
void WarpSwitch::PowerChange() {}
