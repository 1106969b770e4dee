#pragma once

#include "engine/render/Image.h"
#include "engine/render/Sprite.h"

namespace qv {

// `source` of `image` (empty: the whole image) scaled nearest-neighbour to width x height, of which
// only `window` (a rectangle of the scaled picture; empty: all of it) is made. Each pixel comes from
// the same source pixel SDL's own scaled blits pick (the source pixel under the target pixel's
// centre, in 16.16 fixed point), so a cropped piece matches the same part of a whole scaling.
Image ScaleNearest(const Image& image, PixelRect source, int width, int height, PixelRect window = {});

} // namespace qv
