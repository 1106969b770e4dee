/*
 * Draws frames into a 32-bit surface in memory with SDL's software renderer and hands the result
 * back as an Image or a PNG. Between BeginFrame and Present, clips and draw commands pass straight
 * to the drawer. ReadPixels and SavePng look at the surface itself, so a frame is complete for
 * them only after Present has flushed it.
 */
#include "engine/render/OffscreenBackend.h"

#include "engine/core/Log.h"
#include "engine/render/ImageLibrary.h"

namespace qv {

std::unique_ptr<OffscreenBackend> OffscreenBackend::Create(int width, int height, SdlDrawer::Scaling scaling) {
    if (width <= 0 || height <= 0) {
        Log::Error("the offscreen picture needs a size above 0");
        return nullptr;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        Log::Error(std::string("cannot make the offscreen surface: ") + SDL_GetError());
        return nullptr;
    }
    // The renderer draws into the surface's memory but does not own it, so the surface is freed by
    // hand, here on failure and otherwise in the destructor.
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        Log::Error(std::string("cannot make the software renderer: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    // The constructor is private, which std::make_unique could not reach.
    return std::unique_ptr<OffscreenBackend>(new OffscreenBackend(surface, renderer, scaling));
}

OffscreenBackend::OffscreenBackend(SDL_Surface* surface, SDL_Renderer* renderer, SdlDrawer::Scaling scaling)
    : surface_(surface), renderer_(renderer), drawer_(std::make_unique<SdlDrawer>(renderer, scaling)) {}

OffscreenBackend::~OffscreenBackend() {
    drawer_.reset(); // its textures belong to the renderer
    // The renderer goes before the surface it draws on.
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
}

Vec2 OffscreenBackend::outputSize() const {
    return {static_cast<float>(surface_->w), static_cast<float>(surface_->h)};
}

void OffscreenBackend::BeginFrame(Color clear) {
    drawer_->SetTarget(surface_);
    drawer_->Clear(clear);
}
void OffscreenBackend::SetClip(Rect rect) { drawer_->SetClip(rect); }
void OffscreenBackend::Draw(const DrawCommand& command) { drawer_->Draw(command); }

void OffscreenBackend::Present() {
    drawer_->Finish();
    SDL_RenderPresent(renderer_); // flushes SDL's batched commands onto the surface
    drawer_->EndFrame();
    ++framesPresented_;
}

Image OffscreenBackend::ReadPixels() const {
    Image image(surface_->w, surface_->h);
    // Source rows are the surface's pitch apart, while the Image's rows are packed at 4 bytes a
    // pixel.
    SDL_ConvertPixels(surface_->w, surface_->h, surface_->format->format, surface_->pixels,
                      surface_->pitch, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), surface_->w * 4);
    return image;
}

bool OffscreenBackend::SavePng(const std::string& path) const {
    // The surface keeps an opaque alpha channel; write RGB only so viewers show no holes.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_RGB24, 0);
    if (!rgb) {
        Log::Error(std::string("cannot convert the picture: ") + SDL_GetError());
        return false;
    }
    std::string error;
    bool ok = ImageLibrary::SavePng(rgb, path, error);
    // Freed before the result is looked at, so success and failure both release it.
    SDL_FreeSurface(rgb);
    if (!ok) Log::Error("cannot write " + path + ": " + error);
    return ok;
}

} // namespace qv
