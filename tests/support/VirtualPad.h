/*
 * Attaches a virtual joystick to SDL on construction, holds it open while a test feeds it input,
 * and detaches it on Unplug or destruction; SDL's joystick subsystem must already be running.
 */
#pragma once

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

// A game controller made with SDL's virtual joystick driver, as SDL reports a real one: it is
// plugged in, its buttons and stick are set, and the rumble it receives is recorded.
class VirtualPad {
public:
    VirtualPad() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
        // One bit per axis: with SDL's six axes, (1 << 6) - 1 gives 63, the six low bits.
        desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
        desc.name = "Test pad";
        // SDL passes this pointer to the rumble callback, so the object must keep its address
        // while attached.
        desc.userdata = this;
        desc.Rumble = [](void* self, Uint16 low, Uint16 high) {
            static_cast<VirtualPad*>(self)->rumble.emplace_back(low, high);
            return 0;
        };
        int index = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index, 0) << SDL_GetError();
        joystick_ = SDL_JoystickOpen(index);
        EXPECT_NE(joystick_, nullptr) << SDL_GetError();
    }
    ~VirtualPad() { Unplug(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    // SDL applies the value at its next joystick update, not at once.
    void SetButton(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
    }
    void SetAxis(SDL_GameControllerAxis axis, Sint16 value) { SDL_JoystickSetVirtualAxis(joystick_, axis, value); }
    // A null joystick_ makes a repeated call, such as the destructor's, do nothing.
    void Unplug() {
        if (!joystick_) return;
        // Read before closing, which invalidates the handle; detaching needs the current device
        // index, found by this id.
        SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }

    std::vector<std::pair<Uint16, Uint16>> rumble;

private:
    SDL_Joystick* joystick_ = nullptr;
};
