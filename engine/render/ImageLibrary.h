#pragma once

#include <string>

struct SDL_Surface;

namespace qv {

// SDL_image, which reads and writes PNG files, opened the first time a picture is read or
// written rather than at start: most runs of the game never touch one, and the library brings a
// train of image libraries with it (its loading and memory are a good part of a start's).
class ImageLibrary {
public:
    // A surface read from a picture file; none, with `error` set, when it cannot be.
    static SDL_Surface* Load(const std::string& path, std::string& error);
    // Writes `surface` as a PNG file; false, with `error` set, when it cannot.
    static bool SavePng(SDL_Surface* surface, const std::string& path, std::string& error);
};

} // namespace qv
