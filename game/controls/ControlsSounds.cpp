#include "game/controls/ControlsSounds.h"

#include "game/board/BoardSounds.h"

void ControlsSounds::PlayTowerTake() {}
void ControlsSounds::PlayTowerBuild() { BoardSounds::PlayTowerBuild(); }
void ControlsSounds::PlayCover() {}
