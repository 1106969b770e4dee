#include "game/board/Stoney.h"

// Filled by the special-pieces work.
void Stoney::PowerUp() {}
