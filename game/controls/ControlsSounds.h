#pragma once

// The sound events of the tray and the drag. Placeholder: filled by the audio work, which
// forwards each of these to the audio player; until then they are silent, as they are while no
// player exists.
class ControlsSounds {
public:
    static void PlayTowerTake();
    static void PlayTowerBuild();
    static void PlayCover();
};
