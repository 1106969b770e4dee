#pragma once

#include <string>

class GameManager;

// The level's title splash. Placeholder: filled by the endings-and-splashes work (the year
// splash fade at start-up, a splash made from the controller's template showing the name).
class LevelSplash {
public:
    // `fromStart`: the first level since the program started, opened as the last level.
    static void Show(GameManager&, bool fromStart, const std::string& name) {
        (void)fromStart;
        (void)name;
    }
};
