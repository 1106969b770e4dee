#pragma once

// The sound events of the ending screens. Placeholder: filled by the audio work, which forwards
// each of these to the audio player; until then they are silent, as they are while no player
// exists.
class EndingSounds {
public:
    static void PlayPyramidMove() {}
    static void PlayPyramidDone() {}
    static void PlayWinLevel() {}
};
