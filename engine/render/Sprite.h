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

// The flash silhouette of an atlas page: the same layout, white wherever the page has coverage,
// with the page's own alpha. Made the first time a sprite of the page flashes, since most runs
// never need it. Main thread (the renderer's) only.
class SilhouettePage {
public:
    explicit SilhouettePage(std::shared_ptr<const Image> page) : page_(std::move(page)) {}
    const std::shared_ptr<const Image>& Get() const;

private:
    std::shared_ptr<const Image> page_;
    mutable std::shared_ptr<const Image> made_;
};

// A named region of the sprite atlas. The pivot is where the object's position sits, as a
// fraction of the sprite's size from its bottom-left corner ((0.5, 0.5) is the centre, (0.5, 0)
// the middle of the bottom edge). One world unit is `pixelsPerUnit` art pixels.
struct Sprite {
    std::string name;
    PixelRect rect;
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 20;
    std::shared_ptr<const Image> texture; // the atlas page
    std::shared_ptr<const SilhouettePage> silhouettePage;

    // The page's silhouette: white where the sprite is opaque; none for a sprite of no page.
    std::shared_ptr<const Image> Silhouette() const {
        return silhouettePage ? silhouettePage->Get() : nullptr;
    }

    // The sprite's size in world units.
    Vec2 worldSize() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
};

} // namespace qv
