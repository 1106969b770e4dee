/*
 * Opens an SDL window with a renderer and passes clip and draw calls on to a drawer built on that
 * renderer. Create acquires the video subsystem, window and renderer in that order, and the
 * destructor releases them in reverse. A frame runs from BeginFrame through the draws to Present,
 * which also counts it.
 */
#include "engine/render/WindowBackend.h"

#include "engine/core/Log.h"

namespace qv {

std::unique_ptr<WindowBackend> WindowBackend::Create(const WindowOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("cannot start SDL video: ") + SDL_GetError());
        return nullptr;
    }
    // With no display SDL may fall back on a driver that shows nothing; a window nobody can
    // see is a failure unless that driver was asked for by name (SDL_VIDEODRIVER, as tests do).
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // The request is compared without regard to case, so asking for "Dummy" still accepts the
    // driver SDL reports as "dummy".
    if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
        !(asked && SDL_strcasecmp(asked, driver) == 0)) {
        Log::Error(std::string("cannot open the window: there is no display (SDL found only its '") + driver +
                   "' video driver)");
        // From here on, each failing exit must undo the subsystem start itself, as no
        // WindowBackend exists yet whose destructor would.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | (options.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!window) {
        Log::Error(std::string("cannot open the window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window, 320, 180);
    Uint32 rendererFlags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, rendererFlags);
    // Without an accelerated renderer the window falls back on software drawing, which is asked
    // for without vsync.
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        Log::Error(std::string("cannot make a renderer for the window: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    return std::unique_ptr<WindowBackend>(new WindowBackend(window, renderer));
}

WindowBackend::WindowBackend(SDL_Window* window, SDL_Renderer* renderer)
    : window_(window), renderer_(renderer), drawer_(std::make_unique<SdlDrawer>(renderer, SdlDrawer::ScalingFor(renderer))) {}

WindowBackend::~WindowBackend() {
    // The drawer was built on the renderer, so it goes first; left to member destruction, it would
    // outlive the renderer.
    drawer_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Vec2 WindowBackend::outputSize() const {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

void WindowBackend::BeginFrame(Color clear) {
    // SDL's software renderer draws on the window's surface (made anew after a resize); asking
    // for it of any other renderer would take the window from it.
    if (drawer_->software()) drawer_->SetTarget(SDL_GetWindowSurface(window_));
    drawer_->Clear(clear);
}
void WindowBackend::SetClip(Rect rect) { drawer_->SetClip(rect); }
void WindowBackend::Draw(const DrawCommand& command) { drawer_->Draw(command); }

void WindowBackend::Present() {
    // The drawer finishes its work before the renderer presents, and its end-of-frame step runs
    // only afterwards.
    drawer_->Finish();
    SDL_RenderPresent(renderer_);
    drawer_->EndFrame();
    ++framesPresented_;
}

Image WindowBackend::ReadPixels() const {
    // Pixels are read back only from the software renderer; with any other, or when the read
    // fails, the caller gets an empty image.
    if (!drawer_->software()) return {};
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    Image image(width, height);
    // The row pitch is four bytes per pixel, so a 320-pixel row takes 1280 bytes.
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), width * 4) != 0) return {};
    return image;
}

bool WindowBackend::isFullScreen() const {
    // SDL's desktop full-screen flag contains the plain full-screen bit, so this nonzero test
    // holds for either mode.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void WindowBackend::SetFullScreen(bool fullScreen) {
    if (SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::Warning(std::string("cannot change the window's full-screen mode: ") + SDL_GetError());
}

} // namespace qv
