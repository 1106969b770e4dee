#pragma once

#include "game/level/LevelCompletion.h"

class GameManager;

// The level controller's calls into what happens once a level is won: the win sequence, the
// ending explosions and the warp cut-scene test, all handed to the controller's
// LevelCompletion.
class LevelWin {
public:
    // Every frame in which the win test finds the level won.
    static void WinSequence(GameManager& gm) { LevelCompletion::WinSequence(gm); }
    // Every frame.
    static void EndingExplosions(GameManager& gm) { LevelCompletion::EndingExplosions(gm); }
    // Scene preparation: whether the warp cut-scene may start here.
    static bool ShouldStartWarpCutscene(const GameManager& gm) { return LevelCompletion::ShouldStartWarpCutscene(gm); }
};
