#pragma once

#include <memory>
#include <string>

#include "engine/core/Vector.h"
#include "engine/render/Image.h"

namespace qv {

// A rectangle of whole pixels in an image, origin at the image's top-left corner.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const PixelRect&) const = default;
};

// A named region of the sprite atlas. The pivot is where the object's position sits, as a
// fraction of the sprite's size from its bottom-left corner ((0.5, 0.5) is the centre, (0.5, 0)
// the middle of the bottom edge). One world unit is `pixelsPerUnit` art pixels.
struct Sprite {
    std::string name;
    PixelRect rect;
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 20;
    std::shared_ptr<const Image> texture;    // the atlas page
    std::shared_ptr<const Image> silhouette; // same layout: white where the sprite is opaque

    // The sprite's size in world units.
    Vec2 worldSize() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
};

} // namespace qv
