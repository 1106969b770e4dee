/*
 * Reads and writes pictures through SDL_image functions looked up at run time. Both methods go
 * through Opened(), which loads the library on the first call and keeps the outcome, failure
 * included, so a failed open is not retried. `error` is written only on failure.
 */
#include "engine/render/ImageLibrary.h"

#include <dlfcn.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

namespace qv {

namespace {

constexpr const char* kLibrary = "libSDL2_image-2.0.so.0";

struct Functions {
    // decltype uses only the declaration's type, so naming the function here creates no link
    // dependency on SDL_image.
    decltype(&IMG_Load) load = nullptr;
    decltype(&IMG_SavePNG) savePng = nullptr;
    std::string error; // why the library could not be opened
};

// Opened once per process and kept open.
const Functions& Opened() {
    static const Functions functions = [] {
        Functions f;
        void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            // dlerror may return null, which must not reach the std::string constructor.
            const char* why = dlerror();
            f.error = std::string("cannot open ") + kLibrary + (why ? std::string(": ") + why : std::string());
            return f;
        }
        f.load = reinterpret_cast<decltype(&IMG_Load)>(dlsym(library, "IMG_Load"));
        f.savePng = reinterpret_cast<decltype(&IMG_SavePNG)>(dlsym(library, "IMG_SavePNG"));
        // A library missing either function counts as unusable, so callers need to check only
        // `error` before calling through the pointers.
        if (!f.load || !f.savePng) f.error = std::string(kLibrary) + " lacks IMG_Load or IMG_SavePNG";
        return f;
    }();
    return functions;
}

} // namespace

SDL_Surface* ImageLibrary::Load(const std::string& path, std::string& error) {
    const Functions& f = Opened();
    if (!f.error.empty()) {
        error = f.error;
        return nullptr;
    }
    SDL_Surface* surface = f.load(path.c_str());
    if (!surface) error = SDL_GetError();
    return surface;
}

bool ImageLibrary::SavePng(SDL_Surface* surface, const std::string& path, std::string& error) {
    const Functions& f = Opened();
    if (!f.error.empty()) {
        error = f.error;
        return false;
    }
    // IMG_SavePNG returns 0 on success.
    if (f.savePng(surface, path.c_str()) == 0) return true;
    error = SDL_GetError();
    return false;
}

} // namespace qv
