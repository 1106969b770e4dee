#pragma once

#include <SDL2/SDL.h>

#include <functional>
#include <utility>

namespace qv {

class Engine;
class WindowBackend;

// The real-time loop of the windowed game: each frame pumps SDL's events (every one goes to
// the input system; quit, F11 and Alt+Enter are handled here too), steps the engine by the
// real time that passed (at most kMaxStep, so a stall does not fling the game forward) and the
// render system presents. Ends on the window's close, Application::Quit() or a frame limit.
class WindowRunner {
public:
    static constexpr float kMaxStep = 0.1f;

    WindowRunner(Engine& engine, WindowBackend& window) : engine_(engine), window_(window) {}

    // 0 runs until quit.
    void SetFrameLimit(int frames) { frameLimit_ = frames; }
    // Work the first frame does not need, done as the second frame begins, so that it does not
    // hold back the first picture: it is never done when the run ends after one frame.
    void AfterFirstFrame(std::function<void()> work) { afterFirstFrame_ = std::move(work); }
    void Run();
    // One frame; false once the game should end.
    bool RunFrame(float dt);

private:
    // False when the window was closed.
    bool PumpEvents();
    void HandleWindowKeys(const SDL_Event& event);

    Engine& engine_;
    WindowBackend& window_;
    int frameLimit_ = 0;
    int frames_ = 0;
    std::function<void()> afterFirstFrame_;
};

} // namespace qv
