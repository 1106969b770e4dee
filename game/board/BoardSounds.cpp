#include "game/board/BoardSounds.h"

// Filled by the audio work.
void BoardSounds::PlayPowerUp() {}
void BoardSounds::PlayWaterUp() {}
void BoardSounds::PlayTowerBuild() {}
void BoardSounds::PlayShift() {}
void BoardSounds::PlayBomb() {}
void BoardSounds::PlayWorm() {}
void BoardSounds::PlayUpHouse(int) {}
void BoardSounds::PlayWind() {}
void BoardSounds::PlayDeny() {}
void BoardSounds::PlayDestroy() {}
void BoardSounds::PlayBubble() {}
void BoardSounds::PlayRocket() {}
