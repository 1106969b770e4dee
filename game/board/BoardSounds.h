#pragma once

// The sound events the board plays. Placeholder: filled by the audio work, which forwards each
// of these to the audio player; until then they are silent, as they are while no player exists.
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
