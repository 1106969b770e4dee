#pragma once

class GameManager;

// The background a level opens with: the ground's sprite, the clouds vignette (whose colour
// becomes the ambient colour and the camera's background) and the bloom, chosen by the level's
// ground index, with their own looks in a warp zone (which also plays the warp music) and on a
// winter stage.
class LevelBackground {
public:
    static void Prepare(GameManager& gm);
};
