/*
 * Carries images between packed RGBA bytes and PNG files by way of SDL surfaces.
 * SDL_PIXELFORMAT_RGBA32 means the byte order R, G, B, A whatever the machine's endianness, so
 * both directions agree with Image::rgba.
 */
#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <string>

#include "engine/render/Image.h"

namespace qv::test {

// Reads and writes RGBA images as PNG files for the image tests.
inline bool SavePng(const Image& image, const std::string& path) {
    // The surface borrows the image's pixels instead of copying them, so freeing it leaves the
    // image whole.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(image.rgba.data()), image.width, image.height, 32, image.width * 4,
        SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

inline bool LoadPng(const std::string& path, Image& out) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return false;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return false;
    out = Image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // Rows are copied singly because the pitch may include padding after a row's w * 4 bytes.
    for (int y = 0; y < rgba->h; ++y)
        SDL_memcpy(&out.rgba[static_cast<size_t>(y) * static_cast<size_t>(rgba->w) * 4],
                   static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch,
                   static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

} // namespace qv::test
