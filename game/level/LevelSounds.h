#pragma once

#include "game/audio/Sounds.h"

// The sound events the level controller plays, each forwarded to the audio player (Sounds);
// silent while no player exists.
class LevelSounds {
public:
    static void PlayStartLevel() { Sounds::PlayStartLevel(); }
    static void PlayMusicWarp() { Sounds::PlayMusicWarp(); }
    static void StopMusicWarp() { Sounds::StopMusicWarp(); }
    static void PlayMusic() { Sounds::PlayMusic(); }
    static void RestoreMusic() { Sounds::RestoreMusic(); }
    static void RestartMusic() { Sounds::RestartMusic(); }
    static void PlayButtonClick() { Sounds::PlayButtonClick(); }
};
