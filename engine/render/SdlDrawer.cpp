#include "engine/render/SdlDrawer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/render/NearestScale.h"

namespace qv {
namespace {

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

} // namespace

std::shared_ptr<Image> SdlDrawer::MakeWhitePixel() {
    auto image = std::make_shared<Image>(1, 1);
    image->SetPixel(0, 0, Color::white());
    return image;
}

bool SdlDrawer::IsSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

SdlDrawer::Scaling SdlDrawer::ScalingFor(SDL_Renderer* renderer) {
    return IsSoftware(renderer) ? Scaling::ScaleOnce : Scaling::EachDraw;
}

// Halves round up on both sides of zero (lround would take -2.5 to -3 but 2.5 to 3), so a quad
// keeps its size in whole pixels as it moves past the screen's left or top edge.
int SdlDrawer::SnapCoordinate(float v) { return static_cast<int>(std::floor(v + 0.5f)); }

SDL_Rect SdlDrawer::SnapToPixels(Rect rect) {
    int left = SnapCoordinate(rect.x);
    int top = SnapCoordinate(rect.y);
    int right = SnapCoordinate(rect.x + rect.width);
    int bottom = SnapCoordinate(rect.y + rect.height);
    return {left, top, right - left, bottom - top};
}

void SdlDrawer::SetTarget(SDL_Surface* surface) {
    // Written as 0xAARRGGBB words: only surfaces of that layout (the alpha byte unused or not).
    const bool writable = surface && surface->format &&
                          (surface->format->format == SDL_PIXELFORMAT_ARGB8888 ||
                           surface->format->format == SDL_PIXELFORMAT_RGB888);
    target_ = software_ && writable ? surface : nullptr;
}

void SdlDrawer::Clear(Color color) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipped_ = false;
    pendingClear_ = color;
    SDL_GetRendererOutputSize(renderer_, &outputWidth_, &outputHeight_);
}

// SDL clears the whole output whatever the clip, so a clear put off past a SetClip is the same.
void SdlDrawer::ClearNow() {
    if (!pendingClear_) return;
    const Color color = *std::exchange(pendingClear_, std::nullopt);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Byte(color.r), Byte(color.g), Byte(color.b), 255);
    SDL_RenderClear(renderer_);
}

void SdlDrawer::SetClip(Rect rect) {
    clipped_ = rect.width > 0 && rect.height > 0;
    if (!clipped_) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    clip_ = SnapToPixels(rect);
    SDL_RenderSetClipRect(renderer_, &clip_);
}

void SdlDrawer::Draw(const DrawCommand& command) {
    SDL_Rect target = SnapToPixels(command.rect);
    if (target.w <= 0 || target.h <= 0) {
        // A tiny quad (a far particle) still shows as one pixel.
        if (command.rect.width <= 0 || command.rect.height <= 0) return;
        target.w = std::max(target.w, 1);
        target.h = std::max(target.h, 1);
    }
    if (!command.texture) {
        DrawSolid(command, target);
        return;
    }
    // At mix m a covered pixel must become picture * (1 - m) + flashColor * m before it is
    // blended with what lies below. The picture is drawn darkened by (1 - m), then the silhouette
    // in the flash colour is added on top with strength m: exact at any sprite alpha.
    float mix = command.silhouette ? std::clamp(command.flashMix, 0.0f, 1.0f) : 0.0f;
    Color picture = command.color;
    picture.r *= 1 - mix;
    picture.g *= 1 - mix;
    picture.b *= 1 - mix;
    DrawTextured(command.texture, command, target, picture, SDL_BLENDMODE_BLEND);
    if (mix <= 0) return;
    Color flash = command.flashColor;
    flash.a *= mix * command.color.a;
    DrawTextured(command.silhouette, command, target, flash, SDL_BLENDMODE_ADD);
}

void SdlDrawer::DrawSolid(const DrawCommand& command, const SDL_Rect& target) {
    ClearNow();
    const Color& c = command.color;
    if (command.rotationDegrees == 0) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
        SDL_RenderFillRect(renderer_, &target);
        return;
    }
    DrawTextured(white_, command, target, c, SDL_BLENDMODE_BLEND);
}

