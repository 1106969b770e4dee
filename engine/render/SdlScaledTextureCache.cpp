#include "engine/render/SdlScaledTextureCache.h"

#include "engine/core/Log.h"

namespace qv {

size_t SdlScaledTextureCache::KeyHash::operator()(const Key& key) const {
    uint64_t h = key.image * 0x9e3779b97f4a7c15ull;
    for (int v : {key.source.x, key.source.y, key.source.width, key.source.height, key.width, key.height})
        h = (h ^ static_cast<uint32_t>(v)) * 0x100000001b3ull;
    return static_cast<size_t>(h);
}

SdlScaledTextureCache::~SdlScaledTextureCache() {
    for (auto& [key, entry] : entries_) SDL_DestroyTexture(entry.texture);
}

SDL_Texture* SdlScaledTextureCache::Get(const std::shared_ptr<const Image>& image, PixelRect source,
                                        int width, int height) {
    if (!image || image->empty() || width <= 0 || height <= 0) return nullptr;
    if (static_cast<int64_t>(width) * height > kMaxPixels) return nullptr;
    if (source.width <= 0 || source.height <= 0) source = {0, 0, image->width, image->height};
    auto [it, inserted] = entries_.try_emplace(Key{image->id, source, width, height});
    Entry& entry = it->second;
    if (inserted || entry.revision != image->revision) {
        SDL_DestroyTexture(entry.texture);
        entry.texture = Scale(*image, source, width, height);
        if (!entry.texture) {
            entries_.erase(it);
            return nullptr;
        }
        entry.revision = image->revision;
        entry.image = image;
    }
    entry.lastUsed = frame_;
    return entry.texture;
}

// Scaled by SDL's own nearest-neighbour blit, the one its renderer uses, so a sprite looks the
// same whether it is scaled here once or by the renderer on each draw.
SDL_Texture* SdlScaledTextureCache::Scale(const Image& image, PixelRect source, int width, int height) {
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(image.rgba.data()), image.width, image.height, 32, image.width * 4,
        SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Texture* texture = nullptr;
    if (from && to) {
        SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
        SDL_Rect sourceRect{source.x, source.y, source.width, source.height};
        // In the renderer's own pixel format when it has one with alpha: copying between
        // like formats is SDL's fastest blit.
        if (SDL_BlitScaled(from, &sourceRect, to, nullptr) == 0) {
            texture = SDL_CreateTextureFromSurface(renderer_, to);
            if (texture) SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
        }
    }
    if (!texture) Log::Error(std::string("cannot make a scaled texture: ") + SDL_GetError());
    SDL_FreeSurface(to);
    SDL_FreeSurface(from);
    return texture;
}

void SdlScaledTextureCache::EndFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        bool stale = frame_ - it->second.lastUsed > static_cast<uint64_t>(kKeepFrames);
        if (stale || it->second.image.expired()) {
            SDL_DestroyTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace qv
