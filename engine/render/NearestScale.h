#pragma once

#include <cstdint>

#include "engine/render/Image.h"
#include "engine/render/Sprite.h"

namespace qv {

// How scaled pixels are written: as the Image's bytes (R, G, B, A), or as 32-bit words
// 0xAARRGGBB, the format SDL's software renderer draws in.
enum class PixelOrder { Rgba, Argb32 };

// `source` of `image` (empty: the whole image) scaled nearest-neighbour to width x height, of
// which only `window` (a rectangle of the scaled picture; empty: all of it) is written, row by
// row to `out`, `pitch` 32-bit pixels apart. Each pixel comes from the same source pixel SDL's
// own scaled blits pick (the source pixel under the target pixel's centre, in 16.16 fixed
// point), so a cropped piece matches the same part of a whole scaling. Returns whether every
// written pixel is fully opaque.
bool ScaleNearestInto(const Image& image, PixelRect source, int width, int height, PixelRect window,
                      uint32_t* out, int pitch, PixelOrder order);

// The same onto pixels already there, for a picture whose every pixel is fully opaque or fully
// clear: opaque pixels are written and clear ones leave what lies below, as blending them does.
void ScaleNearestOnto(const Image& image, PixelRect source, int width, int height, PixelRect window,
                      uint32_t* out, int pitch, PixelOrder order);

// The same, as an image of the window's size.
Image ScaleNearest(const Image& image, PixelRect source, int width, int height, PixelRect window = {});

} // namespace qv
