#pragma once

// The sound events the level controller plays. Placeholder: filled by the audio work, which
// forwards each of these to the audio player; until then they are silent, as they are while no
// player exists.
class LevelSounds {
public:
    static void PlayStartLevel() {}
    static void PlayMusicWarp() {}
    static void StopMusicWarp() {}
    static void PlayMusic() {}
    static void RestoreMusic() {}
    static void RestartMusic() {}
    static void PlayButtonClick() {}
};
