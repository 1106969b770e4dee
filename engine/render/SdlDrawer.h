#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <optional>
#include <unordered_map>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/render/DrawCommand.h"
#include "engine/render/SdlScaledTextureCache.h"
#include "engine/render/SdlTextureCache.h"

namespace qv {

// Draws screen-space commands on an SDL renderer: the part the window and offscreen backends
// share. Quads snap to whole pixels so pixel art stays crisp.
class SdlDrawer {
public:
    // How textures reach their drawn size.
    enum class Scaling {
        EachDraw,  // the renderer scales at every draw (free on a GPU)
        ScaleOnce, // scaled once per size and kept (a software renderer copies them as they are)
    };

    SdlDrawer(SDL_Renderer* renderer, Scaling scaling)
        : renderer_(renderer), scaling_(scaling), software_(IsSoftware(renderer)), textures_(renderer),
          scaled_(renderer) {
        SDL_GetRendererOutputSize(renderer, &outputWidth_, &outputHeight_);
    }
    // ScaleOnce for SDL's software renderer, EachDraw for any other.
    static Scaling ScalingFor(SDL_Renderer* renderer);

    // The surface SDL's software renderer draws on, given at the start of each frame (none for
    // any other renderer): a scaled quad that covers what lies below is then scaled straight
    // into it the first time it is drawn at its size, with no texture between (the same
    // pixels, without a screen-sized texture made for a first frame).
    void SetTarget(SDL_Surface* surface);
    bool software() const { return software_; }
    // Begins a frame on `color`. The clear itself waits for the first draw, which may cover the
    // whole output and make it needless (a start's first frame, scaled straight onto it).
    void Clear(Color color);
    void SetClip(Rect rect);
    void Draw(const DrawCommand& command);
    // Draws what the frame still owes (a clear no draw came after) before it is shown.
    void Finish() { ClearNow(); }
    // Drops textures of images that are gone.
    void EndFrame() {
        textures_.Prune();
        scaled_.EndFrame();
    }

    static SDL_Rect SnapToPixels(Rect rect);
    static int SnapCoordinate(float v);

private:
    void DrawSolid(const DrawCommand& command, const SDL_Rect& target);
    void DrawTextured(const std::shared_ptr<const Image>& image, const DrawCommand& command,
                      const SDL_Rect& target, Color tint, SDL_BlendMode blend);
    // Whether a quad may be scaled straight onto the target: opaque, untinted and unturned.
    // How a picture's pixels let it be drawn straight onto the surface: copied whole (every
    // pixel opaque), copied where opaque (every pixel opaque or clear, blended), or not at all.
    enum class Direct { No, Copy, Masked };
    Direct CanDrawDirect(const Image& image, PixelRect region, Color tint, SDL_BlendMode blend, bool turned);
    // Scales the `visible` part of the quad at `target` straight onto the target surface.
    void DrawDirect(const Image& image, PixelRect region, const SDL_Rect& target, SDL_Rect visible, Direct how);
    enum class Alpha : uint8_t { Opaque, OpaqueOrClear, Other };
    Alpha AlphaOf(const Image& image, PixelRect region);
    void ClearNow();
    // False when the scaled texture is not kept (then the renderer scales).
    bool DrawScaledOnce(const std::shared_ptr<const Image>& image, PixelRect region,
                        const DrawCommand& command, const SDL_Rect& target, Color tint,
                        SDL_BlendMode blend, SDL_RendererFlip flip);
    void CopyTurned(SDL_Texture* texture, const SDL_Rect* source, const DrawCommand& command,
                    const SDL_Rect& target, SDL_RendererFlip flip);
    static void SetModes(SDL_Texture* texture, Color tint, SDL_BlendMode blend);
    static bool IsSoftware(SDL_Renderer* renderer);
    bool SoftwareClipCuts(const SDL_Rect& target) const;

    SDL_Renderer* renderer_;
    Scaling scaling_;
    bool software_;
    bool clipped_ = false;
    SDL_Rect clip_{};
    SDL_Surface* target_ = nullptr;
    SdlTextureCache textures_;
    SdlScaledTextureCache scaled_;
    // Whether a region of an image (by id, revision and place) is opaque throughout.
    struct RegionKey {
        uint64_t image = 0, revision = 0;
        PixelRect region;
        bool operator==(const RegionKey&) const = default;
    };
    struct RegionKeyHash {
        size_t operator()(const RegionKey& key) const;
    };
    std::unordered_map<RegionKey, Alpha, RegionKeyHash> alpha_;
    int outputWidth_ = 0, outputHeight_ = 0; // measured at each Clear
    std::optional<Color> pendingClear_;
    std::shared_ptr<Image> white_ = MakeWhitePixel();

    static std::shared_ptr<Image> MakeWhitePixel();
};

} // namespace qv
