#pragma once

#include <SDL2/SDL.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/input/ControllerBinding.h"
#include "engine/input/RepeatRate.h"
#include "engine/input/RepeatingButton.h"

namespace qv {

class ControllerPlayer;
class Input;

// Named actions ("place", "back", "up", ...) bound to keys and controller actions, so game
// code and tests speak of actions rather than keys. An action is held while any of its keys
// or controller actions is held, and pressed (or released) in a frame where any of them is.
// Repeating: fires when pressed, then held keys repeat at `keyRepeat` and controller actions
// at the controller service's rate. Controller bindings read player 0.
class ActionMap : public EngineSystem {
public:
    ActionMap();
    static ActionMap& Current();

    // Replaces any earlier binding of `name`.
    void Bind(const std::string& name, std::vector<SDL_Keycode> keys,
              std::vector<ControllerBinding> controller = {});
    void Unbind(const std::string& name) { actions_.erase(name); }
    bool IsBound(const std::string& name) const { return actions_.contains(name); }

    bool GetAction(const std::string& name) const;
    bool GetActionDown(const std::string& name) const;
    bool GetActionUp(const std::string& name) const;
    bool GetActionRepeating(const std::string& name) const;

    // Presses or releases the action's first key through Input, as a player would; the change
    // shows from the next frame. False when the action has no key.
    bool Press(const std::string& name);
    bool Release(const std::string& name);

    RepeatRate keyRepeat;

    void OnFrame(FramePhase phase, const TimeState& time) override;

private:
    struct Action {
        std::vector<SDL_Keycode> keys;
        std::vector<ControllerBinding> controller;
        RepeatingButton keyState; // any of the keys, sampled once a frame
    };

    using KeyQuery = bool (Input::*)(SDL_Keycode) const;
    using ControllerQuery = bool (ControllerPlayer::*)(int) const;

    const Action* Find(const std::string& name) const;
    static bool AnyKey(const Action& action, KeyQuery query);
    static bool AnyController(const Action& action, ControllerQuery positive,
                              ControllerQuery negative);

    std::map<std::string, Action> actions_;
};

} // namespace qv
