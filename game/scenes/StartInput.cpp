/*
 * Turns keyboard, controller, mouse and touch state into yes-or-no answers about presses that
 * began this frame.
 */
#include "game/scenes/StartInput.h"

#include <SDL2/SDL.h>

#include "engine/core/Engine.h"
#include "engine/input/ActionMap.h"
#include "engine/input/ControllerPlayer.h"
#include "engine/input/ControllerService.h"
#include "engine/input/Input.h"

namespace {
constexpr int kControllerA = 2;
}

bool StartInput::PlacePressed() {
    if (qv::Engine* engine = qv::Engine::TryCurrent()) {
        // Once bound, the action decides alone: its "no" is final and the fixed keys below are not
        // tried.
        if (auto* actions = engine->FindSystem<qv::ActionMap>(); actions && actions->IsBound("place"))
            return actions->GetActionDown("place");
    }
    const qv::Input& input = qv::Input::Current();
    if (input.GetKeyDown(SDLK_RETURN) || input.GetKeyDown(SDLK_KP_ENTER) || input.GetKeyDown(SDLK_SPACE)) return true;
    qv::ControllerPlayer* player = qv::ControllerService::Current().GetPlayer(0);
    // There may be no first player, which counts as not pressed.
    return player && player->GetButtonDown(kControllerA);
}

bool StartInput::PointerPressed() {
    const qv::Input& input = qv::Input::Current();
    if (input.GetMouseButtonDown(SDL_BUTTON_LEFT)) return true;
    // Only the first touch is looked at, so a second finger landing while the first is held does
    // not count.
    return input.touchCount() > 0 && input.GetTouch(0).phase == qv::TouchPhase::Began;
}

bool StartInput::BackPressed() {
    const qv::Input& input = qv::Input::Current();
    // SDL reports Android's Back button as the key SDLK_AC_BACK.
    return input.GetKeyDown(SDLK_ESCAPE) || input.GetKeyDown(SDLK_AC_BACK);
}
