/*
 * Samples one controller, together with injected buttons, into values and pressed states that the
 * getters answer from until the next sample. Button-down events between samples are latched as
 * bits; Sample reads the latch, the injected bits and SDL's live state through ReadButton, then
 * clears the latch. Attach and Detach swap the controller under the same player, so bindings,
 * injected buttons and running rumble carry over.
 */
#include "engine/input/ControllerPlayer.h"

#include <cmath>
#include <utility>

namespace qv {

namespace {
bool ValidAction(int action) { return action >= 0 && action < ControllerPlayer::kActionCount; }

uint32_t ButtonBit(SDL_GameControllerButton button) {
    // Buttons outside SDL's range map to an empty mask, so latching or injecting one changes
    // nothing and the shift count is never negative. SDL_CONTROLLER_BUTTON_B, number 1, gives mask
    // 2.
    bool known = button > SDL_CONTROLLER_BUTTON_INVALID && button < SDL_CONTROLLER_BUTTON_MAX;
    return known ? 1u << static_cast<int>(button) : 0u;
}
bool ButtonAction(int action) { return action >= 2 && action < ControllerPlayer::kActionCount; }
} // namespace

ControllerPlayer::ControllerPlayer() {
    for (int action = 2; action < kActionCount; ++action)
        buttons_[static_cast<size_t>(action)] = DefaultButtons(action);
}

std::vector<SDL_GameControllerButton> ControllerPlayer::DefaultButtons(int action) {
    switch (action) {
    case 2: return {SDL_CONTROLLER_BUTTON_A};
    case 3: return {SDL_CONTROLLER_BUTTON_B};
    case 4: return {SDL_CONTROLLER_BUTTON_START};
    case 5: return {SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_BUTTON_Y};
    case 6: return {SDL_CONTROLLER_BUTTON_X};
    default: return {};
    }
}

void ControllerPlayer::SetButtons(int action, std::vector<SDL_GameControllerButton> buttons) {
    if (ButtonAction(action)) buttons_[static_cast<size_t>(action)] = std::move(buttons);
}

const std::vector<SDL_GameControllerButton>& ControllerPlayer::buttons(int action) const {
    // Returned by reference for the axes and for out-of-range numbers, so it must outlive the
    // call.
    static const std::vector<SDL_GameControllerButton> none;
    return ButtonAction(action) ? buttons_[static_cast<size_t>(action)] : none;
}

void ControllerPlayer::InjectButton(SDL_GameControllerButton button, bool held) {
    if (held) injectedButtons_ |= ButtonBit(button);
    else injectedButtons_ &= ~ButtonBit(button);
}

float ControllerPlayer::GetAxis(int action) const {
    return ValidAction(action) ? actions_[static_cast<size_t>(action)].value : 0.0f;
}

bool ControllerPlayer::Positive(int action, ButtonQuery query) const {
    return ValidAction(action) && (actions_[static_cast<size_t>(action)].positive.*query)();
}

bool ControllerPlayer::Negative(int action, ButtonQuery query) const {
    return ValidAction(action) && (actions_[static_cast<size_t>(action)].negative.*query)();
}

void ControllerPlayer::SetVibration(RumbleMotor motor, float level, float seconds) {
    // The end time counts from the last Sample or Attach, since now_ is only set there.
    rumble_.Set(motor, level, seconds, now_);
    rumble_.Update(now_, controller_);
}

void ControllerPlayer::StopVibration() {
    rumble_.StopAll();
    rumble_.Update(now_, controller_);
}

void ControllerPlayer::Attach(SDL_GameController* controller, double now) {
    controller_ = controller;
    now_ = now;
    rumble_.Resend(now, controller_);
}

void ControllerPlayer::Detach() {
    controller_ = nullptr;
    // ReadButton reports latched bits even without a controller, so a press left here would show
    // up in the next sample that reads buttons.
    buttonsDownSinceSample_ = 0;
    rawHeld_ = rawPressed_ = 0;
    for (ActionState& action : actions_) action.value = 0;
}

void ControllerPlayer::NoteButtonDown(SDL_GameControllerButton button) {
    buttonsDownSinceSample_ |= ButtonBit(button);
}

void ControllerPlayer::Sample(float dt, double now, const RepeatRate& rate) {
    now_ = now;
    for (int i = 0; i < kActionCount; ++i) {
        ActionState& action = actions_[static_cast<size_t>(i)];
        action.value = controller_ || injectedButtons_ ? ReadAction(i) : 0.0f;
        // A reading of 0.6 presses only the positive side and -0.6 only the negative; exactly 0.5
        // counts as pressed. Both are updated every sample, also with no controller, so that an
        // action held at disconnect is told it is no longer held.
        action.positive.Update(action.value >= kPressThreshold, dt, rate);
        action.negative.Update(action.value <= -kPressThreshold, dt, rate);
    }
    uint32_t held = 0;
    if (controller_ || injectedButtons_)
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
            if (ReadButton(static_cast<SDL_GameControllerButton>(b))) held |= ButtonBit(static_cast<SDL_GameControllerButton>(b));
    // A press shorter than a frame shows as held at this sample; it counts as a press even if
    // the button was already down at the last one.
    rawPressed_ = (held & ~rawHeld_) | buttonsDownSinceSample_;
    // Replaced only after rawPressed_ has used the previous sample: old 0b01 and new 0b11 with an
    // empty latch leave 0b10 as pressed.
    rawHeld_ = held;
    // Both loops above read the latch through ReadButton, so it can be cleared only after them.
    buttonsDownSinceSample_ = 0;
    rumble_.Update(now, controller_);
}

double ControllerPlayer::SecondsToNextRepeat() const {
    double next = -1;
    for (const ActionState& action : actions_)
        for (const RepeatingButton* button : {&action.positive, &action.negative}) {
            double s = button->secondsToNextRepeat();
            // Negative answers mean no repeat is pending and are skipped: 0.4, -1 and 0.1 give
            // 0.1.
            if (s >= 0 && (next < 0 || s < next)) next = s;
        }
    return next;
}

float ControllerPlayer::ReadAction(int action) const {
    switch (action) {
    case 0:
        return ReadAxis(SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_BUTTON_DPAD_LEFT,
                        SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    case 1:
        return ReadAxis(SDL_CONTROLLER_AXIS_LEFTY, SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                        SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    default:
        for (SDL_GameControllerButton button : buttons(action))
            if (ReadButton(button)) return 1.0f;
        return 0.0f;
    }
}

float ControllerPlayer::ReadAxis(SDL_GameControllerAxis axis, SDL_GameControllerButton minus,
                                 SDL_GameControllerButton plus, bool invertStick) const {
    // Both directions together cancel to 0, which leaves the decision to the stick; a single d-pad
    // direction overrides it.
    int pad = (ReadButton(plus) ? 1 : 0) - (ReadButton(minus) ? 1 : 0);
    if (pad != 0 || !controller_) return static_cast<float>(pad);
    // SDL's stick y grows downwards; the game's vertical axis grows upwards.
    float stick = static_cast<float>(SDL_GameControllerGetAxis(controller_, axis)) / 32767.0f;
    if (invertStick) stick = -stick;
    // SDL's lowest reading, -32768, divides to slightly below -1, hence the clamp.
    stick = std::fmax(-1.0f, std::fmin(1.0f, stick));
    // Values outside the dead zone are not rescaled: 0.19 becomes 0 while 0.25 stays 0.25.
    return std::fabs(stick) < kDeadZone ? 0.0f : stick;
}

bool ControllerPlayer::GetRawButton(SDL_GameControllerButton button) const { return (rawHeld_ & ButtonBit(button)) != 0; }

bool ControllerPlayer::GetRawButtonDown(SDL_GameControllerButton button) const {
    return (rawPressed_ & ButtonBit(button)) != 0;
}

bool ControllerPlayer::ReadButton(SDL_GameControllerButton button) const {
    const uint32_t bit = ButtonBit(button);
    if ((buttonsDownSinceSample_ & bit) != 0 || (injectedButtons_ & bit) != 0) return true;
    return controller_ && SDL_GameControllerGetButton(controller_, button) != 0;
}

} // namespace qv
