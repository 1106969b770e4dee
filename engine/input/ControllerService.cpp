/*
 * Opens SDL game controllers, keeps their handles in connection order and gives the first one to
 * the player. Device events lead to Open and Close, which end in AssignPlayer when the list
 * changed, so a freed player is refilled from the remaining handles. The Input phase samples the
 * player once per frame, and NextWakeTime reports when a held action next repeats.
 */
#include "engine/input/ControllerService.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace qv {

namespace {
constexpr Uint32 kSubsystems = SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK;

SDL_JoystickID InstanceOf(SDL_GameController* controller) {
    return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
}
} // namespace

ControllerService::~ControllerService() {
    if (!initialized_) return;
    // Needs the player's handle still open, so it runs before the closing loop.
    player_.StopVibration();
    for (SDL_GameController* controller : controllers_) SDL_GameControllerClose(controller);
    SDL_QuitSubSystem(kSubsystems);
}

ControllerService& ControllerService::Current() {
    return Engine::Current().System<ControllerService>();
}

bool ControllerService::Initialize() {
    if (initialized_) return true;
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        Log::Warning(std::string("Controllers unavailable: ") + SDL_GetError());
        return false;
    }
    initialized_ = true;
    // Picks up devices present at start; SDL also queues an added event for them, which Open
    // ignores by instance id.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) Open(i);
    return true;
}

void ControllerService::HandleSdlEvent(const SDL_Event& event) {
    if (!initialized_) return;
    // SDL puts a device index in `which` for an added device but an instance id for a removed one,
    // hence the different parameters of Open and Close.
    if (event.type == SDL_CONTROLLERDEVICEADDED) Open(event.cdevice.which);
    if (event.type == SDL_CONTROLLERDEVICEREMOVED) Close(event.cdevice.which);
    if (event.type == SDL_CONTROLLERBUTTONDOWN && player_.isConnected() &&
        event.cbutton.which == InstanceOf(player_.controller()))
        player_.NoteButtonDown(static_cast<SDL_GameControllerButton>(event.cbutton.button));
}

ControllerPlayer* ControllerService::GetPlayer(int playerId) {
    return playerId == 0 ? &player_ : nullptr;
}

void ControllerService::OnFrame(FramePhase phase, const TimeState& time) {
    if (phase != FramePhase::Input) return;
    now_ = time.unscaledTime;
    player_.Sample(time.unscaledDeltaTime, now_, repeatRate);
}

double ControllerService::NextWakeTime(const TimeState& time) const {
    double seconds = player_.SecondsToNextRepeat();
    if (seconds < 0 || time.timeScale <= 0) return EngineSystem::NextWakeTime(time);
    // Repeats count unscaled seconds while the wake time is on the scaled clock: at time 10 with
    // scale 0.5, a repeat due in 0.4 s gives 10.2.
    return time.time + seconds * time.timeScale;
}

void ControllerService::Open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (SDL_GameController* controller : controllers_)
        if (InstanceOf(controller) == id) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        Log::Warning(std::string("Cannot open controller: ") + SDL_GetError());
        return;
    }
    controllers_.push_back(controller);
    Log::Info(std::string("Controller connected: ") + SDL_GameControllerName(controller));
    AssignPlayer();
}

void ControllerService::Close(SDL_JoystickID instanceId) {
    auto it = std::find_if(controllers_.begin(), controllers_.end(),
                           [&](SDL_GameController* c) { return InstanceOf(c) == instanceId; });
    if (it == controllers_.end()) return;
    SDL_GameController* controller = *it;
    controllers_.erase(it);
    // Detached before the handle is closed, so the player is not left with a dangling pointer.
    if (player_.controller() == controller) player_.Detach();
    SDL_GameControllerClose(controller);
    Log::Info("Controller disconnected");
    AssignPlayer();
}

void ControllerService::AssignPlayer() {
    if (player_.isConnected() || controllers_.empty()) return;
    player_.Attach(controllers_.front(), now_);
}

} // namespace qv
