/*
 * Converts between Image and PNG files by way of SDL surfaces, leaving the file work to
 * ImageLibrary. Failures are logged here and come back as false from Save or an empty Image from
 * Load.
 */
#include "engine/render/PngFile.h"

#include <SDL2/SDL.h>

#include "engine/core/Log.h"
#include "engine/render/ImageLibrary.h"

namespace qv {

bool PngFile::Save(const Image& image, const std::string& path) {
    if (image.empty()) {
        Log::Error("cannot write " + path + ": the picture is empty");
        return false;
    }
    // The surface borrows the image's pixels without copying them, so the image must outlive it,
    // and freeing the surface leaves them alone. SDL takes a non-const pointer, hence the cast.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(image.rgba.data()), image.width, image.height, 32, image.width * 4,
        SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error("cannot write " + path + ": " + SDL_GetError());
        return false;
    }
    std::string error;
    bool ok = ImageLibrary::SavePng(surface, path, error);
    SDL_FreeSurface(surface);
    if (!ok) Log::Error("cannot write " + path + ": " + error);
    return ok;
}

Image PngFile::Load(const std::string& path) {
    std::string error;
    SDL_Surface* loaded = ImageLibrary::Load(path, error);
    if (!loaded) {
        Log::Error("cannot read " + path + ": " + error);
        return {};
    }
    // The file may decode to another pixel format, so it is brought to R, G, B, A bytes first.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        Log::Error("cannot read " + path + ": " + SDL_GetError());
        return {};
    }
    Image image(rgba->w, rgba->h);
    // Copied row by row because the surface's pitch may be wider than the Image's packed rows.
    for (int y = 0; y < rgba->h; ++y)
        SDL_memcpy(&image.rgba[static_cast<size_t>(y) * rgba->w * 4],
                   static_cast<uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                   static_cast<size_t>(rgba->w) * 4);
    SDL_FreeSurface(rgba);
    return image;
}

} // namespace qv
