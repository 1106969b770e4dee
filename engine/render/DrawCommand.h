#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"

namespace qv {

// Where a draw command's rectangle lives.
enum class DrawSpace {
    World,  // world units, y up; the camera maps it to the screen
    Screen, // screen pixels, origin top-left, y down (as Input reports the mouse)
};

// One textured or solid quad. With no texture the quad is filled with `color`; with one, the
// texture's `source` pixels are drawn tinted by `color` (multiplied), nearest-neighbour.
struct DrawCommand {
    DrawSpace space = DrawSpace::World;
    // World space: x, y is the bottom-left corner. Screen space: x, y is the top-left corner.
    Rect rect;
    std::shared_ptr<const Image> texture;    // none: a solid quad
    PixelRect source;                        // empty: the whole texture
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
    float rotationDegrees = 0; // counter-clockwise in world space, about `pivot`
    Vec2 pivot{0.5f, 0.5f};    // fraction of the rect from its bottom-left corner
    // The flash overlay: the silhouette texture drawn in flashColor with strength flashMix.
    std::shared_ptr<const Image> silhouette;
    Color flashColor = Color::white();
    float flashMix = 0;
};

} // namespace qv
