/*
 * Hands each sound event on to Sounds at once and keeps no state.
 */
#include "game/level/CompletionSounds.h"

#include <algorithm>

#include "game/audio/Sounds.h"

void CompletionSounds::PlayWinLevel() { Sounds::PlayWinLevel(); }
// A volume of 1.5 goes on as 1.0; negative values pass unchanged.
void CompletionSounds::VolumeMusic(float volume) { Sounds::VolumeMusic(std::min(volume, 1.0f)); }
void CompletionSounds::PlayEndingBaby() { Sounds::PlayEndingBaby(); }
void CompletionSounds::PlayDestroy() { Sounds::PlayDestroy(); }
void CompletionSounds::PlayCover() { Sounds::PlayCover(); }
void CompletionSounds::PlayFinal() { Sounds::PlayFinal(); }
