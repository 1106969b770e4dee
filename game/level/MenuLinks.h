#pragma once

#include <cstdint>
#include <string>

#include "game/audio/Sounds.h"
#include "game/content/App.h"
#include "game/i18n/OptionsWindow.h"
#include "game/progress/ServicesManager.h"

// What the level select and the menus call in the sound, translation and game-service parts
// of the game, kept in one place so the menus need not know those parts.
class MenuLinks {
public:
    // The button-click and cover sounds, and silencing the music before a level is loaded.
    static void PlayButtonClick() { Sounds::PlayButtonClick(); }
    static void PlayCover() { Sounds::PlayCover(); }
    static void SilenceMusic() { Sounds::VolumeMusic(0); }
    // The options window's texts in the chosen language, once the window has been shown (it
    // sets them itself when first shown).
    static void UpdateOptionsStrings() {
        if (OptionsWindow* window = OptionsWindow::instance.get()) window->UpdateStrings();
    }
    // The platform's achievements screen (phones); the desktop lists them in the options.
    static void ShowAchievements() { ServicesManager::ShowAchievements(); }
};
