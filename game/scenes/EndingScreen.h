#pragma once

#include <string>

// What the ending screens share.
class EndingScreen {
public:
    // A camera left over from the level scenes, by name: a root object of the persistent set
    // (the game's own camera lives under the level controller and is never one). Logs
    // "Nuking root" and destroys it when there is one.
    static void RemoveCarriedCamera(const std::string& name);
    // Whether a primary pointer press this frame first hits an object tagged "TapTower"; a hit
    // with any other tag stops the search there.
    static bool TappedTapTower();
    // The sound switch of the options.
    static bool SoundOn();
    // Loads a scene of the catalogue by name, logged when there is none.
    static void LoadLevelScene(const std::string& scene);
};
