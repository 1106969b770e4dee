/*
 * Turns a click on the object's button into a call on the live level select or, for quitting, on
 * the level controller, choosing the operation from the action and argument at the moment of the
 * click.
 */
#include "game/level/LevelMenuButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSelectMenu.h"

void LevelMenuButton::Awake() {
    // A second Awake would otherwise add a second handler, and one click would run the operation
    // twice. Without a button the flag stays false, so a later call can still bind.
    if (bound_) return;
    auto* button = gameObject().GetComponent<qv::Button>();
    if (!button) {
        qv::Log::Warning("LevelMenuButton on '" + gameObject().name + "' has no button");
        return;
    }
    bound_ = true;
    // The handler belongs to the button and may outlive this component, so it holds a checked
    // reference instead of a bare this.
    qv::Ref<LevelMenuButton> self(this);
    button->onClick.Add([self] {
        if (self) self->Run();
    });
}

void LevelMenuButton::Run() const {
    // Handled before the menu lookup, so quitting also works where no level select exists.
    if (action == Action::QuitApplication) {
        if (GameManager* gm = GameManager::instance.get()) gm->QuitApplication();
        return;
    }
    LevelSelectMenu* menu = LevelSelectMenu::instance.get();
    if (!menu) {
        qv::Log::Warning("LevelMenuButton: no level select");
        return;
    }
    switch (action) {
    case Action::ShowLevels: menu->ShowLevels(); break;
    case Action::HideLevels: menu->HideLevels(); break;
    case Action::ShowOptions: menu->ShowOptions(); break;
    case Action::HideOptions: menu->HideOptions(); break;
    case Action::ShowMenu: menu->ShowMenu(); break;
    case Action::ChangeLevelPage: menu->ChangeLevelPage(argument); break;
    case Action::ClickLevel: menu->ClickLevel(argument); break;
    case Action::ShowNormalLevels: menu->ShowNormalLevels(); break;
    case Action::ClickedPackLevel: menu->ClickedPackLevel(argument); break;
    case Action::ClickLanguage: menu->ClickLanguage(argument); break;
    case Action::ShowAchievements: menu->ShowAchievements(); break;
    case Action::ResetProgress: menu->ResetProgress(); break;
    case Action::QuitApplication: break;
    }
}
