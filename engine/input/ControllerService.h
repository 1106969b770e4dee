#pragma once

#include <SDL2/SDL.h>

#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/input/ControllerPlayer.h"
#include "engine/input/RepeatRate.h"

namespace qv {

// SDL game controllers as the game's players. There is one player, player 0: the first
// controller connected plays, and when it goes away the next connected one takes over.
//
// Initialize() starts SDL's controller subsystem and opens what is connected; after that,
// controllers come and go with SDL_CONTROLLERDEVICEADDED / SDL_CONTROLLERDEVICEREMOVED, which
// reach HandleSdlEvent through Input::HandleSdlEvent (the window runner's one entry point),
// as do button-down events, so that a press shorter than a frame is not lost.
// Controller state is read once a frame in FramePhase::Input, after SDL's event pump has
// updated it; repeats count unscaled time.
class ControllerService : public EngineSystem {
public:
    static constexpr int kPlayerCount = 1;

    ControllerService() = default;
    ~ControllerService() override;
    ControllerService(const ControllerService&) = delete;
    ControllerService& operator=(const ControllerService&) = delete;

    static ControllerService& Current();

    // False, with a logged line, when SDL's controller subsystem cannot start.
    bool Initialize();
    bool isInitialized() const { return initialized_; }
    void HandleSdlEvent(const SDL_Event& event);

    // Player 0, or none for any other id.
    ControllerPlayer* GetPlayer(int playerId);
    int connectedControllerCount() const { return static_cast<int>(controllers_.size()); }

    RepeatRate repeatRate;

    void OnFrame(FramePhase phase, const TimeState& time) override;
    double NextWakeTime(const TimeState& time) const override;

private:
    void Open(int deviceIndex);
    void Close(SDL_JoystickID instanceId);
    void AssignPlayer();

    bool initialized_ = false;
    std::vector<SDL_GameController*> controllers_; // in connection order
    ControllerPlayer player_;
    double now_ = 0; // unscaled time
};

} // namespace qv
