#pragma once

#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "engine/render/RenderBackend.h"
#include "engine/render/SdlDrawer.h"

namespace qv {

// SDL's software renderer on a surface in memory: needs no display (works with
// SDL_VIDEODRIVER=dummy or none at all). The last frame can be read back or written as a PNG.
class OffscreenBackend : public RenderBackend {
public:
    // None, with a log line, when SDL cannot make the surface or the renderer. Sprites are
    // scaled once per size and kept, unless `scaling` asks SDL to scale them at each draw.
    static std::unique_ptr<OffscreenBackend> Create(int width, int height,
                                                    SdlDrawer::Scaling scaling = SdlDrawer::Scaling::ScaleOnce);
    ~OffscreenBackend() override;

    const char* name() const override { return "offscreen"; }
    Vec2 outputSize() const override;
    void BeginFrame(Color clear) override;
    void SetClip(Rect rect) override;
    void Draw(const DrawCommand& command) override;
    void Present() override;

    Image ReadPixels() const override;
    bool SavePng(const std::string& path) const override;

private:
    OffscreenBackend(SDL_Surface* surface, SDL_Renderer* renderer, SdlDrawer::Scaling scaling);

    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
    std::unique_ptr<SdlDrawer> drawer_;
};

} // namespace qv
