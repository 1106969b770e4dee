#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/Image.h"
#include "engine/render/Sprite.h"

namespace qv {

// Textures of image regions already scaled, nearest-neighbour, to the size they are drawn at.
// A software renderer then copies them pixel for pixel instead of scaling every sprite again on
// every frame. A region is scaled once per size (and per visible window, for one that reaches
// past the screen, so a background drawn larger than the screen keeps only what shows); sizes
// not drawn for a while are dropped, so a tween that changes a sprite's size each frame does
// not keep every size it passed through.
class SdlScaledTextureCache {
public:
    // Windows larger than this many pixels are not kept; the renderer scales those itself.
    static constexpr int64_t kMaxPixels = 3840 * 2160;
    // Frames a size stays cached after it was last drawn.
    static constexpr int kKeepFrames = 120;

    struct Scaled {
        SDL_Texture* texture = nullptr; // none: not kept
        bool opaque = false;            // every pixel has full alpha
        bool deferred = false;          // not made yet: asked for the first time (see Make)
    };
    // When a size asked for is made: at once, or only when it is asked for again (a caller
    // that can draw it another way once saves making a texture for a picture seen once).
    enum class Make { Now, OnSecondUse };

    explicit SdlScaledTextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~SdlScaledTextureCache();
    SdlScaledTextureCache(const SdlScaledTextureCache&) = delete;
    SdlScaledTextureCache& operator=(const SdlScaledTextureCache&) = delete;

    // `window` (empty: all) of `source` of `image` (empty: the whole image) at width x height.
    Scaled Get(const std::shared_ptr<const Image>& image, PixelRect source, int width, int height,
               PixelRect window, Make make = Make::Now);
    // Ends a frame: drops sizes not drawn lately and textures of images that are gone.
    void EndFrame();
    // The sizes kept or asked for once.
    size_t size() const { return entries_.size(); }

private:
    struct Key {
        uint64_t image = 0;
        PixelRect source, window;
        int width = 0, height = 0;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };
    struct Entry {
        Scaled scaled;
        uint64_t revision = 0;
        uint64_t lastUsed = 0;
        std::weak_ptr<const Image> image;
    };
    Scaled Scale(const Image& image, const Key& key);

    SDL_Renderer* renderer_;
    std::unordered_map<Key, Entry, KeyHash> entries_;
    uint64_t frame_ = 0;
};

} // namespace qv
