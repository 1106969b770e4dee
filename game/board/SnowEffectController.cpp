#include "game/board/SnowEffectController.h"

// Filled by the screen-effects work.
void SnowEffectController::TweenMovement(int) {}
