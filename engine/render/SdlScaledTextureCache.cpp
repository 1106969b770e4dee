/*
 * Finds or builds textures that hold part of an image at its drawn size. Get turns a request into
 * a key, then hands back the kept texture, puts the work off, or has Scale write the pixels into a
 * new one. The image's revision stays out of the key, so a changed picture replaces the texture in
 * its own entry. EndFrame moves the counter that ages entries. The entries own their textures, so
 * the renderer must outlive the cache.
 */
#include "engine/render/SdlScaledTextureCache.h"

#include "engine/core/Log.h"
#include "engine/render/NearestScale.h"

namespace qv {

size_t SdlScaledTextureCache::KeyHash::operator()(const Key& key) const {
    uint64_t h = key.image * 0x9e3779b97f4a7c15ull;
    for (int v : {key.source.x, key.source.y, key.source.width, key.source.height, key.window.x,
                  key.window.y, key.window.width, key.window.height, key.width, key.height})
        h = (h ^ static_cast<uint32_t>(v)) * 0x100000001b3ull;
    return static_cast<size_t>(h);
}

SdlScaledTextureCache::~SdlScaledTextureCache() {
    for (auto& [key, entry] : entries_) SDL_DestroyTexture(entry.scaled.texture);
}

SdlScaledTextureCache::Scaled SdlScaledTextureCache::Get(const std::shared_ptr<const Image>& image,
                                                         PixelRect source, int width, int height,
                                                         PixelRect window, Make make) {
    if (!image || image->empty() || width <= 0 || height <= 0) return {};
    // Empty rectangles are filled in before the key is built, so "all" and the same area spelled
    // out share one entry.
    if (source.width <= 0 || source.height <= 0) source = {0, 0, image->width, image->height};
    if (window.width <= 0 || window.height <= 0) window = {0, 0, width, height};
    // The limit applies to the window, not the full scaled size, so a huge background of which
    // little shows is still kept.
    if (static_cast<int64_t>(window.width) * window.height > kMaxPixels) return {};
    Key key{image->id, source, window, width, height};
    auto [it, inserted] = entries_.try_emplace(key);
    Entry& entry = it->second;
    // The entry stays without a texture. The next Get finds it already there, skips this branch
    // and scales below.
    if (inserted && make == Make::OnSecondUse) {
        entry.revision = image->revision;
        entry.image = image;
        entry.lastUsed = frame_;
        Scaled later;
        later.deferred = true;
        return later;
    }
    if (!entry.scaled.texture || entry.revision != image->revision) {
        SDL_DestroyTexture(entry.scaled.texture);
        entry.scaled = Scale(*image, key);
        if (!entry.scaled.texture) {
            entries_.erase(it);
            return {};
        }
        entry.revision = image->revision;
        entry.image = image;
    }
    entry.lastUsed = frame_;
    return entry.scaled;
}

// Scaled straight into the texture's pixels, in the format SDL's software renderer draws in,
// so drawing it is a plain copy between like formats, SDL's fastest blit.
SdlScaledTextureCache::Scaled SdlScaledTextureCache::Scale(const Image& image, const Key& key) {
    Scaled out;
    out.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                    key.window.width, key.window.height);
    void* pixels = nullptr;
    int pitch = 0;
    if (!out.texture || SDL_LockTexture(out.texture, nullptr, &pixels, &pitch) != 0) {
        Log::Error(std::string("cannot make a scaled texture: ") + SDL_GetError());
        SDL_DestroyTexture(out.texture);
        return {};
    }
    // SDL gives the pitch in bytes and the scaler takes it in 32-bit pixels, hence the division by
    // 4.
    out.opaque = ScaleNearestInto(image, key.source, key.width, key.height, key.window,
                                  static_cast<uint32_t*>(pixels), pitch / 4, PixelOrder::Argb32);
    SDL_UnlockTexture(out.texture);
    SDL_SetTextureScaleMode(out.texture, SDL_ScaleModeNearest);
    return out;
}

void SdlScaledTextureCache::EndFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // A size last used in frame 10 survives until the counter reaches 131, where 121 > 120
        // drops it.
        bool stale = frame_ - it->second.lastUsed > static_cast<uint64_t>(kKeepFrames);
        if (stale || it->second.image.expired()) {
            SDL_DestroyTexture(it->second.scaled.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace qv
