#pragma once

// The sound events of a won level, the ending and the trophy. Placeholder: filled by the audio
// work, which forwards each of these to the audio player; until then they are silent, as they
// are while no player exists.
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
