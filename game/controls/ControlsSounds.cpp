/*
 * Passes each tray and drag sound straight on to Sounds, keeping no state.
 */
#include "game/controls/ControlsSounds.h"

#include "game/audio/Sounds.h"

void ControlsSounds::PlayTowerTake() { Sounds::PlayTowerTake(); }
void ControlsSounds::PlayTowerBuild() { Sounds::PlayTowerBuild(); }
void ControlsSounds::PlayCover() { Sounds::PlayCover(); }
