#pragma once

#include <cstdint>

#include "engine/core/Component.h"

// Binds the button on its object to one operation of the level select and menus, with the
// argument the content gives (a page change of -1 or +1, a level position, a language id).
// The grid, pack-grid and language buttons, the page arrows and the main tab are bound by
// the menus themselves; this is for the rest: the side menu, the window buttons, the finale
// buttons.
class LevelMenuButton : public qv::Component {
public:
    enum class Action : int32_t {
        ShowLevels,
        HideLevels,
        ShowOptions,
        HideOptions,
        ShowMenu,
        ChangeLevelPage,
        ClickLevel,
        ShowNormalLevels,
        ClickedPackLevel,
        ClickLanguage,
        ShowAchievements,
        ResetProgress,
        QuitApplication,
    };
    Action action = Action::ShowLevels;
    int32_t argument = 0;

    void Awake() override;
    // Runs the operation on the live menus now.
    void Run() const;

private:
    bool bound_ = false;
};
