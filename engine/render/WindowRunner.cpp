/*
 * Runs the windowed game's frame loop on SDL's event queue and performance counter. Each turn of
 * Run passes the time of the turn before it to RunFrame, which empties the event queue, then steps
 * the engine and counts the frame. A closed window ends the run before that step, a quit request
 * only after it.
 */
#include "engine/render/WindowRunner.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/WindowBackend.h"

namespace qv {

void WindowRunner::Run() {
    Uint64 last = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    float dt = 1.0f / 60.0f; // the first frame has no measured time yet
    while (RunFrame(dt)) {
        Uint64 now = SDL_GetPerformanceCounter();
        // Ticks divided by ticks per second give seconds; a frame that stalls for 2 s still steps
        // the engine by only 0.1.
        dt = std::min(static_cast<float>((now - last) / frequency), kMaxStep);
        last = now;
    }
}

bool WindowRunner::RunFrame(float dt) {
    // The exchange empties the member before the call, so the work cannot run twice.
    if (frames_ == 1 && afterFirstFrame_) std::exchange(afterFirstFrame_, nullptr)();
    if (!PumpEvents()) return false;
    engine_.Step(dt);
    ++frames_;
    if (engine_.application.quitRequested) return false;
    return frameLimit_ <= 0 || frames_ < frameLimit_;
}

bool WindowRunner::PumpEvents() {
    Input& input = engine_.System<Input>();
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        input.HandleSdlEvent(event);
        // The loop goes on after a close, so the input system still gets the events left in the
        // queue.
        if (event.type == SDL_QUIT) open = false;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE &&
            event.window.windowID == window_.windowId())
            open = false;
        // Repeats are skipped, or holding F11 would keep switching the mode back and forth.
        if (event.type == SDL_KEYDOWN && !event.key.repeat) HandleWindowKeys(event);
    }
    return open;
}

void WindowRunner::HandleWindowKeys(const SDL_Event& event) {
    SDL_Keycode key = event.key.keysym.sym;
    bool altEnter = (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (event.key.keysym.mod & KMOD_ALT);
    if (key != SDLK_F11 && !altEnter) return;
    window_.ToggleFullScreen();
    engine_.screen.fullScreen = window_.isFullScreen();
}

} // namespace qv
