/*
 * Answers questions about named actions by combining their keys, read through Input, with their
 * controller bindings, read from player 0. OnFrame samples the keys once a frame into keyState,
 * which serves the held and repeating queries; the pressed and released queries ask Input
 * directly. Names that are not bound answer false.
 */
#include "engine/input/ActionMap.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/ControllerService.h"
#include "engine/input/Input.h"

namespace qv {

ActionMap::ActionMap() {
    // Made first, Input applies its events before this map samples the keys.
    Engine::Current().System<Input>();
}

ActionMap& ActionMap::Current() { return Engine::Current().System<ActionMap>(); }

void ActionMap::Bind(const std::string& name, std::vector<SDL_Keycode> keys,
                     std::vector<ControllerBinding> controller) {
    // Binding again also starts with a fresh keyState, so a hold or repeat in progress is
    // forgotten until the next sample.
    actions_[name] = Action{std::move(keys), std::move(controller), {}};
}

bool ActionMap::GetAction(const std::string& name) const {
    const Action* action = Find(name);
    return action && (action->keyState.held() ||
                      AnyController(*action, &ControllerPlayer::GetButton,
                                    &ControllerPlayer::GetNegativeButton));
}

bool ActionMap::GetActionDown(const std::string& name) const {
    const Action* action = Find(name);
    // Keys are asked one by one, so pressing a second key of the action while the first is held
    // counts as a new press.
    return action && (AnyKey(*action, &Input::GetKeyDown) ||
                      AnyController(*action, &ControllerPlayer::GetButtonDown,
                                    &ControllerPlayer::GetNegativeButtonDown));
}

bool ActionMap::GetActionUp(const std::string& name) const {
    const Action* action = Find(name);
    // In the same way, letting go of one key reports a release even while another still holds the
    // action.
    return action && (AnyKey(*action, &Input::GetKeyUp) ||
                      AnyController(*action, &ControllerPlayer::GetButtonUp,
                                    &ControllerPlayer::GetNegativeButtonUp));
}

bool ActionMap::GetActionRepeating(const std::string& name) const {
    const Action* action = Find(name);
    return action && (action->keyState.repeating() ||
                      AnyController(*action, &ControllerPlayer::GetButtonRepeating,
                                    &ControllerPlayer::GetNegativeButtonRepeating));
}

bool ActionMap::Press(const std::string& name) {
    const Action* action = Find(name);
    if (!action || action->keys.empty()) {
        Log::Warning("Action '" + name + "' has no key to press");
        return false;
    }
    // Goes through Input, so other code that reads this key sees the press as well.
    Input::Current().InjectKeyDown(action->keys.front());
    return true;
}

bool ActionMap::Release(const std::string& name) {
    const Action* action = Find(name);
    if (!action || action->keys.empty()) {
        Log::Warning("Action '" + name + "' has no key to release");
        return false;
    }
    Input::Current().InjectKeyUp(action->keys.front());
    return true;
}

void ActionMap::OnFrame(FramePhase phase, const TimeState& time) {
    if (phase != FramePhase::Input) return;
    // Uses unscaled time, so held keys go on repeating when the time scale is 0.
    for (auto& [name, action] : actions_)
        action.keyState.Update(AnyKey(action, &Input::GetKey), time.unscaledDeltaTime, keyRepeat);
}

const ActionMap::Action* ActionMap::Find(const std::string& name) const {
    auto it = actions_.find(name);
    return it == actions_.end() ? nullptr : &it->second;
}

// The query is a pointer to an Input method, so one loop serves the held, pressed and released
// checks.
bool ActionMap::AnyKey(const Action& action, KeyQuery query) {
    const Input& input = Input::Current();
    for (SDL_Keycode key : action.keys)
        if ((input.*query)(key)) return true;
    return false;
}

bool ActionMap::AnyController(const Action& action, ControllerQuery positive,
                              ControllerQuery negative) {
    auto* service = Engine::Current().FindSystem<ControllerService>();
    // Without a service or a player the controller part is simply false, and the keys still work.
    ControllerPlayer* player = service ? service->GetPlayer(0) : nullptr;
    if (!player) return false;
    for (ControllerBinding binding : action.controller)
        if ((player->*(binding.negative ? negative : positive))(binding.action)) return true;
    return false;
}

} // namespace qv
