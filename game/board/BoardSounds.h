#pragma once

// The sound events the board plays, each forwarded to the audio player (Sounds); silent while
// no player exists.
class BoardSounds {
public:
    static void PlayPowerUp();
    static void PlayWaterUp();
    static void PlayTowerBuild();
    static void PlayShift();
    static void PlayBomb();
    static void PlayWorm();
    static void PlayUpHouse(int count);
    static void PlayWind();
    static void PlayDeny();
    static void PlayDestroy();
    static void PlayBubble();
    static void PlayRocket();
};
