#pragma once

#include <SDL2/SDL.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/ControllerService.h"
#include "engine/input/Input.h"
#include "game/controls/InputHandler.h"
#include "tests/game/session/GameSessionKit.h"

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
        desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
        desc.name = "Test pad";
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

    void SetButton(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
    }
    void SetAxis(SDL_GameControllerAxis axis, Sint16 value) { SDL_JoystickSetVirtualAxis(joystick_, axis, value); }
    void Unplug() {
        if (!joystick_) return;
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

// The game as a player meets it (the game scene, the real catalogue), on a level file of the
// game, with SDL's controller support started so that virtual pads can play.
class InputSession {
public:
    explicit InputSession(const std::string& level = "LVL1.json", GameSession::Opening opening = {})
        : game_(Opening(level, std::move(opening))) {
        EXPECT_TRUE(game_.engine().System<qv::ControllerService>().Initialize());
    }

    GameSession& game() { return game_; }
    InputHandler& handler() { return *InputHandler::inst.value(); }
    Simulator::Json State() { return game_.sim().State(""); }

    // What the window runner does before each frame: SDL's events go to the game's input.
    void Pump() {
        qv::Input& input = game_.engine().System<qv::Input>();
        SDL_Event event;
        while (SDL_PollEvent(&event)) input.HandleSdlEvent(event);
    }
    void Frame() {
        Pump();
        game_.sim().StepFrame();
    }
    // A press of a pad's button for one frame, then the game settles.
    void Press(VirtualPad& pad, SDL_GameControllerButton button) {
        pad.SetButton(button, true);
        Frame();
        pad.SetButton(button, false);
        Frame();
        game_.sim().Settle();
    }
    void Push(VirtualPad& pad, SDL_GameControllerAxis axis, Sint16 value) {
        pad.SetAxis(axis, value);
        Frame();
        pad.SetAxis(axis, 0);
        Frame();
        game_.sim().Settle();
    }
    // A key of any code pressed for one frame, then the game settles.
    void PressKey(SDL_Keycode key) {
        qv::Input& input = game_.engine().System<qv::Input>();
        input.InjectKeyDown(key);
        game_.sim().StepFrame();
        input.InjectKeyUp(key);
        game_.sim().StepFrame();
        game_.sim().Settle();
    }

private:
    static GameSession::Opening Opening(const std::string& level, GameSession::Opening opening) {
        if (opening.levelFile.empty() && opening.scene.empty())
            opening.levelFile = std::string(QUORVANE_ASSETS) + "/levels/" + level;
        return opening;
    }
    GameSession game_;
};
