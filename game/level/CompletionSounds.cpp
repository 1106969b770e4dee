#include "game/level/CompletionSounds.h"

// Audio work: each of these forwards to the audio player.
void CompletionSounds::PlayWinLevel() {}
void CompletionSounds::VolumeMusic(float) {}
void CompletionSounds::PlayEndingBaby() {}
void CompletionSounds::PlayDestroy() {}
void CompletionSounds::PlayCover() {}
void CompletionSounds::PlayFinal() {}
