#pragma once

// The sound events of the tray and the drag, each forwarded to the audio player (Sounds);
// silent while no player exists.
class ControlsSounds {
public:
    static void PlayTowerTake();
    static void PlayTowerBuild();
    static void PlayCover();
};
