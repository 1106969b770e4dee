#pragma once

// The sound events of a won level, the ending and the trophy, each forwarded to the audio
// player (Sounds); silent while no player exists.
class CompletionSounds {
public:
    static void PlayWinLevel();
    // The music's volume; above 1 plays as full volume.
    static void VolumeMusic(float volume);
    static void PlayEndingBaby();
    static void PlayDestroy();
    static void PlayCover();
    static void PlayFinal();
};
