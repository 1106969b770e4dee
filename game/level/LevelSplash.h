#pragma once

#include <string>

class GameManager;

// The level's year splash as a level opens. The first level since the program started, opened
// as the stored last level, takes over the loading screen's splash (it fades and starts the
// music) or else makes its own; every other level gets a fresh splash from the controller's
// template naming it.
class LevelSplash {
public:
    static constexpr float LOADING_FADE_TIME = 2.0f;
    static constexpr float LOADING_MUSIC_DELAY = 2.5f;

    // `fromStart`: the first level since the program started, opened as the last level.
    static void Show(GameManager&, bool fromStart, const std::string& name);
};
