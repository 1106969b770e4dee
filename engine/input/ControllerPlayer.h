#pragma once

#include <SDL2/SDL.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/input/ControllerRumble.h"
#include "engine/input/RepeatRate.h"
#include "engine/input/RepeatingButton.h"
#include "engine/input/RumbleMotor.h"

namespace qv {

// One player's controller, read as seven actions:
//   0 horizontal axis: left stick x or d-pad left/right; right is positive
//   1 vertical axis:   left stick y or d-pad up/down; up is positive
//   2 button A (south face button)
//   3 button B (east face button)
//   4 Start
//   5 Back, or button Y (north face button)
//   6 button X (west face button)
// Which buttons give the actions 2 to 6 can be changed (SetButtons); the axes stay on the
// left stick and the d-pad.
// An axis counts as a pressed button in its positive direction past +0.5 and as a pressed
// negative button past -0.5; stick values inside the dead zone of 0.2 read as 0. Buttons
// read 1 or 0 as their axis value. The state is sampled once a frame; a button pressed and
// released between two samples still counts as pressed for the frame that follows.
class ControllerPlayer {
public:
    static constexpr int kActionCount = 7;
    static constexpr float kDeadZone = 0.2f;
    static constexpr float kPressThreshold = 0.5f;

    ControllerPlayer();

    bool isConnected() const { return controller_ != nullptr; }
    SDL_GameController* controller() const { return controller_; }

    float GetAxis(int action) const;
    bool GetButton(int action) const { return Positive(action, &RepeatingButton::held); }
    bool GetButtonDown(int action) const { return Positive(action, &RepeatingButton::pressed); }
    bool GetButtonUp(int action) const { return Positive(action, &RepeatingButton::released); }
    bool GetButtonRepeating(int action) const { return Positive(action, &RepeatingButton::repeating); }
    bool GetNegativeButton(int action) const { return Negative(action, &RepeatingButton::held); }
    bool GetNegativeButtonDown(int action) const { return Negative(action, &RepeatingButton::pressed); }
    bool GetNegativeButtonUp(int action) const { return Negative(action, &RepeatingButton::released); }
    bool GetNegativeButtonRepeating(int action) const {
        return Negative(action, &RepeatingButton::repeating);
    }

    // Runs one motor at `level` (0 to 1) for `seconds`; the other motor keeps its own setting.
    // A physical button, whatever action it gives: held, or pressed at this frame's sample (a
    // button being chosen for a binding).
    bool GetRawButton(SDL_GameControllerButton button) const;
    bool GetRawButtonDown(SDL_GameControllerButton button) const;

    void SetVibration(RumbleMotor motor, float level, float seconds);
    void StopVibration();
    float vibrationLevel(RumbleMotor motor) const { return rumble_.level(motor); }

    // The buttons that give a button action (2 to 6); any of them pressed presses the action.
    // Ignored for the axes 0 and 1 and for other numbers.
    void SetButtons(int action, std::vector<SDL_GameControllerButton> buttons);
    const std::vector<SDL_GameControllerButton>& buttons(int action) const;
    // The default buttons of each action, as listed above.
    static std::vector<SDL_GameControllerButton> DefaultButtons(int action);

    // Holds or lets go of a button as if on a controller (headless play and tools); it reads
    // like a real button from the next sample on, also with no controller connected.
    void InjectButton(SDL_GameControllerButton button, bool held);

    // The service's side.
    void Attach(SDL_GameController* controller, double now);
    void Detach();
    // A button-down event of this player's controller, seen before the next sample.
    void NoteButtonDown(SDL_GameControllerButton button);
    void Sample(float dt, double now, const RepeatRate& rate);
    // Unscaled seconds until some held action repeats; negative when none is held.
    double SecondsToNextRepeat() const;

private:
    struct ActionState {
        float value = 0;
        RepeatingButton positive;
        RepeatingButton negative;
    };
    using ButtonQuery = bool (RepeatingButton::*)() const;

    bool Positive(int action, ButtonQuery query) const;
    bool Negative(int action, ButtonQuery query) const;
    float ReadAction(int action) const;
    float ReadAxis(SDL_GameControllerAxis axis, SDL_GameControllerButton minus,
                   SDL_GameControllerButton plus, bool invertStick) const;
    bool ReadButton(SDL_GameControllerButton button) const;

    SDL_GameController* controller_ = nullptr;
    std::array<ActionState, kActionCount> actions_{};
    std::array<std::vector<SDL_GameControllerButton>, kActionCount> buttons_{};
    uint32_t injectedButtons_ = 0; // bit per SDL_GameControllerButton
    ControllerRumble rumble_;
    double now_ = 0;
    uint32_t buttonsDownSinceSample_ = 0; // bit per SDL_GameControllerButton
    uint32_t rawHeld_ = 0;                // bit per SDL_GameControllerButton, at the last sample
    uint32_t rawPressed_ = 0;             // went down at the last sample
};

} // namespace qv
