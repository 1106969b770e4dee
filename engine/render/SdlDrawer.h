#pragma once

#include <SDL2/SDL.h>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/render/DrawCommand.h"
#include "engine/render/SdlTextureCache.h"

namespace qv {

// Draws screen-space commands on an SDL renderer: the part the window and offscreen backends
// share. Quads snap to whole pixels so pixel art stays crisp.
class SdlDrawer {
public:
    explicit SdlDrawer(SDL_Renderer* renderer) : renderer_(renderer), textures_(renderer) {}

    void Clear(Color color);
    void SetClip(Rect rect);
    void Draw(const DrawCommand& command);
    // Drops textures of images that are gone.
    void EndFrame() { textures_.Prune(); }

    static SDL_Rect SnapToPixels(Rect rect);

private:
    void DrawSolid(const DrawCommand& command, const SDL_Rect& target);
    void DrawTextured(SDL_Texture* texture, const DrawCommand& command, const SDL_Rect& target,
                      Color tint, SDL_BlendMode blend);

    SDL_Renderer* renderer_;
    SdlTextureCache textures_;
    std::shared_ptr<Image> white_ = MakeWhitePixel();

    static std::shared_ptr<Image> MakeWhitePixel();
};

} // namespace qv
