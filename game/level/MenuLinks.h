#pragma once

#include <cstdint>
#include <string>

#include "game/content/App.h"

// What the level select and the menus call in other parts of the game that are not written
// yet. Each call does nothing until the work named beside it fills it in; the menus already
// call them at the right moments.
class MenuLinks {
public:
    // Audio work: the button-click and cover sounds, and silencing the music before a level
    // is loaded (VolumeMusic(0)).
    static void PlayButtonClick() {}
    static void PlayCover() {}
    static void SilenceMusic() {}
    // Translations work: the options window's texts in the chosen language (UpdateStrings).
    static void UpdateOptionsStrings() {}
    // Cloud-save and achievements work: the platform's achievements list.
    static void ShowAchievements() {}
};
