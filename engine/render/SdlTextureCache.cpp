/*
 * Maps each image's id to one SDL texture of the whole picture. Get uploads when the id is new or
 * the stored revision differs, and otherwise returns what it has. The entries hold their images
 * weakly, so caching does not keep a picture alive; Prune frees the textures of those that have
 * gone. The cache keeps ownership of every texture it returns.
 */
#include "engine/render/SdlTextureCache.h"

#include "engine/core/Log.h"

namespace qv {

SdlTextureCache::~SdlTextureCache() {
    for (auto& [id, entry] : entries_) SDL_DestroyTexture(entry.texture);
}

bool SdlTextureCache::Upload(Entry& entry, const Image& image) {
    // A texture's size is fixed when it is created, so a resized image needs a new one; at the
    // same size the pixels are replaced in place.
    if (entry.texture && (entry.width != image.width || entry.height != image.height)) {
        SDL_DestroyTexture(entry.texture);
        entry.texture = nullptr;
    }
    if (!entry.texture) {
        entry.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                          SDL_TEXTUREACCESS_STATIC, image.width, image.height);
        if (!entry.texture) {
            Log::Error(std::string("cannot make a texture: ") + SDL_GetError());
            return false;
        }
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeNearest);
        entry.width = image.width;
        entry.height = image.height;
    }
    SDL_UpdateTexture(entry.texture, nullptr, image.rgba.data(), image.width * 4);
    entry.revision = image.revision;
    return true;
}

SDL_Texture* SdlTextureCache::Get(const std::shared_ptr<const Image>& image) {
    if (!image || image->empty()) return nullptr;
    auto [it, inserted] = entries_.try_emplace(image->id);
    Entry& entry = it->second;
    if (inserted) entry.image = image;
    if ((inserted || entry.revision != image->revision) && !Upload(entry, *image)) {
        // Without this an empty entry would stay behind; erasing it makes the next Get try again.
        entries_.erase(it);
        return nullptr;
    }
    return entry.texture;
}

void SdlTextureCache::Prune() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.image.expired()) {
            SDL_DestroyTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace qv
