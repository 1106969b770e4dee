/*
 * Each function hands its event straight to the like-named call of the audio player and keeps no
 * state or logic of its own. PlayUpHouse is the only one with an argument, and its count goes
 * through unchanged.
 */
#include "game/board/BoardSounds.h"

#include "game/audio/Sounds.h"

void BoardSounds::PlayPowerUp() { Sounds::PlayPowerUp(); }
void BoardSounds::PlayWaterUp() { Sounds::PlayWaterUp(); }
void BoardSounds::PlayTowerBuild() { Sounds::PlayTowerBuild(); }
void BoardSounds::PlayShift() { Sounds::PlayShift(); }
void BoardSounds::PlayBomb() { Sounds::PlayBomb(); }
void BoardSounds::PlayWorm() { Sounds::PlayWorm(); }
void BoardSounds::PlayUpHouse(int count) { Sounds::PlayUpHouse(count); }
void BoardSounds::PlayWind() { Sounds::PlayWind(); }
void BoardSounds::PlayDeny() { Sounds::PlayDeny(); }
void BoardSounds::PlayDestroy() { Sounds::PlayDestroy(); }
void BoardSounds::PlayBubble() { Sounds::PlayBubble(); }
void BoardSounds::PlayRocket() { Sounds::PlayRocket(); }
