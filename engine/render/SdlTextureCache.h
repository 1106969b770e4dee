#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/Image.h"

namespace qv {

// SDL textures for images, uploaded on first use and again when an image's revision changes.
// Textures of images that no longer exist are dropped by Prune.
class SdlTextureCache {
public:
    explicit SdlTextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~SdlTextureCache();
    SdlTextureCache(const SdlTextureCache&) = delete;
    SdlTextureCache& operator=(const SdlTextureCache&) = delete;

    SDL_Texture* Get(const std::shared_ptr<const Image>& image);
    void Prune();
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        uint64_t revision = 0;
        int width = 0, height = 0;
        std::weak_ptr<const Image> image;
    };
    bool Upload(Entry& entry, const Image& image);

    SDL_Renderer* renderer_;
    std::unordered_map<uint64_t, Entry> entries_;
};

} // namespace qv
