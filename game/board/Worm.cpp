#include "game/board/Worm.h"

// Filled by the worms work.
void Worm::OnBombed() {}

// Filled by the worms work.
void Worm::OnUndoBombed() {}
