/*
 * Turns a finished text layout into one RGBA image, run by run. Each run is rendered by SDL_ttf in
 * plain white, and only the coverage in its alpha channel is kept; the run's own colour is applied
 * when that coverage is blended into the image. Runs are drawn in layout order, so where two
 * overlap the later one lies on top.
 */
#include "engine/ui/TextRasterizer.h"

#include <algorithm>

#include "engine/ui/TextLibraries.h"
#include "engine/ui/Utf8.h"

namespace qv {

namespace {

// Lays `alpha` of colour `color` over the straight-alpha pixel `dst`.
void BlendOver(uint8_t* dst, Color color, float alpha) {
    float srcA = std::clamp(alpha * color.a, 0.0f, 1.0f);
    // Leaving here for zero coverage also keeps outA above zero, so the division below is defined
    // even on a transparent pixel.
    if (srcA <= 0) return;
    float dstA = dst[3] / 255.0f;
    float outA = srcA + dstA * (1 - srcA);
    const float src[3] = {color.r, color.g, color.b};
    for (int c = 0; c < 3; ++c) {
        float d = dst[c] / 255.0f;
        // Half-covered opaque white over opaque black gives outA 1 and mixed 0.5, stored as 128.
        float mixed = (src[c] * srcA + d * dstA * (1 - srcA)) / outA;
        dst[c] = static_cast<uint8_t>(std::clamp(mixed, 0.0f, 1.0f) * 255.0f + 0.5f);
    }
    dst[3] = static_cast<uint8_t>(outA * 255.0f + 0.5f);
}

} // namespace

Image TextRasterizer::Rasterize(const TextLayout& layout) {
    // An empty layout still yields a 1x1 image.
    Image image(std::max(layout.width, 1), std::max(layout.height, 1));
    for (const TextLine& line : layout.lines)
        for (const GlyphRun& run : line.runs) DrawRun(run, line.x + run.x, line.y + run.y, image);
    image.MarkChanged();
    return image;
}

void TextRasterizer::DrawRun(const GlyphRun& run, int left, int top, Image& image) {
    TTF_Font* font = fonts_.Font(run.face, run.style.size);
    // A run without a font or text is skipped, and the other runs are still drawn.
    if (!font || run.text.empty()) return;
    SDL_Surface* rendered =
        fonts_.ttf().RenderUTF8_Blended(font, EncodeUtf8(run.text).c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return;
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!surface) return;
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        int iy = top + y;
        if (iy < 0 || iy >= image.height) continue;
        // The pitch counts bytes and may include padding, so the row is found by bytes before the
        // cast to pixels.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                            y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            int ix = left + x;
            if (ix < 0 || ix >= image.width) continue;
            float alpha = static_cast<float>(row[x] >> 24) / 255.0f;
            if (alpha <= 0) continue;
            uint8_t* dst = &image.rgba[(static_cast<size_t>(iy) * static_cast<size_t>(image.width) +
                                        static_cast<size_t>(ix)) * 4];
            BlendOver(dst, run.style.color, alpha);
        }
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
}

} // namespace qv