void SdlDrawer::DrawTextured(const std::shared_ptr<const Image>& image, const DrawCommand& command,
                             const SDL_Rect& target, Color tint, SDL_BlendMode blend) {
    // A solid quad's white pixel is drawn whole, whatever the command's source says.
    PixelRect region = command.texture ? command.source : PixelRect{};
    auto flip = static_cast<SDL_RendererFlip>((command.flipX ? SDL_FLIP_HORIZONTAL : 0) |
                                              (command.flipY ? SDL_FLIP_VERTICAL : 0));
    if (image && !image->empty()) {
        int width = region.width > 0 && region.height > 0 ? region.width : image->width;
        int height = region.width > 0 && region.height > 0 ? region.height : image->height;
        bool scaled = width != target.w || height != target.h;
        bool turned = command.rotationDegrees != 0 || flip != SDL_FLIP_NONE;
        if (scaled && (scaling_ == Scaling::ScaleOnce || (!turned && SoftwareClipCuts(target)))) {
            if (DrawScaledOnce(image, region, command, target, tint, blend, flip)) return;
        }
    }
    ClearNow();
    SDL_Texture* texture = textures_.Get(image);
    if (!texture) return;
    SetModes(texture, tint, blend);
    SDL_Rect source{region.x, region.y, region.width, region.height};
    const SDL_Rect* sourcePointer = source.w > 0 && source.h > 0 ? &source : nullptr;
    if (command.rotationDegrees == 0 && flip == SDL_FLIP_NONE) {
        SDL_RenderCopy(renderer_, texture, sourcePointer, &target);
        return;
    }
    CopyTurned(texture, sourcePointer, command, target, flip);
}

// SDL's software renderer scales a copy that the clip rectangle cuts by working out the kept
// part's source rectangle in whole pixels and scaling that part anew, so along the cut the
// picture can be a pixel off from the same quad uncut (a sprite past the picture's edge, in the
// letterbox). Such a quad is scaled whole and then cut, as a GPU's scissor does.
bool SdlDrawer::SoftwareClipCuts(const SDL_Rect& target) const {
    if (!software_ || !clipped_) return false;
    SDL_Rect kept;
    if (!SDL_IntersectRect(&target, &clip_, &kept)) return false;
    return kept.w != target.w || kept.h != target.h;
}

void SdlDrawer::CopyTurned(SDL_Texture* texture, const SDL_Rect* source, const DrawCommand& command,
                           const SDL_Rect& target, SDL_RendererFlip flip) {
    SDL_Point center{static_cast<int>(std::lround(command.pivot.x * target.w)),
                     static_cast<int>(std::lround((1 - command.pivot.y) * target.h))};
    // Counter-clockwise on screen is clockwise for SDL, whose y points down.
    SDL_RenderCopyEx(renderer_, texture, source, &target, -command.rotationDegrees, &center, flip);
}

size_t SdlDrawer::RegionKeyHash::operator()(const RegionKey& key) const {
    uint64_t h = key.image * 0x9e3779b97f4a7c15ull ^ key.revision;
    for (int v : {key.region.x, key.region.y, key.region.width, key.region.height})
        h = (h ^ static_cast<uint32_t>(v)) * 0x100000001b3ull;
    return static_cast<size_t>(h);
}

SdlDrawer::Alpha SdlDrawer::AlphaOf(const Image& image, PixelRect region) {
    if (region.width <= 0 || region.height <= 0) region = {0, 0, image.width, image.height};
    if (region.x < 0 || region.y < 0 || region.x + region.width > image.width || region.y + region.height > image.height)
        return Alpha::Other;
    // Images whose pixels change (texts) come with new revisions: forget, now and then, what
    // was found of revisions gone.
    if (alpha_.size() > 4096) alpha_.clear();
    auto [it, inserted] = alpha_.try_emplace(RegionKey{image.id, image.revision, region}, Alpha::Opaque);
    if (!inserted) return it->second;
    for (int row = 0; row < region.height && it->second != Alpha::Other; ++row) {
        const uint8_t* pixel = &image.rgba[(static_cast<size_t>(region.y + row) * image.width + region.x) * 4];
        for (int x = 0; x < region.width; ++x, pixel += 4) {
            if (pixel[3] == 255) continue;
            if (pixel[3] != 0) {
                it->second = Alpha::Other;
                break;
            }
            it->second = Alpha::OpaqueOrClear;
        }
    }
    return it->second;
}

