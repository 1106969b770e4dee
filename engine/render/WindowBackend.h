#pragma once

#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "engine/render/RenderBackend.h"
#include "engine/render/SdlDrawer.h"

namespace qv {

struct WindowOptions {
    std::string title = "Quorvane";
    int width = 1280;
    int height = 720;
    bool fullScreen = false;
    bool vsync = true;
};

// A resizable SDL window with an SDL renderer (accelerated when there is one, else software).
// The camera letterboxes the picture, so any window shape keeps its proportions.
class WindowBackend : public RenderBackend {
public:
    // None, with a log line, when there is no display or SDL cannot make the window.
    static std::unique_ptr<WindowBackend> Create(const WindowOptions& options);
    ~WindowBackend() override;

    const char* name() const override { return "sdl"; }
    Vec2 outputSize() const override;
    void BeginFrame(Color clear) override;
    void SetClip(Rect rect) override;
    void Draw(const DrawCommand& command) override;
    void Present() override;
    // With SDL's software renderer, the picture on the window's surface; empty with any other
    // renderer (a GPU's picture is not kept after it is shown).
    Image ReadPixels() const override;

    bool isFullScreen() const;
    void SetFullScreen(bool fullScreen);
    void ToggleFullScreen() { SetFullScreen(!isFullScreen()); }
    Uint32 windowId() const { return SDL_GetWindowID(window_); }

private:
    WindowBackend(SDL_Window* window, SDL_Renderer* renderer);

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    std::unique_ptr<SdlDrawer> drawer_;
};

} // namespace qv
