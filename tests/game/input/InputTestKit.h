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
#include "tests/support/VirtualPad.h"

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
