#pragma once

#include <string>

#include "engine/render/Image.h"

namespace qv {

// PNG files through SDL2_image.
class PngFile {
public:
    // False, logged, when the file cannot be written.
    static bool Save(const Image& image, const std::string& path);
    // An empty image, logged, when the file cannot be read.
    static Image Load(const std::string& path);
};

} // namespace qv
