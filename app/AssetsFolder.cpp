/*
 * Looks for catalogue.json under the installed prefix and, failing that, returns the path compiled
 * in as QUORVANE_ASSETS.
 */
#include "app/AssetsFolder.h"

#include <SDL2/SDL.h>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::string AssetsFolder::Default() {
    if (char* base = SDL_GetBasePath()) {
        const fs::path installed = fs::path(base) / ".." / "share" / "quorvane" / "assets";
        // SDL allocated this string; the path already holds a copy.
        SDL_free(base);
        std::error_code error;
        if (fs::is_regular_file(installed / "catalogue.json", error)) return fs::weakly_canonical(installed, error).string();
    }
    return QUORVANE_ASSETS;
}