SdlDrawer::Direct SdlDrawer::CanDrawDirect(const Image& image, PixelRect region, Color tint, SDL_BlendMode blend,
                                           bool turned) {
    if (!target_ || turned || (blend != SDL_BLENDMODE_BLEND && blend != SDL_BLENDMODE_NONE)) return Direct::No;
    if (Byte(tint.r) != 255 || Byte(tint.g) != 255 || Byte(tint.b) != 255 || Byte(tint.a) != 255) return Direct::No;
    if (target_->w != outputWidth_ || target_->h != outputHeight_) return Direct::No;
    switch (AlphaOf(image, region)) {
    case Alpha::Opaque: return Direct::Copy;
    // Blending a fully opaque pixel copies it and a clear one leaves the surface as it is.
    case Alpha::OpaqueOrClear: return blend == SDL_BLENDMODE_BLEND ? Direct::Masked : Direct::No;
    case Alpha::Other: break;
    }
    return Direct::No;
}

void SdlDrawer::DrawDirect(const Image& image, PixelRect region, const SDL_Rect& target, SDL_Rect visible,
                           Direct how) {
    // Within the clip when there is one: a texture scaled once is cut there the same way.
    if (clipped_ && !SDL_IntersectRect(&visible, &clip_, &visible)) return;
    // An opaque picture over the whole output leaves nothing of the clear to see.
    if (how == Direct::Copy && visible.x == 0 && visible.y == 0 && visible.w == outputWidth_ &&
        visible.h == outputHeight_)
        pendingClear_.reset();
    else
        ClearNow();
    // Quads drawn before are waiting in the renderer's queue: they go onto the surface first.
    SDL_RenderFlush(renderer_);
    if (SDL_MUSTLOCK(target_) && SDL_LockSurface(target_) != 0) return;
    auto* pixels = static_cast<uint32_t*>(target_->pixels);
    const int pitch = target_->pitch / 4;
    PixelRect window{visible.x - target.x, visible.y - target.y, visible.w, visible.h};
    uint32_t* at = pixels + static_cast<size_t>(visible.y) * pitch + visible.x;
    if (how == Direct::Copy)
        ScaleNearestInto(image, region, target.w, target.h, window, at, pitch, PixelOrder::Argb32);
    else
        ScaleNearestOnto(image, region, target.w, target.h, window, at, pitch, PixelOrder::Argb32);
    if (SDL_MUSTLOCK(target_)) SDL_UnlockSurface(target_);
}

bool SdlDrawer::DrawScaledOnce(const std::shared_ptr<const Image>& image, PixelRect region,
                               const DrawCommand& command, const SDL_Rect& target, Color tint,
                               SDL_BlendMode blend, SDL_RendererFlip flip) {
    bool turned = command.rotationDegrees != 0 || flip != SDL_FLIP_NONE;
    // Only the part on the screen is kept of a quad that reaches past it; a turned quad is kept
    // whole, since turning brings other parts into view.
    SDL_Rect screen{0, 0, outputWidth_, outputHeight_};
    SDL_Rect visible = target;
    if (!turned && !SDL_IntersectRect(&target, &screen, &visible)) return true;
    PixelRect window{visible.x - target.x, visible.y - target.y, visible.w, visible.h};
    // A picture that covers what lies below is scaled straight onto the surface the first
    // time it is drawn at a size, and kept scaled from the second: copying the kept texture is
    // the cheaper draw, but a picture drawn once (a start's first frame) needs none made.
    const Direct direct = CanDrawDirect(*image, region, tint, blend, turned);
    SdlScaledTextureCache::Scaled scaled = scaled_.Get(
        image, region, target.w, target.h, window,
        direct != Direct::No ? SdlScaledTextureCache::Make::OnSecondUse : SdlScaledTextureCache::Make::Now);
    if (scaled.deferred) {
        DrawDirect(*image, region, target, visible, direct);
        return true;
    }
    if (!scaled.texture) return false;
    ClearNow();
    // A fully opaque picture covers what lies below whatever the blending: a plain copy.
    bool covers = scaled.opaque && !turned && blend == SDL_BLENDMODE_BLEND && Byte(tint.a) == 255;
    SetModes(scaled.texture, tint, covers ? SDL_BLENDMODE_NONE : blend);
    if (!turned) {
        SDL_RenderCopy(renderer_, scaled.texture, nullptr, &visible);
        return true;
    }
    CopyTurned(scaled.texture, nullptr, command, target, flip);
    return true;
}

void SdlDrawer::SetModes(SDL_Texture* texture, Color tint, SDL_BlendMode blend) {
    SDL_SetTextureBlendMode(texture, blend);
    SDL_SetTextureColorMod(texture, Byte(tint.r), Byte(tint.g), Byte(tint.b));
    SDL_SetTextureAlphaMod(texture, Byte(tint.a));
}

} // namespace qv
