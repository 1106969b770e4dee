#pragma once

#include "engine/render/Image.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/TextLayout.h"

namespace qv {

// Draws a laid-out label into an RGBA image of the layout's size: each run through SDL_ttf's
// blended (anti-aliased) renderer, coloured by its style.
class TextRasterizer {
public:
    explicit TextRasterizer(FontLibrary& fonts) : fonts_(fonts) {}

    Image Rasterize(const TextLayout& layout);

private:
    void DrawRun(const GlyphRun& run, int left, int top, Image& image);

    FontLibrary& fonts_;
};

} // namespace qv
